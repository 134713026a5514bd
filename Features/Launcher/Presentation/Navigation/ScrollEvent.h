#pragma once

#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"

// One scroll event of the launcher window as the paging engines read it: deltas in points (positive
// y scrolls the content down, positive x to the right), the gesture phase (`other` for a wheel notch),
// whether it is momentum after the fingers lifted, whether the deltas are precise (a touchpad), and
// the event time in seconds.
struct ScrollEvent {
    using Phase = LauncherScrollAxisLatch::Phase;

    double deltaX = 0;
    double deltaY = 0;
    Phase phase = Phase::other;
    bool isMomentum = false;
    bool isPrecise = false;
    double timestamp = 0;

    friend bool operator==(const ScrollEvent&, const ScrollEvent&) = default;
};
