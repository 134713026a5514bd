/*
 * Holds the window's stacking, auto-hide and gesture decisions as functions of their arguments
 * alone, with no state between calls.
 */
#include "Window/LauncherWindowPolicy.h"

namespace LauncherWindowPolicy {

int windowLevel(bool isSettingsPresented) {
    return isSettingsPresented ? normalLevel : floatingLevel;
}

AutoHideOutcome autoHideOutcome(bool isSettingsPresented, bool ignoreSetting, bool isTransitioning) {
    if (!ignoreSetting && isSettingsPresented)
        return AutoHideOutcome::none;
    return isTransitioning ? AutoHideOutcome::hideAfterTransition : AutoHideOutcome::hideNow;
}

bool activationOpensWindow(bool isWindowVisible, std::optional<ActivationGestureDirection> pinchDirection) {
    // A pinch decides by its direction alone; without one, the answer is to toggle.
    if (pinchDirection)
        return *pinchDirection == ActivationGestureDirection::pinchIn;
    return !isWindowVisible;
}

// Visible and at rest, with no preview: true && (true || false) suppresses the pinch.
bool shouldSuppressOpenGesture(bool isWindowVisible, bool isTransitioning, bool isGestureInProgress) {
    return isWindowVisible && (!isGestureInProgress || isTransitioning);
}

} // namespace LauncherWindowPolicy
