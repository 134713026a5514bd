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

} // namespace LauncherWindowPolicy
