/*
 * Forwards what the drag engine asks of its grid to the hub: reads and plain writes go to the
 * launcher state, folder edits to the folder editor, compaction to the layout editor and saving to
 * the scan part. Folders are passed in by ID and looked up at the time of the edit, so an ID
 * without a folder leaves everything unchanged. While combining or reordering in a folder, the
 * editor's save callback is swapped out, and the caller has to call persistOrder itself.
 */
#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Public/LocalizedTitle.h"

#include <utility>

namespace {

// The drop saves once after a combine, and an in-folder drag saves once at its drop: the folder
// editor's own save request is held back for those edits. The hand-off keeps the editor's save.
class EditorSaveHeldBack {
public:
    explicit EditorSaveHeldBack(FolderLayoutEditor& editor)
        : m_editor(editor)
        , m_save(std::exchange(editor.effects.saveRequested, [] {})) {}
    // Restoring in the destructor covers each way out of the scope, exceptions included.
    ~EditorSaveHeldBack() { m_editor.effects.saveRequested = std::move(m_save); }

    // A copy would put the callback back a second time, possibly over one bound since.
    EditorSaveHeldBack(const EditorSaveHeldBack&) = delete;
    EditorSaveHeldBack& operator=(const EditorSaveHeldBack&) = delete;

private:
    FolderLayoutEditor& m_editor;
    std::function<void()> m_save;
};

} // namespace

AppStoreDragGrid::AppStoreDragGrid(LauncherViewModel& appStore)
    : m_appStore(appStore) {}

QList<LauncherItem> AppStoreDragGrid::items() const {
    return m_appStore.state().items();
}

void AppStoreDragGrid::setItems(const QList<LauncherItem>& items) {
    m_appStore.state().setItems(items);
}

QList<FolderInfo> AppStoreDragGrid::folders() const {
    return m_appStore.state().folders();
}

int AppStoreDragGrid::currentPage() const {
    return m_appStore.state().currentPage();
}

bool AppStoreDragGrid::isSearching() const {
    return !m_appStore.state().searchText().isEmpty();
}

bool AppStoreDragGrid::isSettingsPresented() const {
    return m_appStore.state().isSettingsPresented();
}

void AppStoreDragGrid::refreshAfterMutation() {
    m_appStore.refreshFilteredItemsForImmediateUIConsistency();
}

void AppStoreDragGrid::persistOrder() {
    m_appStore.scan().saveOrder();
}

void AppStoreDragGrid::compactLayout() {
    m_appStore.layoutEditor().compact();
}

bool AppStoreDragGrid::canCreateFolder() const {
    return m_appStore.prepareToCreateFolder();
}

void AppStoreDragGrid::createFolder(const QList<AppInfo>& apps) {
    // Must be a named local: a temporary would end with its own statement and restore the callback
    // before the editor runs.
    const EditorSaveHeldBack heldBack(m_appStore.folderLayoutEditor());
    m_appStore.folderLayoutEditor().createFolder(apps, localizedTitle(QStringLiteral("Untitled")));
}

void AppStoreDragGrid::addAppToFolder(const AppInfo& app, const QString& folderID) {
    // Held by value, so the folder passed to the editor does not depend on the state's list while
    // that list is edited.
    const std::optional<FolderInfo> target = folder(folderID);
    if (!target)
        return;
    const EditorSaveHeldBack heldBack(m_appStore.folderLayoutEditor());
    m_appStore.folderLayoutEditor().addAppToFolder(app, *target);
}

// No guard here, so the editor's save request goes through during the removal.
void AppStoreDragGrid::removeAppFromFolder(const AppInfo& app, const QString& folderID) {
    if (const std::optional<FolderInfo> source = folder(folderID))
        m_appStore.folderLayoutEditor().removeAppFromFolder(app, *source);
}

void AppStoreDragGrid::reorderApps(const QList<AppInfo>& apps, const QString& folderID) {
    const std::optional<FolderInfo> target = folder(folderID);
    if (!target)
        return;
    const EditorSaveHeldBack heldBack(m_appStore.folderLayoutEditor());
    m_appStore.folderLayoutEditor().reorderAppsInsideFolder(apps, *target);
}

void AppStoreDragGrid::replaceFolderApps(const QList<AppInfo>& apps, const QString& folderID) {
    QList<FolderInfo> folders = m_appStore.state().folders();
    // The loop changes a local copy of the list. The state sees one write, made after the match,
    // and none when no folder has the ID.
    for (FolderInfo& candidate : folders) {
        if (candidate.id == folderID) {
            candidate.apps = apps;
            m_appStore.state().setFolders(folders);
            return;
        }
    }
}

void AppStoreDragGrid::dragAutoScroll(QPointF windowPoint) {
    if (onAutoScroll)
        onAutoScroll(windowPoint);
}

QList<AppInfo> AppStoreDragGrid::apps() const {
    return m_appStore.state().apps();
}

void AppStoreDragGrid::restoreFoldersAndApps(const QList<FolderInfo>& folders, const QList<AppInfo>& apps) {
    LauncherState& state = m_appStore.state();
    state.setFolders(folders);
    state.setApps(apps);
}

int AppStoreDragGrid::layoutStoreCount() const {
    return m_appStore.scan().savedOrderCount();
}
