/*
 * Moves the layout out to JSON and back in, resets it, and re-pages it for a new page size. The
 * three operations that change the layout do so first and refresh the grid afterwards. Import and
 * reset also queue a folder follow-up 200 ms later.
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds folderFollowUpDelay{200};

// The display controller's follow-up after a folder change, once the state has settled; dropped when
// the hub is gone by then.
void followUpAfterFolderChange(LauncherViewModel* appStore) {
    DispatchQueue::main().asyncAfter(folderFollowUpDelay, appStore,
                                     [appStore] { appStore->display().handleFolderOperation(); });
}

} // namespace

// Exports the full item list rather than the filtered one, so a running search does not shorten
// the document.
std::optional<QString> LauncherViewModel::exportLayoutJSON() const {
    return LauncherLayoutIO::exportJSON(m_state.items(), itemsPerPage(), m_preferences.isFullscreenMode());
}

std::optional<LayoutImportSummary> LauncherViewModel::importLayout(const QByteArray& data) {
    const std::optional<LayoutTransfer::Result> result =
        LauncherLayoutIO::importJSON(data, m_state.apps(), m_state.folders());
    if (!result)
        return std::nullopt;
    applyImportedLayout(*result);
    return result->summary;
}

void LauncherViewModel::applyImportedLayout(const LayoutTransfer::Result& result) {
    m_state.setOpenFolder(std::nullopt);
    m_state.resetCurrentPage();
    if (!m_state.searchText().isEmpty())
        m_state.setSearchText(QString());
    // Placement comes before the filtered list, the redraw and the save, so that all three work
    // from the imported items.
    m_layoutEditor.placeImported(result);
    refreshFilteredItemsForImmediateUIConsistency();
    m_display.triggerGridRefresh();
    m_scan.saveOrder();
    followUpAfterFolderChange(this);
}

// The open folder, the folders, the stored layout and the items are cleared before the scan
// starts, so it does not begin from the old layout.
void LauncherViewModel::resetLayout() {
    m_state.setOpenFolder(std::nullopt);
    m_state.setFolders({});
    m_scan.clearPersisted();
    m_state.setItems({});
    // The scan's result is laid out flat in scan order and saved.
    m_scan.scanApplications(false);
    m_state.resetCurrentPage();
    m_display.triggerGridRefresh();
    followUpAfterFolderChange(this);
}

void LauncherViewModel::relayoutForGridChange() {
    // The editor needs the new page size before the refresh and the save below.
    m_layoutEditor.updateItemsPerPage(itemsPerPage());
    refreshFilteredItemsForImmediateUIConsistency();
    m_display.triggerGridRefresh();
    m_scan.saveOrder();
}
