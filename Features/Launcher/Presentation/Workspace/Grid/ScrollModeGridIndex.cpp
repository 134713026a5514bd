/*
 * Translates between the filtered item list, empty cells included, and positions counted over its
 * non-empty items only. The functions skip items by the same isEmpty test, so a position found by
 * index can be passed to item with the same list and stays below visibleCount.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridIndex.h"

QList<LauncherItem> ScrollModeGridIndex::visibleItems(const QList<LauncherItem>& filteredItems) {
    QList<LauncherItem> visible;
    visible.reserve(filteredItems.size());
    for (const LauncherItem& item : filteredItems) {
        if (!item.isEmpty())
            visible.append(item);
    }
    return visible;
}

int ScrollModeGridIndex::visibleCount(const QList<LauncherItem>& filteredItems) {
    int count = 0;
    for (const LauncherItem& item : filteredItems)
        count += item.isEmpty() ? 0 : 1;
    return count;
}

std::optional<LauncherItem> ScrollModeGridIndex::item(const QList<LauncherItem>& filteredItems,
                                                      int visibleIndex) {
    if (visibleIndex < 0)
        return std::nullopt;
    int position = 0;
    for (const LauncherItem& item : filteredItems) {
        if (item.isEmpty())
            continue;
        // With A, an empty cell and B, visibleIndex 1 passes the empty cell without advancing
        // position and returns B; 2 runs off the end.
        if (position == visibleIndex)
            return item;
        ++position;
    }
    return std::nullopt;
}

std::optional<int> ScrollModeGridIndex::index(const QList<LauncherItem>& filteredItems,
                                              const QString& itemID) {
    int position = 0;
    for (const LauncherItem& item : filteredItems) {
        if (item.isEmpty())
            continue;
        if (item.hasId(itemID))
            return position;
        ++position;
    }
    return std::nullopt;
}
