/*
 * Filters the launcher's lists by a set of hidden paths, and builds the list in which apps can be
 * hidden or shown again. The functions keep no state: they take the current set and return new
 * values for the caller to store. Only the building of the offered list reaches beyond its
 * arguments, to the two injected functions and the disk.
 */
#include "Features/Launcher/Application/HiddenAppsPolicy.h"

#include "Features/Launcher/Public/AppNameOrder.h"
#include "Host/Paths.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QFileInfo>
#include <QHash>

QList<AppInfo> HiddenAppsPolicy::visibleApps(const QList<AppInfo>& apps, const QSet<QString>& hiddenPaths) {
    QList<AppInfo> visible;
    for (const AppInfo& app : apps) {
        if (!hiddenPaths.contains(app.url))
            visible.append(app);
    }
    return visible;
}

HiddenAppsPolicy::FolderResult HiddenAppsPolicy::applyToFolders(const QList<FolderInfo>& folders,
                                                                const QSet<QString>& hiddenPaths) {
    // With nothing hidden the folders come back as they are, empty ones included.
    if (hiddenPaths.isEmpty())
        return {folders, false};
    QList<FolderInfo> result = folders;
    bool changed = false;
    for (FolderInfo& folder : result) {
        const qsizetype removed =
            folder.apps.removeIf([&](const AppInfo& app) { return hiddenPaths.contains(app.url); });
        changed = changed || removed > 0;
    }
    if (!changed)
        return {folders, false};
    // Reached only after a removal, so a folder that was already empty goes too, though it would
    // have stayed had no hidden app been found.
    result.removeIf([](const FolderInfo& folder) { return folder.apps.isEmpty(); });
    return {result, true};
}

QList<AppInfo> HiddenAppsPolicy::hidableApps(const QList<AppInfo>& apps, const QList<FolderInfo>& folders,
                                             const QSet<QString>& hiddenPaths,
                                             const QString& searchText) const {
    const QStringList searchPaths = searchPathsProvider();

    // Keyed by bundle path, in the order first seen.
    QList<AppInfo> table;
    // The stored positions hold while the table only grows or is overwritten in place; the filter
    // and the sort below make them stale, so put must not be called after those.
    QHash<QString, qsizetype> index;
    const auto put = [&](const AppInfo& app, bool replace) {
        const auto found = index.constFind(app.url);
        if (found == index.cend()) {
            index.insert(app.url, table.size());
            table.append(app);
        } else if (replace) {
            table[*found] = app;
        }
    };
    // For a repeated path the last of these entries wins but keeps the first one's position.
    // Folder copies and resolved apps only fill gaps.
    for (const AppInfo& app : apps)
        put(app, true);
    for (const FolderInfo& folder : folders) {
        for (const AppInfo& app : folder.apps)
            put(app, false);
    }
    for (const QString& path : hiddenPaths) {
        // The disk is asked last, after the lookup and the path test have ruled out what they can.
        if (!index.contains(path) && isPathUnderSearchPaths(path, searchPaths) && QFileInfo::exists(path))
            put(appInfoResolver(path), false);
    }

    const QString query = searchText.trimmed().toLower();
    if (!query.isEmpty()) {
        table.removeIf([&](const AppInfo& app) {
            return !app.name.toLower().contains(query) && !app.url.toLower().contains(query);
        });
    }
    AppNameOrder::sort(table);
    return table;
}

HiddenAppsPolicy::HiddenResult HiddenAppsPolicy::setHidden(bool hide, const AppInfo& app,
                                                           const QSet<QString>& currentPaths) {
    QSet<QString> paths = currentPaths;
    if (hide) {
        paths.insert(app.url);
        return {paths, std::nullopt};
    }
    paths.remove(app.url);
    return {paths, app};
}

bool HiddenAppsPolicy::isPathUnderSearchPaths(const QString& path, const QStringList& searchPaths) {
    // "~/Apps/X.app" gets the home folder in place of "~", while "~bob/X.app" stays as written.
    // Only the path is expanded, not the search folders.
    QString expanded = path;
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/")))
        expanded.replace(0, 1, Paths::home());
    // A folder written with a trailing "/" still holds the apps below it.
    return std::any_of(searchPaths.cbegin(), searchPaths.cend(),
                       [&](const QString& folder) { return AppFileWatcher::isPath(expanded, folder); });
}
