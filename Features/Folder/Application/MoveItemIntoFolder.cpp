/*
 * Moves an app between the grid, the app list and the folders, on copies that are returned as the
 * new state. Each operation finds its folders by id first and hands the lists back unedited when
 * one is missing. After the folder list is edited, the folder's grid cells are rewritten to match,
 * because a cell carries its own copy of the folder and would otherwise keep the old members.
 */
#include "Features/Folder/Application/MoveItemIntoFolder.h"

#include "Features/Folder/Application/FolderLookup.h"
#include "Features/Launcher/Public/AppNameOrder.h"

MoveItemIntoFolder::AddResult MoveItemIntoFolder::addToFolder(const AppInfo& app, const FolderInfo& folder,
                                                              QList<LauncherItem> items,
                                                              QList<AppInfo> allApps,
                                                              QList<FolderInfo> folders) {
    const qsizetype index = FolderLookup::indexOf(folders, folder.id);
    if (index < 0)
        return {std::move(items), std::move(allApps), std::move(folders)};
    FolderLookup::addMember(folders[index], app);
    allApps.removeAll(app);
    for (LauncherItem& cell : items) {
        const AppInfo* member = cell.appInfo();
        if (member && *member == app)
            cell = LauncherItem::emptyWithNewToken();
    }
    FolderLookup::replaceCells(items, folder.id, &folders.at(index));
    return {std::move(items), std::move(allApps), std::move(folders)};
}

MoveItemIntoFolder::RemoveResult
MoveItemIntoFolder::removeFromFolder(const AppInfo& app, const FolderInfo& folder, QList<LauncherItem> items,
                                     QList<AppInfo> allApps, QList<FolderInfo> folders) {
    const qsizetype index = FolderLookup::indexOf(folders, folder.id);
    if (index < 0)
        return {std::move(items), std::move(allApps), std::move(folders), std::nullopt};
    folders[index].apps.removeAll(app);
    std::optional<QString> removedFolderId;
    if (folders.at(index).apps.isEmpty()) {
        removedFolderId = folders.at(index).id;
        folders.removeAt(index);
        FolderLookup::replaceCells(items, folder.id, nullptr);
    } else {
        FolderLookup::replaceCells(items, folder.id, &folders.at(index));
    }
    // Removing first keeps a single entry when the app is already listed; the append puts it at
    // the end, so the sort is needed to restore name order.
    allApps.removeAll(app);
    allApps.append(app);
    AppNameOrder::sort(allApps);
    return {std::move(items), std::move(allApps), std::move(folders), std::move(removedFolderId)};
}

MoveItemIntoFolder::MoveResult MoveItemIntoFolder::moveBetweenFolders(const AppInfo& app,
                                                                      const FolderInfo& sourceFolder,
                                                                      const FolderInfo& targetFolder,
                                                                      QList<LauncherItem> items,
                                                                      QList<FolderInfo> folders) {
    const qsizetype sourceIndex = FolderLookup::indexOf(folders, sourceFolder.id);
    const qsizetype targetIndex = FolderLookup::indexOf(folders, targetFolder.id);
    // A move onto itself must stop here: below, two separate copies of one folder would be edited
    // and the second would overwrite the first.
    if (sourceFolder.id == targetFolder.id || sourceIndex < 0 || targetIndex < 0)
        return {std::move(items), std::move(folders)};
    // Work on copies, because removing the source can shift the target in the list and the cells
    // still need both values afterwards.
    FolderInfo source = folders.at(sourceIndex);
    source.apps.removeAll(app);
    FolderInfo target = folders.at(targetIndex);
    FolderLookup::addMember(target, app);

    const bool sourceRemains = !source.apps.isEmpty();
    if (sourceRemains)
        folders[sourceIndex] = source;
    else
        folders.removeAt(sourceIndex);
    // The target is looked up again: with the source at 0 and the target at 2, deleting an emptied
    // source leaves the target at 1.
    folders[FolderLookup::indexOf(folders, target.id)] = target;

    FolderLookup::replaceCells(items, source.id, sourceRemains ? &source : nullptr);
    FolderLookup::replaceCells(items, target.id, &target);
    return {std::move(items), std::move(folders)};
}
