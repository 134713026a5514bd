#pragma once

#include "Features/Launcher/Presentation/Controllers/SettingsSync.h"

class QObject;

#include <functional>
#include <optional>

// Maps each difference between the settings last seen and the current ones to one action, in a
// fixed order. Main thread only.
class LauncherSettingsEffects {
public:
    struct Actions {
        std::function<void()> relayoutForGridChange = [] {};
        std::function<void()> restartAutoRescan = [] {};
        std::function<void()> removeEmptyPages = [] {};
        std::function<void()> applyHiddenApps = [] {};
        std::function<bool()> isConfigured = [] { return false; };
        std::function<void(qint64 keyCode, qint64 modifiers)> updateHotKey = [](qint64, qint64) {};
        std::function<void(AppearancePreference)> applyAppearance = [](AppearancePreference) {};
        std::function<void()> cleanupAfterFolderClose = [] {};
    };

    // Delays of the empty-page clean-up after the default or the custom search folders changed.
    static constexpr int defaultPathsCleanupDelayMs = 200;
    static constexpr int customPathsCleanupDelayMs = 500;

    // `owner` (a main-thread object the actions belong to) ends the delayed clean-ups with it.
    void configure(const QObject* owner, Actions actions) {
        m_owner = owner;
        m_actions = std::move(actions);
    }
    // The current values count as handled; fires nothing.
    void reset(const LauncherState& state, const LauncherPreferences& preferences);
    void handle(const LauncherState& state, const LauncherPreferences& preferences);

private:
    void scheduleRemoveEmptyPages(int delayMs) const;

    SettingsSync m_sync;
    const QObject* m_owner = nullptr;
    std::optional<Actions> m_actions;
};
