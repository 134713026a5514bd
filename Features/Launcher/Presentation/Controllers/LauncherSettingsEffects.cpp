/*
 * Gets the previous and current settings snapshots from SettingsSync and runs an action for each
 * group of values that differs. The actions must be configured before handle is called, or an
 * observed change runs none of them.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherSettingsEffects.h"

#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"

void LauncherSettingsEffects::reset(const LauncherState& state, const LauncherPreferences& preferences) {
    m_sync.reset(state, preferences);
}

void LauncherSettingsEffects::handle(const LauncherState& state, const LauncherPreferences& preferences) {
    const auto change = m_sync.observe(state, preferences);
    if (!change || !m_actions)
        return;
    const LauncherSettingsSnapshot& previous = change->previous;
    const LauncherSettingsSnapshot& current = change->current;
    const Actions& actions = *m_actions;

    if (previous.hotKeyKeyCode != current.hotKeyKeyCode ||
        previous.hotKeyModifiers != current.hotKeyModifiers)
        actions.updateHotKey(preferences.hotKeyKeyCode(), preferences.hotKeyModifiers());
    if (previous.appearance != current.appearance)
        actions.applyAppearance(preferences.appearanceValue());
    if (previous.gridColumns != current.gridColumns || previous.gridRows != current.gridRows)
        actions.relayoutForGridChange();
    // Acts only while isConfigured returns true. The clean-up is delayed, so it runs after the
    // restart call has returned.
    if (previous.defaultSearchPaths != current.defaultSearchPaths && actions.isConfigured()) {
        actions.restartAutoRescan();
        scheduleRemoveEmptyPages(defaultPathsCleanupDelayMs);
    }
    if (previous.customSearchPaths != current.customSearchPaths && actions.isConfigured()) {
        actions.restartAutoRescan();
        scheduleRemoveEmptyPages(customPathsCleanupDelayMs);
    }
    // Reacts to closing alone: true to false runs the clean-up, false to true does nothing.
    if (previous.isFolderOpen && !current.isFolderOpen)
        actions.cleanupAfterFolderClose();
    if (previous.hiddenAppPaths != current.hiddenAppPaths)
        actions.applyHiddenApps();
}

void LauncherSettingsEffects::scheduleRemoveEmptyPages(int delayMs) const {
    // The action is copied into the callback, so the delayed call does not depend on this object
    // or on a later configure.
    DispatchQueue::main().asyncAfter(
        std::chrono::milliseconds(delayMs), m_owner,
        [removeEmptyPages = m_actions->removeEmptyPages] { removeEmptyPages(); });
}
