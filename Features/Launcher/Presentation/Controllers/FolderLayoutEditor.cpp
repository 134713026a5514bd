/*
 * Applies folder and name edits to the launcher state, whose folders, grid items and top-level
 * apps must stay in step. An edit typically looks its folder up by id, has a use case compute new
 * lists from the current ones and writes those to the state. The layout editor then tidies the
 * grid and syncs the open folder. The callbacks in effects tell the rest of the launcher, and
 * where an edit requests a save, that comes last so the finished layout is what gets saved.
 */
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"

#include "Features/Folder/Application/CreateFolder.h"
#include "Features/Folder/Application/FolderLookup.h"
#include "Features/Folder/Application/FolderSnapshotSync.h"
#include "Features/Folder/Application/MoveItemIntoFolder.h"
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Application/Layout/AppNameRenamer.h"
#include "Features/Launcher/Application/Layout/DissolveFolder.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"

#include <QSet>

FolderLayoutEditor::FolderLayoutEditor(LauncherState& state, LayoutEditor& layout,
                                       AppDisplayNames& displayNames)
    : m_state(state)
    , m_layout(layout)
    , m_displayNames(displayNames) {}

bool FolderLayoutEditor::hasFolder(const QString& id) const {
    return FolderLookup::indexOf(m_state.folders(), id) >= 0;
}

// Copies the current folder values into the grid's folder cells. The items are written only if a
// cell differed, so calling this after an edit that touched no cell costs no redraw.
void FolderLayoutEditor::syncFolderCells() {
    const auto synced = FolderSnapshotSync::syncIntoItems(m_state.items(), m_state.folders());
    if (!synced.didChange)
        return;
    m_state.setItems(synced.items);
    effects.filteredChanged();
}

FolderInfo FolderLayoutEditor::createFolder(const QList<AppInfo>& apps, const QString& name,
                                            std::optional<int> insertAt) {
    // All new lists are computed from the state as it was before the folder exists; only then are
    // they written, one after the other.
    const auto created = CreateFolder::execute(apps, name, insertAt, m_state.items(), m_state.apps());
    m_state.mutateFolders([&](QList<FolderInfo>& folders) { folders.append(created.folder); });
    m_state.setApps(created.newAllApps);
    m_state.setItems(created.newItems);
    m_layout.compact();
    effects.gridRefresh();
    effects.filteredChanged();
    effects.layoutMutated();
    effects.saveRequested();
    return created.folder;
}

// Expects the new lists to be in the state already, since the layout steps work on what the caller
// has just stored.
void FolderLayoutEditor::finishMoveIntoFolder() {
    m_layout.compact();
    effects.gridRefresh();
    effects.filteredChanged();
    effects.layoutMutated();
    // Runs after compact, so that pages left empty by closing the gaps are dropped before the
    // save.
    m_layout.removeEmptyPages();
    m_layout.syncOpenFolder();
    effects.saveRequested();
}

void FolderLayoutEditor::addAppToFolder(const AppInfo& app, const FolderInfo& folder) {
    if (!hasFolder(folder.id))
        return;
    // The result holds all three lists, computed from one consistent reading of the state. Writing
    // one of them before the computation would mix old and new values.
    const auto added =
        MoveItemIntoFolder::addToFolder(app, folder, m_state.items(), m_state.apps(), m_state.folders());
    m_state.setItems(added.newItems);
    m_state.setApps(added.newAllApps);
    m_state.setFolders(added.newFolders);
    finishMoveIntoFolder();
}

void FolderLayoutEditor::moveAppToFolder(const AppInfo& app, const std::optional<FolderInfo>& source,
                                         const FolderInfo& target) {
    // Only the target is looked up here; the source is handed on as the caller gave it.
    if (!hasFolder(target.id))
        return;
    // Without a source the app comes from the top level, so the top-level app list has to change
    // as well.
    if (!source) {
        addAppToFolder(app, target);
        return;
    }
    // The app goes from one folder to another and never becomes a top-level app, so the app list
    // is neither passed in nor written.
    const auto moved =
        MoveItemIntoFolder::moveBetweenFolders(app, *source, target, m_state.items(), m_state.folders());
    m_state.setItems(moved.newItems);
    m_state.setFolders(moved.newFolders);
    finishMoveIntoFolder();
}

