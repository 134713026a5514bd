/*
 * Turns the preferences and the open-folder flag into a value record and reports differences
 * between one look and the next. The stored record is the baseline: reset takes the present values
 * without reporting them, and observe compares against it and replaces it on a difference. Without
 * a reset first, the comparison runs against the default-built record.
 */
#include "Features/Launcher/Presentation/Controllers/SettingsSync.h"

#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Settings/Public/LauncherPreferences.h"

LauncherSettingsSnapshot::LauncherSettingsSnapshot(const LauncherState& state,
                                                   const LauncherPreferences& preferences)
    : hotKeyKeyCode(preferences.hotKeyKeyCode())
    , hotKeyModifiers(preferences.hotKeyModifiers())
    , hiddenAppPaths(preferences.hiddenAppPaths().begin(), preferences.hiddenAppPaths().end())
    , defaultSearchPaths(preferences.defaultSearchPaths())
    , customSearchPaths(preferences.customSearchPaths())
    , isFolderOpen(state.openFolder().has_value())
    , appearance(preferences.appearanceValue())
    , gridColumns(preferences.gridColumns())
    , gridRows(preferences.gridRows())
    , isFullscreenMode(preferences.isFullscreenMode()) {}

void SettingsSync::reset(const LauncherState& state, const LauncherPreferences& preferences) {
    m_last = LauncherSettingsSnapshot(state, preferences);
}

std::optional<SettingsSync::Change> SettingsSync::observe(const LauncherState& state,
                                                          const LauncherPreferences& preferences) {
    LauncherSettingsSnapshot current(state, preferences);
    if (current == m_last)
        return std::nullopt;
    // The members are filled in order: first a copy of the new record, then the old baseline,
    // which the exchange hands out as it stores the new one.
    Change change{current, std::exchange(m_last, current)};
    return change;
}
