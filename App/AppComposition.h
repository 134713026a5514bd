#pragma once

#include "Platform/Config/AppConfig.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class AppDisplayNames;
class AppFileWatcher;
class BackgroundImageLibrary;
class FileBackgroundImageLibrary;
class InputMonitoringController;
class LauncherPreferences;
class LauncherViewModel;
class LayoutPersisting;
class LoginItemController;
class ModelContainer;
class SystemWallpaperProviding;

// Builds, once per process and in a fixed order, every long-lived model object of the launcher and
// opens the persistent container of the layout rows (with its fallbacks down to running without
// persistence). Everything it builds lives as long as it does. Main thread.
class AppComposition {
public:
    // The command line and the value of KORVEL_DEV that the developer switches are read from.
    struct Launch {
        QStringList arguments;
        QByteArray devValue;
        static Launch current();
    };

    AppComposition();
    explicit AppComposition(const Launch& launch);
    ~AppComposition();

    AppComposition(const AppComposition&) = delete;
    AppComposition& operator=(const AppComposition&) = delete;

    LauncherViewModel& appStore() const { return *m_appStore; }
    LoginItemController& loginItemController() const { return *m_loginItemController; }
    InputMonitoringController& inputMonitoringController() const { return *m_inputMonitoringController; }
    const AppConfig& appConfig() const { return m_appConfig; }
    BackgroundImageLibrary& backgroundImages() const;
    DistributionChannel distributionChannel() const { return m_distributionChannel; }
    const SystemWallpaperProviding& systemWallpaper() const { return *m_systemWallpaper; }
    // Absent when the program runs without persistence.
    ModelContainer* modelContainer() const { return m_modelContainer.get(); }

private:
    static std::unique_ptr<ModelContainer> makeModelContainer(const Launch& launch);

    std::unique_ptr<ModelContainer> m_modelContainer;
    std::unique_ptr<LauncherPreferences> m_preferences;
    std::unique_ptr<AppDisplayNames> m_displayNames;
    std::unique_ptr<AppFileWatcher> m_fileWatcher;
    std::unique_ptr<LayoutPersisting> m_layoutStore;
    std::unique_ptr<LauncherViewModel> m_appStore;
    std::unique_ptr<FileBackgroundImageLibrary> m_backgroundImages;
    std::unique_ptr<LoginItemController> m_loginItemController;
    std::unique_ptr<InputMonitoringController> m_inputMonitoringController;
    AppConfig m_appConfig;
    DistributionChannel m_distributionChannel = DistributionChannel::appStore;
    std::unique_ptr<SystemWallpaperProviding> m_systemWallpaper;
};
