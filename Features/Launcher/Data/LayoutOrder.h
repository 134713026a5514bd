#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// A stored layout as loaded: the flat top-level grid in cell order, the folders, and the apps.
struct LayoutOrder {
    QList<LauncherItem> items;
    QList<FolderInfo> folders;
    QList<AppInfo> apps;
};
