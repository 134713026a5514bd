#pragma once

// The hand-off between the folder flight and the real panel: the flight is opaque up to progress
// 0.9 and fades out to 0 at 1.0 while the panel fades in over the same stretch.
namespace FolderHandoff {

// (x − a) / (b − a), clamped to [0, 1].
double ramp(double x, double a, double b);
// 1 − ramp(progress, 0.9, 1.0).
double flightAlpha(double progress);

} // namespace FolderHandoff
