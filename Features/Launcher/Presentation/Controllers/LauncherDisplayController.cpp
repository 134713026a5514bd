/*
 * Resets and refreshes what the grid shows by writing to the launcher state and calling the scan
 * pipeline and layout editors. Redraws are signalled by storing a fresh id as the refresh trigger,
 * and triggerGridRefresh merges requests that come close together. Hiding saves the order and then
 * runs the same reset that prepares the next show.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherDisplayController.h"

#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LauncherScanPipeline.h"
#include "Features/Launcher/Presentation/Controllers/LayoutDiagnostics.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

LauncherDisplayController::LauncherDisplayController(LauncherState& state, LauncherScanPipeline& scan,
                                                     LayoutEditor& layoutEditor,
                                                     FolderLayoutEditor& folderLayoutEditor, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_scan(scan)
    , m_layoutEditor(layoutEditor)
    , m_folderLayoutEditor(folderLayoutEditor) {}

void LauncherDisplayController::triggerGridRefresh() {
    // Cancelling the pending pulse means that three calls before the main queue runs lead to one
    // new trigger id, not three.
    if (m_gridRefreshWorkItem)
        m_gridRefreshWorkItem->cancel();
    // A new UUID differs from the last one, so each pulse is a real change of value even if
    // nothing else in the state changed.
    m_gridRefreshWorkItem =
        DispatchWorkItem::make([this] { m_state.setGridRefreshTrigger(QUuid::createUuid()); });
    DispatchQueue::main().async(this, m_gridRefreshWorkItem);
}

void LauncherDisplayController::refresh() {
    m_state.setOpenFolder(std::nullopt);
    m_state.resetCurrentPage();
    if (!m_state.searchText().isEmpty())
        m_state.setSearchText(QString());
    m_scan.scanApplicationsWithOrderPreservation();
    triggerGridRefresh();
    // Tidying follows the scan call: folders without apps go first, as their emptied cells may
    // leave whole pages empty for the next step.
    m_folderLayoutEditor.pruneEmptyFolders();
    m_layoutEditor.removeEmptyPages();
}

void LauncherDisplayController::resetForHide() {
    m_state.resetCurrentPage();
    m_state.setSearchText(QString());
    m_state.setOpenFolder(std::nullopt);
    // Saved after the search and the open folder are cleared, and before the reset triggers are
    // sent.
    m_scan.saveOrder();
    resetForNextShow();
}

void LauncherDisplayController::resetForNextShow() {
    LayoutDiagnostics::shared().clear();
    m_state.setOpenFolder(std::nullopt);
    m_state.resetCurrentPage();
    if (!m_state.searchText().isEmpty())
        m_state.setSearchText(QString());
    m_state.setSearchResetTrigger(QUuid::createUuid());
    triggerGridRefresh();
}

void LauncherDisplayController::scanIfNeededOnAppear() {
    // A list that already has apps needs no first scan; otherwise it starts after 500 ms.
    if (!m_state.apps().isEmpty())
        return;
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(initialScanDelayMs), this,
                                     [this] { m_scan.performInitialScanIfNeeded(); });
}

void LauncherDisplayController::handleFolderOperation() {
    if (m_state.searchText().isEmpty())
        return;
    // The search is cleared 100 ms later, whatever text it holds by then.
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(folderSearchClearDelayMs), this,
                                     [this] { m_state.setSearchText(QString()); });
}

void LauncherDisplayController::invalidateIconRasters(const QStringList& paths) {
    IconRasterizer::shared().invalidate(paths);
    // The icon source is dropped along with the bitmap, as a new bitmap could otherwise be drawn
    // from the old source.
    for (const QString& path : paths)
        IconSourceResolver::shared().invalidate(path);
}

void LauncherDisplayController::invalidateAllIconRasters() {
    IconRasterizer::shared().clear();
    IconSourceResolver::shared().clear();
    // Folder labels are cleared only here; dropping icons by path leaves them in place.
    FolderLabelRasterizer::shared().clear();
}
