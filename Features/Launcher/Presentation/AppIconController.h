#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class LauncherPreferences;
class LauncherViewModel;

// Composes the program's icon from the active collection's apps. This desktop shows the bundle icon
// for now: refreshing, following a section and dropping the cache change nothing yet.
class AppIconController {
public:
    AppIconController(LauncherViewModel& appStore, std::function<std::optional<QString>()> activeCollectionID,
                      LauncherPreferences& preferences,
                      std::function<void(const std::optional<QImage>&)> applyIcon);

    void refresh() {}
    void invalidateCache() {}
    void followSection(const QString&) {}

private:
    LauncherViewModel& m_appStore;
    std::function<std::optional<QString>()> m_activeCollectionID;
    LauncherPreferences& m_preferences;
    std::function<void(const std::optional<QImage>&)> m_applyIcon;
};
