#pragma once

#include "Features/Launcher/Application/Layout/ItemBuilder.h"
#include "Features/Launcher/Application/Layout/PageEditor.h"
#include "Features/Launcher/Presentation/Controllers/LayoutSideEffects.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class LauncherItem;
class LauncherState;
namespace LayoutTransfer {
struct Result;
}

// Page-level edits of the launcher's grid: compaction, empty-page removal, moves between pages,
// rebuilds after the apps, folders or hidden apps changed, and page-size changes. Writes its
// results to the state and reports through `effects`. Main thread only.
class LayoutEditor {
public:
    LayoutEditor(int itemsPerPage, LauncherState& state);

    int itemsPerPage() const { return m_itemsPerPage; }

    void compact();
    void removeEmptyPages();
    void moveItemToPage(const LauncherItem& item, int page);
    void rebuildItems();
    void updateItemsPerPage(int itemsPerPage);
    // Takes an imported layout's grid, folders and app list. Installed apps the document placed
    // nowhere take holes the way new apps do, so none vanishes; then the grid is compacted and loses
    // its empty pages.
    void placeImported(const LayoutTransfer::Result& result);

    // The open folder follows the folder of the same id in the state, or closes when it is gone.
    void syncOpenFolder();

    // Whether two grids hold the same cell ids in the same order.
    static bool sameIds(const QList<LauncherItem>& a, const QList<LauncherItem>& b);

    std::function<QSet<QString>()> hiddenPathsProvider = [] { return QSet<QString>(); };
    LayoutSideEffects effects;

private:
    int m_itemsPerPage;
    LauncherState& m_state;
    ItemBuilder m_itemBuilder;
    PageEditor m_pageEditor;
};