void FolderLayoutEditor::moveAppToPage(const AppInfo& app, const std::optional<FolderInfo>& source,
                                       int page) {
    // An app inside a folder is taken out first and the result stored, so it has left the folder
    // by the time its cell is placed on the page. A top-level app skips this step.
    if (source) {
        const auto removed = MoveItemIntoFolder::removeFromFolder(app, *source, m_state.items(),
                                                                  m_state.apps(), m_state.folders());
        m_state.setItems(removed.newItems);
        m_state.setFolders(removed.newFolders);
        m_state.setApps(removed.newAllApps);
    }
    m_layout.moveItemToPage(LauncherItem::app(app), page);
    m_layout.syncOpenFolder();
}

void FolderLayoutEditor::removeAppFromFolder(const AppInfo& app, const FolderInfo& folder) {
    if (!hasFolder(folder.id))
        return;
    const auto removed =
        MoveItemIntoFolder::removeFromFolder(app, folder, m_state.items(), m_state.apps(), m_state.folders());
    m_state.setFolders(removed.newFolders);
    m_state.setItems(removed.newItems);
    m_state.setApps(removed.newAllApps);

    // The app may already have a top-level cell; empty it so the app never shows twice.
    QList<LauncherItem> items = m_state.items();
    for (LauncherItem& item : items)
        if (item.appInfo() && *item.appInfo() == app)
            item = LauncherItem::emptyWithNewToken();
    // The first empty cell wins, which may be the one just emptied. With X, app, empty the app
    // returns to index 1; with empty, X, app it lands at index 0 and its old cell stays empty
    // until compact runs.
    const auto hole =
        std::find_if(items.begin(), items.end(), [](const LauncherItem& item) { return item.isEmpty(); });
    // A full grid has no hole, so the list grows by one cell at the end.
    if (hole == items.end())
        items.append(LauncherItem::app(app));
    else
        *hole = LauncherItem::app(app);
    // The items must be in the state before compact, which works on the stored layout and not on
    // this local copy.
    m_state.setItems(items);
    m_layout.compact();
    effects.gridRefresh();
    effects.filteredChanged();
    effects.layoutMutated();
    m_layout.syncOpenFolder();
    effects.saveRequested();
}

// The given list replaces the folder's members as a whole, so it must hold each of them: an app
// left out would drop from the folder.
void FolderLayoutEditor::reorderAppsInsideFolder(const QList<AppInfo>& apps, const FolderInfo& folder) {
    const qsizetype index = FolderLookup::indexOf(m_state.folders(), folder.id);
    if (index < 0)
        return;
    m_state.mutateFolders([&](QList<FolderInfo>& folders) { folders[index].apps = apps; });
    // The grid cells hold their own copy of the folder, so the new order has to be carried over to
    // them too.
    syncFolderCells();
    effects.filteredChanged();
    effects.gridRefresh();
    effects.saveRequested();
}

// Replaces the stored folder with the given value, name and members included. No save is requested
// here, and only syncFolderCells reports a change.
void FolderLayoutEditor::updateFolderSnapshot(const FolderInfo& folder) {
    // A folder that is gone stays gone: a late write from a closing panel must not bring it back.
    const qsizetype index = FolderLookup::indexOf(m_state.folders(), folder.id);
    if (index < 0)
        return;
    QList<FolderInfo> folders = m_state.folders();
    folders[index] = folder;
    m_state.setFolders(folders);
    syncFolderCells();
}

