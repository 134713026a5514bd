#pragma once

#include "Features/Settings/Public/ActivationPreset.h"

// What an activation does, from its route and what is on screen. Pure rules; the application
// delegate applies the effect.
namespace ActivationRouting {

enum class Effect {
    nothing,
    showMainWindow,
    bringMainWindowToFront,
    hideMainWindow,
    presentPanel,
    hidePanel
};

struct Situation {
    bool isWindowVisible = false;
    bool isAppActive = false;
    bool isPanelVisible = false;
    // The grid or the library page is switched on.
    bool isMainWindowEnabled = true;
};

// The Dock icon, the status item, the shortcut and the four-finger tap: toggle the route's surface.
// A visible main window of an application in the background is brought forward, not hidden.
Effect toggle(ActivationPreset route, const Situation& situation);
// A pinch-in: bring the route's surface up; nothing when it is already up and in front.
Effect open(ActivationPreset route, const Situation& situation);
// A pinch-out: hide the route's surface when it is up.
Effect close(ActivationPreset route, const Situation& situation);

} // namespace ActivationRouting
