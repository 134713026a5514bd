#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QStringList>

// Applies incremental changes to the launcher's lists. Takes the lists by value and returns new ones.
namespace AppChangeApplier {

struct Lists {
    QList<AppInfo> apps;
    QList<FolderInfo> folders;
    QList<LauncherItem> items;
};

// Drops the apps at `paths` (only paths the app list holds) from the apps and the folders; their
// cells become empty cells with new tokens, in place. Folders stay, even when emptied.
Lists applyRemovals(const QStringList& paths, Lists lists);

// Replaces every app, folder member and app cell whose path an info has (the later info of one path
// wins); positions and folders unchanged.
Lists applyUpdates(const QList<AppInfo>& infos, Lists lists);

// Merges the infos into the apps and sorts by name (stable). An info for a path the list already
// holds replaces that entry instead of adding a second one.
QList<AppInfo> applyInserts(const QList<AppInfo>& infos, QList<AppInfo> apps);

} // namespace AppChangeApplier
