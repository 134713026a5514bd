#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// Turns a folder back into app cells: the first member takes the folder's cell and the others are
// inserted after it, pushing the following cells on page by page. The members come from the stored
// folder of that id, so none added since the caller's copy is lost.
struct DissolveFolder {
    struct Result {
        QList<LauncherItem> items;
        QList<FolderInfo> folders;
        QList<AppInfo> apps;
    };

    static Result execute(const FolderInfo& folder, QList<LauncherItem> items, QList<AppInfo> apps,
                          QList<FolderInfo> folders, int itemsPerPage);
};