void FolderLayoutEditor::renameFolder(const FolderInfo& folder, const QString& newName) {
    // Trimmed before the check, so a name of blanks counts as empty and changes nothing.
    const QString name = newName.trimmed();
    const qsizetype index = FolderLookup::indexOf(m_state.folders(), folder.id);
    if (name.isEmpty() || index < 0)
        return;
    m_state.mutateFolders([&](QList<FolderInfo>& folders) { folders[index].name = name; });
    QList<LauncherItem> items = m_state.items();
    // The folder is read again after the rename, so the cells receive the new name and not the one
    // in the caller's copy. The pointer refers into the state's list and is meant for this call
    // only.
    FolderLookup::replaceCells(items, folder.id, &m_state.folders().at(index));
    m_state.setItems(items);
    // Reached only by an accepted name; a blank one returns earlier and leaves the editing flag as
    // it was.
    m_state.setFolderNameEditing(false);
    effects.filteredChanged();
    effects.gridRefresh();
    effects.layoutMutated();
    m_layout.rebuildItems();
    m_layout.syncOpenFolder();
    effects.saveRequested();
}

void FolderLayoutEditor::renameApp(const AppInfo& app, const QString& newName) {
    const auto renamed =
        AppNameRenamer::execute(app, newName, m_state.apps(), m_state.folders(), m_state.items());
    if (!renamed)
        return;
    // Stores the name the renamer settled on instead of the raw input, keyed by the app's path, so
    // the override agrees with the lists written below.
    m_displayNames.setNameOverride(renamed->app.name, app.url);
    m_state.setApps(renamed->apps);
    m_state.setFolders(renamed->folders);
    m_state.setItems(renamed->items);
    effects.filteredChanged();
    effects.gridRefresh();
    effects.layoutMutated();
    m_layout.rebuildItems();
    m_layout.syncOpenFolder();
    effects.saveRequested();
}

void FolderLayoutEditor::dissolveFolder(const FolderInfo& folder) {
    const auto dissolved = DissolveFolder::execute(folder, m_state.items(), m_state.apps(), m_state.folders(),
                                                   m_layout.itemsPerPage());
    // Both tests are needed to tell that nothing happened. A folder without a cell in the grid
    // leaves the ids equal when it is dissolved, but the folder count falls by one, so the edit
    // still goes through.
    if (LayoutEditor::sameIds(dissolved.items, m_state.items()) &&
        dissolved.folders.size() == m_state.folders().size())
        return;
    m_state.setItems(dissolved.items);
    m_state.setFolders(dissolved.folders);
    m_state.setApps(dissolved.apps);
    // Compared by id, since the open folder is a separate value whose name or members may differ
    // from the argument. It is closed before syncOpenFolder runs, so the sync does not meet a
    // folder that is gone.
    if (m_state.openFolder() && m_state.openFolder()->id == folder.id)
        m_state.setOpenFolder(std::nullopt);
    m_layout.compact();
    effects.gridRefresh();
    m_layout.removeEmptyPages();
    effects.filteredChanged();
    effects.layoutMutated();
    m_layout.syncOpenFolder();
    effects.saveRequested();
}

// Removes folders without apps from the folder list and from the grid. The ids are collected first
// because both lists are filtered by them, and with none found there is no write, redraw or save.
void FolderLayoutEditor::pruneEmptyFolders() {
    QSet<QString> emptyIds;
    for (const FolderInfo& folder : m_state.folders())
        if (folder.apps.isEmpty())
            emptyIds.insert(folder.id);
    if (emptyIds.isEmpty())
        return;
    QList<FolderInfo> folders = m_state.folders();
    folders.removeIf([&](const FolderInfo& folder) { return emptyIds.contains(folder.id); });
    m_state.setFolders(folders);
    QList<LauncherItem> items = m_state.items();
    // Cells are emptied in place instead of removed, so the cells behind them keep their index
    // until compact closes the gaps.
    for (LauncherItem& item : items)
        if (item.folderInfo() && emptyIds.contains(item.folderInfo()->id))
            item = LauncherItem::emptyWithNewToken();
    m_state.setItems(items);
    m_layout.compact();
    effects.gridRefresh();
    effects.saveRequested();
}
