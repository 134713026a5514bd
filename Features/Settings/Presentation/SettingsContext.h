#pragma once

#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherNavigationMode.h"
#include "Features/Launcher/Public/LayoutImportSummary.h"
#include "Features/Settings/Presentation/CollectionListOperations.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"
#include "Platform/Config/AppConfig.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppIconController;
class BackgroundImageLibrary;
class InputMonitoringController;
class LauncherPreferences;
class LoginItemController;
class SystemWallpaperProviding;

// What the settings window hands to its pages besides the preferences: the operations on the hub
// and the collections, and the window's own callbacks. The defaults do nothing or answer empty.
struct SettingsOperations {
    // The apps section.
    std::function<QList<AppInfo>(const QString& searchText)> hidableApps = [](const QString&) {
        return QList<AppInfo>();
    };
    std::function<bool(const QString& path)> isAppHidden = [](const QString&) { return false; };
    std::function<void(bool hidden, const AppInfo& app)> setAppHidden = [](bool, const AppInfo&) {};
    std::function<void(const QStringList& folders)> onAddSearchFolders = [](const QStringList&) {};
    std::function<void(int index)> onRemoveSearchFolder = [](int) {};
    std::function<void()> onResetSearchPaths = [] {};
    std::function<void()> onRefreshApps = [] {};
    std::function<std::optional<QString>()> onExportLayout = [] { return std::optional<QString>(); };
    std::function<std::optional<LayoutImportSummary>(const QByteArray& data)> onImportLayout =
        [](const QByteArray&) { return std::optional<LayoutImportSummary>(); };
    std::function<void()> onResetLayout = [] {};
    // The keyboard section: whether a key can be the global shortcut in this session.
    std::function<GlobalHotKeyCenter::KeyAvailability(qint64 keyCode)> hotKeyAvailability = [](qint64) {
        return GlobalHotKeyCenter::KeyAvailability::available;
    };
    // The main window section.
    std::function<void(LauncherDisplayMode)> setDisplayMode = [](LauncherDisplayMode) {};
    std::function<void(LauncherNavigationMode)> setNavigationMode = [](LauncherNavigationMode) {};
    // The collections list of the Dock popup section.
    CollectionListOperations collections;
    // The window.
    std::function<void()> onClose = [] {};
    std::function<void(double height)> onPreferredSizeChange = [](double) {};
};

// Everything a settings page is built from. The objects outlive the settings window; the optional
// ones are absent in tests that do not need them.
struct SettingsContext {
    LauncherPreferences& preferences;
    LoginItemController* loginItem = nullptr;
    InputMonitoringController* inputMonitoring = nullptr;
    AppIconController* appIcon = nullptr;
    AppConfig appConfig;
    BackgroundImageLibrary* backgroundImages = nullptr;
    const SystemWallpaperProviding* systemWallpaper = nullptr;
    SettingsOperations operations;
};
