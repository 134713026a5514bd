/*
 * Forwards each menu command to the view model, its layout editors or the rename controller. App
 * moves and folder changes go through folderLayoutEditor(), while moving a whole top-level item
 * goes through layoutEditor(). Two commands depend on order: the reveal waits for the callback
 * given to hideWindow(), and a new rename starts after the edit under way is committed.
 */
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuController.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Host/Workspace.h"

#include <QFileInfo>

LauncherContextMenuController::LauncherContextMenuController(LauncherViewModel& appStore,
                                                             LauncherRenameController& rename,
                                                             QObject* parent)
    : QObject(parent)
    , m_appStore(appStore)
    , m_rename(rename)
    , m_reveal(&Workspace::revealInFileManager) {}

void LauncherContextMenuController::showInFinder(const AppInfo& app) {
    if (!QFileInfo::exists(app.url))
        return;
    // Both captures are copies, so the callback needs neither the caller's AppInfo nor this
    // controller, and a later setReveal() does not change a reveal already requested.
    m_appStore.hideWindow([reveal = m_reveal, path = app.url] {
        // The bundle may have gone while the window faded out.
        if (reveal && QFileInfo::exists(path))
            reveal(path);
    });
}

void LauncherContextMenuController::commitRenameUnderWay() {
    // Without an edit under way there is nothing to commit, and the new rename starts directly.
    if (m_rename.isEditing())
        m_rename.commit(m_appStore.folderLayoutEditor());
}

void LauncherContextMenuController::beginRenaming(const AppInfo& app) {
    commitRenameUnderWay();
    m_rename.beginRenaming(app);
}

void LauncherContextMenuController::beginRenaming(const FolderInfo& folder) {
    commitRenameUnderWay();
    m_rename.beginRenaming(folder);
}

void LauncherContextMenuController::moveAppToPage(const AppInfo& app, const std::optional<FolderInfo>& from,
                                                  int pageIndex) {
    m_appStore.folderLayoutEditor().moveAppToPage(app, from, pageIndex);
}

void LauncherContextMenuController::moveItemToPage(const LauncherItem& item, int pageIndex) {
    m_appStore.layoutEditor().moveItemToPage(item, pageIndex);
}

void LauncherContextMenuController::moveAppToFolder(const AppInfo& app, const std::optional<FolderInfo>& from,
                                                    const FolderInfo& to) {
    m_appStore.folderLayoutEditor().moveAppToFolder(app, from, to);
}

void LauncherContextMenuController::removeAppFromFolder(const AppInfo& app, const FolderInfo& folder) {
    m_appStore.folderLayoutEditor().removeAppFromFolder(app, folder);
}

// Takes the wanted state rather than toggling. The flag is stored first so that applyHiddenApps()
// runs with the new value.
void LauncherContextMenuController::setHidden(bool hidden, const AppInfo& app) {
    m_appStore.setAppHidden(hidden, app);
    m_appStore.applyHiddenApps();
}

void LauncherContextMenuController::dissolveFolder(const FolderInfo& folder) {
    m_appStore.folderLayoutEditor().dissolveFolder(folder);
}
