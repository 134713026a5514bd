/*
 * Runs the state's cells through the page helpers and writes the result back, in several edits
 * only if it differs. The page size is held here and in both helpers, so updateItemsPerPage must
 * change all three together. Only moveItemToPage requests a save; after the other edits that is up
 * to the caller.
 */
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"

#include "Features/Folder/Application/FolderLookup.h"
#include "Features/Launcher/Application/Layout/LayoutTransfer.h"
#include "Features/Launcher/Application/Layout/MoveLauncherItemToPage.h"
#include "Features/Launcher/Presentation/LauncherState.h"

#include <algorithm>

LayoutEditor::LayoutEditor(int itemsPerPage, LauncherState& state)
    : m_itemsPerPage(itemsPerPage)
    , m_state(state)
    , m_itemBuilder(itemsPerPage)
    , m_pageEditor(itemsPerPage) {}

bool LayoutEditor::sameIds(const QList<LauncherItem>& a, const QList<LauncherItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LauncherItem& x, const LauncherItem& y) { return x.id() == y.id(); });
}

void LayoutEditor::compact() {
    const QList<LauncherItem> compacted = m_pageEditor.compact(m_state.items());
    if (compacted == m_state.items())
        return;
    m_state.setItems(compacted);
    effects.filteredChanged();
}

void LayoutEditor::removeEmptyPages() {
    const QList<LauncherItem> kept = m_pageEditor.removeEmptyPages(m_state.items());
    // Removing pages can only shorten the list, so an equal size means nothing changed.
    if (kept.size() == m_state.items().size())
        return;
    m_state.setItems(kept);
    effects.filteredChanged();
    effects.gridRefresh();
}

void LayoutEditor::moveItemToPage(const LauncherItem& item, int page) {
    const QList<LauncherItem> moved =
        MoveLauncherItemToPage::execute(item, page, m_state.items(), m_itemsPerPage);
    if (sameIds(moved, m_state.items()))
        return;
    m_state.setItems(moved);
    compact();
    effects.gridRefresh();
    removeEmptyPages();
    effects.filteredChanged();
    syncOpenFolder();
    // Requested last, so the saved grid is already compacted and free of empty pages.
    effects.saveRequested();
}

void LayoutEditor::rebuildItems() {
    const QList<LauncherItem> rebuilt = m_itemBuilder.rebuildItems(
        m_state.items(), m_state.apps(), m_state.folders(), hiddenPathsProvider(), m_state.currentPage());
    // Compares ids alone, so new data under an unchanged id does not cause a write.
    if (sameIds(rebuilt, m_state.items()))
        return;
    m_state.setItems(rebuilt);
    compact();
}

void LayoutEditor::placeImported(const LayoutTransfer::Result& result) {
    m_state.setFolders(result.folders);
    m_state.setApps(result.apps);
    m_state.setItems(result.items);
    rebuildItems();
    // Needed although rebuildItems also compacts, because it returns before that when the ids are
    // unchanged.
    compact();
    removeEmptyPages();
}

void LayoutEditor::updateItemsPerPage(int itemsPerPage) {
    if (itemsPerPage < 1 || itemsPerPage == m_itemsPerPage)
        return;
    m_itemsPerPage = itemsPerPage;
    m_itemBuilder.itemsPerPage = itemsPerPage;
    m_pageEditor.updateItemsPerPage(itemsPerPage);
    m_state.setItems(m_pageEditor.reflow(m_state.items()));
}

void LayoutEditor::syncOpenFolder() {
    const auto& open = m_state.openFolder();
    if (!open)
        return;
    const qsizetype index = FolderLookup::indexOf(m_state.folders(), open->id);
    // The state holds a copy of the open folder, so it is replaced by the current one; an index of
    // -1 closes it.
    m_state.setOpenFolder(index < 0 ? std::nullopt : std::optional(m_state.folders().at(index)));
}
