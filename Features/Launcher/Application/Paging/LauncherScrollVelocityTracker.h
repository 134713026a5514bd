#pragma once

#include <QList>

// The speed of a horizontal scroll gesture over its last 0.08 s, in points per second.
class LauncherScrollVelocityTracker {
public:
    struct Sample {
        double timestamp; // seconds
        double delta;     // points
    };

    // A sample earlier than the last one starts a new gesture.
    void record(double delta, double timestamp);
    double velocity(double time) const;
    void reset() { samples.clear(); }

    QList<Sample> samples; // oldest first
};
