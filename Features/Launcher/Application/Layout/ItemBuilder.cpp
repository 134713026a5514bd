/*
 * Produces the list of grid cells, either afresh from the scanned apps or by merging them into an
 * earlier grid. The merge first walks the old cells and decides for each whether it stays, is
 * refreshed, becomes a hole or disappears, and then hands the apps that got no cell to the
 * placement step. That step fills holes before it adds pages. The two merging entry points differ
 * in what happens to a folder cell whose folder is gone.
 */
#include "Features/Launcher/Application/Layout/ItemBuilder.h"

#include <QHash>

namespace {

QSet<AppInfo> folderApps(const QList<FolderInfo>& folders) {
    QSet<AppInfo> members;
    for (const FolderInfo& folder : folders)
        for (const AppInfo& app : folder.apps)
            members.insert(app);
    return members;
}

} // namespace

void ItemBuilder::completeLastPage(QList<LauncherItem>& items) const {
    const qsizetype n = itemsPerPage;
    // Rounds up to whole pages: with 35 per page, 36 cells give (36 + 34) / 35 * 35 = 70, and 70
    // stays 70. An empty list gets one page. The callers make sure the page size is at least 1, as
    // the division needs.
    const qsizetype target = items.isEmpty() ? n : (items.size() + n - 1) / n * n;
    while (items.size() < target)
        items.append(LauncherItem::emptyWithNewToken());
}

QList<LauncherItem> ItemBuilder::rebuildFromScannedApps(const QList<AppInfo>& apps,
                                                        const QList<FolderInfo>& folders,
                                                        const QSet<QString>& hiddenPaths) const {
    const QSet<AppInfo> inFolders = folderApps(folders);
    QList<LauncherItem> items;
    items.reserve(apps.size() + folders.size());
    // The scan order is kept, and folder members get no cell of their own.
    for (const AppInfo& app : apps)
        if (!inFolders.contains(app) && !hiddenPaths.contains(app.url))
            items.append(LauncherItem::app(app));
    for (const FolderInfo& folder : folders)
        items.append(LauncherItem::folder(folder));
    if (itemsPerPage >= 1)
        completeLastPage(items);
    return items;
}

QList<LauncherItem> ItemBuilder::rebuildWithPersistedData(const QList<LauncherItem>& currentItems,
                                                          const QList<AppInfo>& apps,
                                                          const QList<FolderInfo>& folders,
                                                          const QSet<QString>& hiddenPaths,
                                                          int preferredPage) const {
    // A negative page is treated as no preference by the placement step.
    return merge(currentItems, apps, folders, hiddenPaths, preferredPage, MissingFolder::leaveHole);
}

QList<LauncherItem> ItemBuilder::rebuildItems(const QList<LauncherItem>& currentItems,
                                              const QList<AppInfo>& apps, const QList<FolderInfo>& folders,
                                              const QSet<QString>& hiddenPaths,
                                              std::optional<int> preferredPage) const {
    return merge(currentItems, apps, folders, hiddenPaths, preferredPage, MissingFolder::drop);
}

QList<LauncherItem> ItemBuilder::merge(const QList<LauncherItem>& currentItems, const QList<AppInfo>& apps,
                                       const QList<FolderInfo>& folders, const QSet<QString>& hiddenPaths,
                                       std::optional<int> preferredPage, MissingFolder missingFolder) const {
    const QSet<AppInfo> inFolders = folderApps(folders);
    QSet<QString> installed;
    installed.reserve(apps.size());
    for (const AppInfo& app : apps)
        installed.insert(app.url);
    // The map points into `folders`, which outlives it here. When an id occurs twice, the first
    // folder wins.
    QHash<QString, const FolderInfo*> folderById;
    folderById.reserve(folders.size());
    for (const FolderInfo& folder : folders)
        if (!folderById.contains(folder.id))
            folderById.insert(folder.id, &folder);

    QSet<QString> placed;
    placed.reserve(currentItems.size());
    QList<LauncherItem> items;
    items.reserve(currentItems.size());
    for (const LauncherItem& cell : currentItems) {
        if (const AppInfo* app = cell.appInfo()) {
            // Only the first cell of an app stays, so cell ids remain unique.
            const bool keeps = installed.contains(app->url) && !inFolders.contains(*app) &&
                               !hiddenPaths.contains(app->url) && !placed.contains(app->url);
            if (keeps)
                placed.insert(app->url);
            // A hole instead of a removal keeps the later cells from moving up. A kept cell is
            // carried over as it stands, not rebuilt from the scanned app.
            items.append(keeps ? cell : LauncherItem::emptyWithNewToken());
        } else if (const FolderInfo* folder = cell.folderInfo()) {
            // The cell is rebuilt from the current folder, so changes to its name or members reach
            // the grid. With MissingFolder::drop nothing is appended and the later cells move up
            // by one.
            const auto current = folderById.constFind(folder->id);
            if (current != folderById.constEnd())
                items.append(LauncherItem::folder(**current));
            else if (missingFolder == MissingFolder::leaveHole)
                items.append(LauncherItem::emptyWithNewToken());
        } else {
            items.append(cell);
        }
    }

    // What remains is free, visible and without a cell in the old grid.
    QList<AppInfo> newApps;
    for (const AppInfo& app : apps)
        if (!inFolders.contains(app) && !placed.contains(app.url) && !hiddenPaths.contains(app.url))
            newApps.append(app);
    return placeNewFreeApps(newApps, std::move(items), preferredPage);
}

QList<LauncherItem> ItemBuilder::placeNewFreeApps(const QList<AppInfo>& apps, QList<LauncherItem> items,
                                                  std::optional<int> preferredPage) const {
    // Without new apps the list is returned as it is, and its last page is not completed.
    if (apps.isEmpty() || itemsPerPage < 1)
        return items;
    const qsizetype n = itemsPerPage;
    // Both fills and the append share this position, so each goes on where the one before stopped.
    auto next = apps.begin();
    const auto fill = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && next != apps.end(); ++i)
            if (items.at(i).isEmpty())
                items[i] = LauncherItem::app(*next++);
    };
    if (preferredPage && *preferredPage >= 0) {
        const qsizetype start = qsizetype(*preferredPage) * n;
        // Page 1 with 35 per page covers the cells 35 to 69. Clamping both ends turns a page
        // beyond the grid into an empty range.
        fill(std::min(start, items.size()), std::min(start + n, items.size()));
    }
    fill(0, items.size());
    if (next != apps.end()) {
        // Completing first makes the new apps start on a fresh page: with 35 per page and 40 full
        // cells, 40 to 69 become holes and the apps begin at 70. The test matters for an empty
        // grid, which completeLastPage would give a whole empty page ahead of the apps.
        if (items.size() % n != 0)
            completeLastPage(items);
        for (; next != apps.end(); ++next)
            items.append(LauncherItem::app(*next));
    }
    if (items.size() % n != 0)
        completeLastPage(items);
    return items;
}
