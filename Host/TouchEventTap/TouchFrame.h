#pragma once

#include <QPointF>

#include <ctime>
#include <optional>

// The touches of one touchpad report: how many fingers are in contact, the mean of their positions
// (each coordinate normalised to [0, 1] of the touchpad) and their mean distance from that centre,
// in the same units.
struct FingerSample {
    int count = 0;
    QPointF centroid;
    double radius = 0;
};

// One complete report of a touchpad: the fingers in contact (none when every finger is up) and the
// report's time in seconds of the monotonic clock.
struct TouchFrame {
    double time = 0;
    std::optional<FingerSample> sample;
};

// Now on the clock of the frames' times.
inline double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
