/*
 * Keeps one inline rename as an optional target plus a draft text, and signals a change of either
 * only when the value really differs. A rename begins by setting the target and then the draft.
 * Committing passes the trimmed draft to the layout editor's folder or app call, then empties both
 * values through the same path as cancelling.
 */
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"

#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Public/LauncherItem.h"

void LauncherRenameController::setDraftName(const QString& name) {
    if (name == m_draftName)
        return;
    m_draftName = name;
    Q_EMIT draftNameChanged();
}

void LauncherRenameController::setTarget(const std::optional<Target>& target) {
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
}

bool LauncherRenameController::isEditing(const QString& itemID) const {
    if (!m_target)
        return false;
    const LauncherItem item = std::holds_alternative<AppInfo>(*m_target)
                                  ? LauncherItem::app(std::get<AppInfo>(*m_target))
                                  : LauncherItem::folder(std::get<FolderInfo>(*m_target));
    return item.hasId(itemID);
}

bool LauncherRenameController::isEditingApp(const QString& path) const {
    const AppInfo* app = m_target ? std::get_if<AppInfo>(&*m_target) : nullptr;
    return app && app->url == path;
}

bool LauncherRenameController::isEditingFolder(const QString& id) const {
    const FolderInfo* folder = m_target ? std::get_if<FolderInfo>(&*m_target) : nullptr;
    return folder && folder->id == id;
}

void LauncherRenameController::beginRenaming(const AppInfo& app) {
    // The target is set first, so a listener of the draft's change already finds isEditing() true
    // for the new item.
    setTarget(app);
    setDraftName(app.name);
}

void LauncherRenameController::beginRenaming(const FolderInfo& folder) {
    setTarget(folder);
    setDraftName(folder.name);
}

void LauncherRenameController::cancel() {
    setTarget(std::nullopt);
    setDraftName(QString());
}

void LauncherRenameController::commit(FolderLayoutEditor& editor) {
    if (!m_target)
        return;
    const QString name = m_draftName.trimmed();
    if (const FolderInfo* folder = std::get_if<FolderInfo>(&*m_target))
        editor.renameFolder(*folder, name);
    else
        editor.renameApp(std::get<AppInfo>(*m_target), name);
    // This has to stay last: `folder` points into m_target, which cancel() empties.
    cancel();
}
