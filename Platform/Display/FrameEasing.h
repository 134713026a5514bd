#pragma once

// Frame-rate independent easing for per-frame animations that move a value towards its target by a
// fraction of the remaining distance each frame: value += (target − value) × factor(dt).
namespace FrameEasing {

// 0.21 at 120 frames per second and faster, rising linearly to 0.42 at 60 frames per second and
// staying there for slower frames. A dt that is not finite counts as a slow frame.
double factor(double dt);

} // namespace FrameEasing
