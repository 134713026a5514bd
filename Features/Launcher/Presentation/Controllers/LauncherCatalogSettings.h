#pragma once

#include "Features/Launcher/Application/HiddenAppsPolicy.h"
#include "Platform/Persistence/SecurityScopedAccess.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AppDisplayNames;
class AppFileWatcher;
class FolderLayoutEditor;
class LauncherPreferences;
class LauncherState;
class LayoutEditor;

// The settings that decide which apps the launcher shows: the search folders (the desktop's
// application folders of the current environment at every start, the other system defaults seeded
// once, folders the user added kept with bookmarks and opened for access) and the hidden apps. Main
// thread only.
class LauncherCatalogSettings {
public:
    LauncherCatalogSettings(LauncherState& state, LauncherPreferences& preferences,
                            LayoutEditor& layoutEditor, FolderLayoutEditor& folderLayoutEditor,
                            AppFileWatcher& fileWatcher, AppDisplayNames& displayNames,
                            QStringList systemDefaultSearchPaths = standardSystemSearchPaths());

    // The desktop's application folders (the user's, each system data folder's, flatpak's), then
    // "/Applications", the real home's "Applications", "/System/Applications" and the cryptex
    // applications folder, in this order.
    static QStringList standardSystemSearchPaths();

    // Seeds the default folders once (the system ones that exist), and at every call puts the
    // desktop's application folders of the current environment in front of them in place of those
    // stored before (any stored folder named ".../applications").
    void seedDefaultSearchPathsIfNeeded();
    // The default then the custom folders, "~" expanded, each once, also those that do not exist.
    QStringList effectiveApplicationSearchPaths() const;

    void addCustomSearchFolders(const QStringList& folders);
    void removeCustomSearchFolder(int index);
    void resetDefaultSearchPaths();
    void startAccessingCustomSearchPaths();
    void stopAccessing();
    const SecurityScopedAccess& customPathAccess() const { return m_customPathAccess; }

    QSet<QString> effectiveHiddenPaths() const;
    bool isAppHidden(const QString& path) const;
    void setAppHidden(bool hide, const AppInfo& app);
    void applyHiddenApps();
    QList<AppInfo> hidableApps(const QString& searchText) const;

    std::function<bool()> isReady = [] { return false; };
    std::function<void()> onSaveRequested = [] {};

private:
    static QStringList resolvedPaths(const LauncherPreferences& preferences);
    void ensureAppInTopLevelIfNeeded(const AppInfo& app);

    LauncherState& m_state;
    LauncherPreferences& m_preferences;
    LayoutEditor& m_layoutEditor;
    FolderLayoutEditor& m_folderLayoutEditor;
    AppDisplayNames& m_displayNames;
    SecurityScopedAccess m_customPathAccess;
    HiddenAppsPolicy m_hiddenPolicy;
    QStringList m_systemDefaultSearchPaths;
};
