#pragma once

#include "Features/Settings/Public/AppearancePreference.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class LauncherPreferences;
class LauncherState;

// The values the launcher reacts to, as one comparable record.
struct LauncherSettingsSnapshot {
    qint64 hotKeyKeyCode = -1;
    qint64 hotKeyModifiers = 0;
    QSet<QString> hiddenAppPaths;
    QStringList defaultSearchPaths;
    QStringList customSearchPaths;
    bool isFolderOpen = false;
    AppearancePreference appearance = AppearancePreference::system;
    qint64 gridColumns = 7;
    qint64 gridRows = 5;
    bool isFullscreenMode = false;

    // The empty snapshot.
    LauncherSettingsSnapshot() = default;
    LauncherSettingsSnapshot(const LauncherState& state, const LauncherPreferences& preferences);

    friend bool operator==(const LauncherSettingsSnapshot&, const LauncherSettingsSnapshot&) = default;
};

// Remembers the snapshot last seen and answers the pair (current, previous) when it changed.
class SettingsSync {
public:
    struct Change {
        LauncherSettingsSnapshot current;
        LauncherSettingsSnapshot previous;
    };

    void reset(const LauncherState& state, const LauncherPreferences& preferences);
    std::optional<Change> observe(const LauncherState& state, const LauncherPreferences& preferences);

private:
    LauncherSettingsSnapshot m_last;
};
