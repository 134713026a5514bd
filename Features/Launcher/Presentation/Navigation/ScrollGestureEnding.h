#pragma once

#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"

// Whether a scroll event ends its gesture: its phase or its momentum phase ended, or it carries
// neither (a wheel notch is a gesture of its own).
namespace ScrollGestureEnding {

using Phase = LauncherScrollAxisLatch::Phase;

inline bool isEnding(Phase phase, Phase momentumPhase) {
    return phase == Phase::ended || momentumPhase == Phase::ended ||
           (phase == Phase::other && momentumPhase == Phase::other);
}

} // namespace ScrollGestureEnding
