#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The rules for hidden apps. Hidden paths are bundle paths exactly as AppInfo carries them; they are
// compared as they stand, not canonicalised.
struct HiddenAppsPolicy {
    struct FolderResult {
        QList<FolderInfo> folders;
        bool changed = false;
    };

    struct HiddenResult {
        QSet<QString> paths;
        std::optional<AppInfo> restoredApp;
    };

    // The search folders in force.
    std::function<QStringList()> searchPathsProvider = [] { return QStringList(); };
    // Describes the bundle at a path, with its display name applied.
    std::function<AppInfo(const QString&)> appInfoResolver = [](const QString& path) {
        return AppInfo{QString(), IconImage(), path, std::nullopt};
    };

    // The apps whose paths are not hidden, in their order.
    static QList<AppInfo> visibleApps(const QList<AppInfo>& apps, const QSet<QString>& hiddenPaths);

    // Takes hidden apps out of the folders; when any was taken out, also drops every empty folder.
    static FolderResult applyToFolders(const QList<FolderInfo>& folders, const QSet<QString>& hiddenPaths);

    // The apps the hidden-apps list offers: the launcher's apps, the folders' apps, and hidden apps
    // still on disk under a search folder; filtered by `searchText` on name and path, sorted by name.
    QList<AppInfo> hidableApps(const QList<AppInfo>& apps, const QList<FolderInfo>& folders,
                               const QSet<QString>& hiddenPaths, const QString& searchText) const;

    // The hidden set with the app's path added (hide) or removed (unhide, which also gives the app back).
    static HiddenResult setHidden(bool hide, const AppInfo& app, const QSet<QString>& currentPaths);

private:
    static bool isPathUnderSearchPaths(const QString& path, const QStringList& searchPaths);
};
