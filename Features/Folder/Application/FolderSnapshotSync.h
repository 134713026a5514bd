#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// Brings folder cells and folder members up to date after edits and scans.
struct FolderSnapshotSync {
    struct ItemsResult {
        QList<LauncherItem> items;
        bool didChange = false;
    };
    struct FoldersResult {
        QList<FolderInfo> folders;
        bool didChange = false;
    };

    // Every folder cell carries its folder's current value (compared by name and member paths); a
    // cell whose folder is gone becomes an empty cell.
    static ItemsResult syncIntoItems(QList<LauncherItem> items, const QList<FolderInfo>& folders);
    // Members take the freshly scanned app of the same path; members the scan did not find stay.
    static FoldersResult refreshApps(QList<FolderInfo> folders, const QList<AppInfo>& apps);
};
