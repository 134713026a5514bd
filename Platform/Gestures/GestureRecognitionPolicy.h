#pragma once

#include "Platform/Gestures/ActivationGestureDirection.h"

#include <optional>

// The pure thresholds of the raw-touch recogniser.
namespace GestureRecognitionPolicy {

struct PinchProgress {
    ActivationGestureDirection direction;
    double progress;
};

// With d = 1 − ratio (the finger spread over its baseline): nothing inside the dead zone |d| < 0.01;
// otherwise pinchIn when the spread shrank, pinchOut when it grew, and progress min(1, |d| / 0.3): a
// spread change of 30 % is a full pinch.
std::optional<PinchProgress> pinchProgress(double ratio);

// At least four fingers, lifted within 0.25 s, with the spread varying by at most 0.03 and the
// centre moving at most 0.03 (normalised touchpad units).
bool isTap(int fingers, double duration, double radiusRange, double centroidDrift);

} // namespace GestureRecognitionPolicy
