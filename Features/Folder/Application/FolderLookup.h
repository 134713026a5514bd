#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// Shared steps of the folder operations.
namespace FolderLookup {

// Index of the first folder with the id, or -1.
qsizetype indexOf(const QList<FolderInfo>& folders, const QString& id);

// Every cell of the folder `id` carries `folder`, or becomes an empty cell when it is null.
void replaceCells(QList<LauncherItem>& items, const QString& id, const FolderInfo* folder);

// Appends the app unless an equal app is already a member.
void addMember(FolderInfo& folder, const AppInfo& app);

} // namespace FolderLookup
