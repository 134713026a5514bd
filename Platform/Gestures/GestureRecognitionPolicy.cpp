/*
 * Judges touch measurements as a pinch with direction and progress, or as a tap, and keeps no
 * state between calls.
 */
#include "Platform/Gestures/GestureRecognitionPolicy.h"

#include <algorithm>
#include <cmath>

namespace GestureRecognitionPolicy {

std::optional<PinchProgress> pinchProgress(double ratio) {
    // A ratio of 0.85 gives d = 0.15, a pinchIn at progress 0.5.
    const double d = 1 - ratio;
    if (std::abs(d) < 0.01)
        return std::nullopt;
    return PinchProgress{d > 0 ? ActivationGestureDirection::pinchIn : ActivationGestureDirection::pinchOut,
                         std::min(1.0, std::abs(d) / 0.3)};
}

bool isTap(int fingers, double duration, double radiusRange, double centroidDrift) {
    return fingers >= 4 && duration <= 0.25 && radiusRange <= 0.03 && centroidDrift <= 0.03;
}

} // namespace GestureRecognitionPolicy
