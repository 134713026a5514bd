/*
 * Carries removals, updates and inserts into the launcher's lists, matching apps by exact path.
 * Removals and updates walk the app list, the folders and the cells so that all three agree;
 * inserts touch the app list alone. Empty input to the first two returns the lists as they came.
 */
#include "Features/Launcher/Application/Scanning/AppChangeApplier.h"

#include "Features/Launcher/Public/AppNameOrder.h"

#include <QHash>
#include <QSet>

namespace AppChangeApplier {

Lists applyRemovals(const QStringList& paths, Lists lists) {
    if (paths.isEmpty())
        return lists;
    // The app list decides what counts: a requested path found only in a folder or cell is left
    // there.
    const QSet<QString> requested(paths.cbegin(), paths.cend());
    QSet<QString> removal;
    for (const AppInfo& app : std::as_const(lists.apps)) {
        if (requested.contains(app.url))
            removal.insert(app.url);
    }
    if (removal.isEmpty())
        return lists;

    // Tests against the collected set, not the app list, which the next line already shrinks.
    const auto removed = [&](const AppInfo& app) { return removal.contains(app.url); };
    lists.apps.removeIf(removed);
    for (FolderInfo& folder : lists.folders)
        folder.apps.removeIf(removed);
    for (LauncherItem& item : lists.items) {
        // The cell is overwritten rather than erased, so the cells after it keep their positions.
        // Assigning it ends the use of the app pointer.
        if (const AppInfo* app = item.appInfo(); app && removal.contains(app->url))
            item = LauncherItem::emptyWithNewToken();
    }
    return lists;
}

Lists applyUpdates(const QList<AppInfo>& infos, Lists lists) {
    if (infos.isEmpty())
        return lists;
    QHash<QString, AppInfo> byPath;
    // Inserting an existing key overwrites it, which is why the later info wins.
    for (const AppInfo& info : infos)
        byPath.insert(info.url, info);

    const auto update = [&](AppInfo& app) {
        if (const auto found = byPath.constFind(app.url); found != byPath.cend())
            app = *found;
    };
    for (AppInfo& app : lists.apps)
        update(app);
    for (FolderInfo& folder : lists.folders) {
        for (AppInfo& member : folder.apps)
            update(member);
    }
    for (LauncherItem& item : lists.items) {
        if (const AppInfo* app = item.appInfo(); app && byPath.contains(app->url))
            item = LauncherItem::app(byPath.value(app->url));
    }
    return lists;
}

QList<AppInfo> applyInserts(const QList<AppInfo>& infos, QList<AppInfo> apps) {
    // Maps each path to its position, so a match is replaced without searching the list again.
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < apps.size(); ++i)
        index.insert(apps[i].url, i);
    for (const AppInfo& info : infos) {
        // A stale classification may call a known app new: it must not appear twice.
        if (const auto found = index.constFind(info.url); found != index.cend()) {
            apps[*found] = info;
            continue;
        }
        // The size before appending is the new entry's position: with 3 apps it is 3. Recording it
        // lets a second info for the same path replace the first.
        index.insert(info.url, apps.size());
        apps.append(info);
    }
    // Sorting has to come last, since it moves entries and the recorded positions would no longer
    // fit.
    AppNameOrder::sort(apps);
    return apps;
}

} // namespace AppChangeApplier
