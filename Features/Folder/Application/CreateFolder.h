#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

#include <optional>

// Makes a folder of the given apps: their cells become empty cells and the folder cell takes the
// insert index, or the first member's cell, or (when no member has a cell) the first empty cell or
// the end of the list. The caller adds the returned folder to its folders.
struct CreateFolder {
    struct Result {
        FolderInfo folder;
        QList<LauncherItem> newItems;
        QList<AppInfo> newAllApps;
    };

    static Result execute(const QList<AppInfo>& apps, const QString& name, std::optional<int> insertIndex,
                          QList<LauncherItem> items, QList<AppInfo> allApps);
};
