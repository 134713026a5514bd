#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

#include <optional>

// Moves apps into, out of and between folders. Folders are looked up by id in `folders` (the
// argument serves only for its id); a folder that is not there leaves everything unchanged.
struct MoveItemIntoFolder {
    struct AddResult {
        QList<LauncherItem> newItems;
        QList<AppInfo> newAllApps;
        QList<FolderInfo> newFolders;
    };
    struct RemoveResult {
        QList<LauncherItem> newItems;
        QList<AppInfo> newAllApps;
        QList<FolderInfo> newFolders;
        std::optional<QString> removedFolderId;
    };
    struct MoveResult {
        QList<LauncherItem> newItems;
        QList<FolderInfo> newFolders;
    };

    // Appends the app to the folder (once) and takes it off the grid and out of the app list.
    static AddResult addToFolder(const AppInfo& app, const FolderInfo& folder, QList<LauncherItem> items,
                                 QList<AppInfo> allApps, QList<FolderInfo> folders);
    // Takes the app out of the folder and back into the app list in name order, not onto the grid.
    // A folder left without members is deleted and its cell becomes an empty cell.
    static RemoveResult removeFromFolder(const AppInfo& app, const FolderInfo& folder,
                                         QList<LauncherItem> items, QList<AppInfo> allApps,
                                         QList<FolderInfo> folders);
    static MoveResult moveBetweenFolders(const AppInfo& app, const FolderInfo& sourceFolder,
                                         const FolderInfo& targetFolder, QList<LauncherItem> items,
                                         QList<FolderInfo> folders);
};
