/*
 * Turns a route and a snapshot of what is on screen into one effect, without touching a window
 * itself. The panel route depends only on whether the panel is visible, while the main window
 * route also weighs whether the application is active and whether its window is enabled.
 */
#include "App/ActivationRouting.h"

namespace ActivationRouting {

namespace {

// Reached only when the window is not visible, so switching both pages off blocks a new show but
// not bringing forward or hiding a visible window.
Effect showMainWindow(const Situation& situation) {
    return situation.isMainWindowEnabled ? Effect::showMainWindow : Effect::nothing;
}

} // namespace

Effect toggle(ActivationPreset route, const Situation& situation) {
    if (route == ActivationPreset::panel)
        return situation.isPanelVisible ? Effect::hidePanel : Effect::presentPanel;
    if (!situation.isWindowVisible)
        return showMainWindow(situation);
    return situation.isAppActive ? Effect::hideMainWindow : Effect::bringMainWindowToFront;
}

Effect open(ActivationPreset route, const Situation& situation) {
    if (route == ActivationPreset::panel)
        return situation.isPanelVisible ? Effect::nothing : Effect::presentPanel;
    if (!situation.isWindowVisible)
        return showMainWindow(situation);
    return situation.isAppActive ? Effect::nothing : Effect::bringMainWindowToFront;
}

Effect close(ActivationPreset route, const Situation& situation) {
    if (route == ActivationPreset::panel)
        return situation.isPanelVisible ? Effect::hidePanel : Effect::nothing;
    return situation.isWindowVisible ? Effect::hideMainWindow : Effect::nothing;
}

} // namespace ActivationRouting
