#pragma once

#include "Host/TouchEventTap/TouchFrame.h"

#include <functional>

// A listen-only source of the touchpads' finger reports, delivered on the main thread. It never
// takes a device for itself: the desktop keeps receiving every touch.
class TouchEventTap {
public:
    virtual ~TouchEventTap() = default;

    // Every complete report of any open touchpad; a report without fingers ends a touch sequence
    // (also sent when a touchpad goes away mid-touch).
    std::function<void(const TouchFrame&)> onFrame = [](const TouchFrame&) {};
    // Reports were lost and the touches read back from the device; the next frame is current.
    std::function<void()> onResync = [] {};

    // Opens the touchpads there are, starts reading and watches for more; false when it can neither
    // read a touchpad now nor watch for one.
    virtual bool install() = 0;
};
