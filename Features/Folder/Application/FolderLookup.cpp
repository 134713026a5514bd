/*
 * Linear searches and in-place edits shared by the folder operations, with folders matched by id
 * and members by app equality.
 */
#include "Features/Folder/Application/FolderLookup.h"

qsizetype FolderLookup::indexOf(const QList<FolderInfo>& folders, const QString& id) {
    for (qsizetype i = 0; i < folders.size(); ++i)
        if (folders.at(i).id == id)
            return i;
    return -1;
}

void FolderLookup::replaceCells(QList<LauncherItem>& items, const QString& id, const FolderInfo* folder) {
    for (LauncherItem& cell : items) {
        const FolderInfo* current = cell.folderInfo();
        // A null folder makes a separate empty item for each matching cell instead of sharing one.
        if (current && current->id == id)
            cell = folder ? LauncherItem::folder(*folder) : LauncherItem::emptyWithNewToken();
    }
}

void FolderLookup::addMember(FolderInfo& folder, const AppInfo& app) {
    if (!folder.apps.contains(app))
        folder.apps.append(app);
}
