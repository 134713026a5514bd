/*
 * Keeps copied data in step in two directions: current folder values go into the grid cells that
 * carry their own copies, and freshly scanned apps go into folder members. Both passes first index
 * their source by key, the first entry winning on duplicates, and report through didChange whether
 * anything was replaced. The indexes hold pointers into the caller's lists, which must stay
 * untouched during the call.
 */
#include "Features/Folder/Application/FolderSnapshotSync.h"

#include <QHash>

namespace {

// Reordering members counts as a change; a different app name or icon at the same path does not.
bool sameNameAndMemberPaths(const FolderInfo& a, const FolderInfo& b) {
    return a.name == b.name && std::equal(a.apps.begin(), a.apps.end(), b.apps.begin(), b.apps.end(),
                                          [](const AppInfo& x, const AppInfo& y) { return x.url == y.url; });
}

bool sameScannedValue(const AppInfo& member, const AppInfo& scanned) {
    return member.url == scanned.url && member.name == scanned.name && member.icon == scanned.icon;
}

} // namespace

FolderSnapshotSync::ItemsResult FolderSnapshotSync::syncIntoItems(QList<LauncherItem> items,
                                                                  const QList<FolderInfo>& folders) {
    if (items.isEmpty())
        return {std::move(items), false};
    QHash<QString, const FolderInfo*> byId;
    for (const FolderInfo& folder : folders)
        if (!byId.contains(folder.id))
            byId.insert(folder.id, &folder);
    bool didChange = false;
    for (LauncherItem& cell : items) {
        const FolderInfo* copy = cell.folderInfo();
        if (!copy)
            continue;
        const auto current = byId.constFind(copy->id);
        if (current == byId.constEnd()) {
            cell = LauncherItem::emptyWithNewToken();
            didChange = true;
        } else if (!sameNameAndMemberPaths(*copy, **current)) {
            cell = LauncherItem::folder(**current);
            didChange = true;
        }
    }
    return {std::move(items), didChange};
}

FolderSnapshotSync::FoldersResult FolderSnapshotSync::refreshApps(QList<FolderInfo> folders,
                                                                  const QList<AppInfo>& apps) {
    QHash<QString, const AppInfo*> byPath;
    for (const AppInfo& app : apps)
        if (!byPath.contains(app.url))
            byPath.insert(app.url, &app);
    bool didChange = false;
    for (FolderInfo& folder : folders) {
        QList<AppInfo> mapped = folder.apps;
        bool folderChanged = false;
        for (AppInfo& member : mapped) {
            const auto scanned = byPath.constFind(member.url);
            if (scanned == byPath.constEnd())
                continue;
            folderChanged = folderChanged || !sameScannedValue(member, **scanned);
            member = **scanned;
        }
        // The mapped copy is stored only when a compared field differed. Otherwise the folder
        // keeps its existing list, and a difference outside path, name and icon is dropped with
        // the copy.
        if (folderChanged) {
            folder.apps = std::move(mapped);
            didChange = true;
        }
    }
    return {std::move(folders), didChange};
}
