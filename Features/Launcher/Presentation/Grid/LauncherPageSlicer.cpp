/*
 * Turns the item list and a page size into pages, and the item count into the deck of grid and
 * library pages.
 */
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"

#include "Features/Settings/Public/LauncherPreferences.h"

#include <algorithm>

QList<QList<LauncherItem>> LauncherPageSlicer::pages(const QList<LauncherItem>& items, int itemsPerPage) {
    QList<QList<LauncherItem>> result;
    if (items.isEmpty() || itemsPerPage <= 0)
        return result;
    result.reserve((items.size() + itemsPerPage - 1) / itemsPerPage);
    for (qsizetype start = 0; start < items.size(); start += itemsPerPage)
        result.append(items.mid(start, itemsPerPage));
    return result;
}

WorkspaceDeck LauncherPageSlicer::deck(const LauncherPreferences& preferences, qsizetype itemCount) {
    // A page size below 1 is raised to 1 to keep the division valid; 36 items at 35 a page give
    // (36 + 34) / 35 = 2 pages.
    const qsizetype perPage = std::max(1, preferences.itemsPerPage());
    const int gridPages = int((itemCount + perPage - 1) / perPage);
    return WorkspaceDeck::make(preferences.navigationModeValue(), preferences.showsAppGrid(),
                               preferences.showsAppLibrary(), std::max(gridPages, 1));
}
