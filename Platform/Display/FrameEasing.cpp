/*
 * Picks the easing fraction from a frame's duration.
 */
#include "Platform/Display/FrameEasing.h"

#include <algorithm>
#include <cmath>

double FrameEasing::factor(double dt) {
    constexpr double slow = 0.42;
    if (!std::isfinite(dt))
        return slow;
    if (dt <= 1.0 / 120)
        return 0.21;
    const double frames = dt / (1.0 / 60);
    // At 90 frames per second, frames is about 0.67 and the factor 0.28.
    return frames < 1 ? std::min(slow * frames, 0.58) : slow;
}
