/*
 * Keeps the index of the fully rendered page in step with the current page and the page count. An
 * empty page list gives index 0.
 */
#include "Features/Launcher/Application/Paging/LauncherRealPageSelection.h"

#include <algorithm>

QSet<int> LauncherRealPageSelection::realPages(int realPageIndex, int currentPage, bool isDragging) {
    QSet<int> pages{realPageIndex};
    if (isDragging)
        pages.insert(currentPage);
    return pages;
}

int LauncherRealPageSelection::syncTarget(int currentPage, int pageCount) {
    return std::clamp(currentPage, 0, std::max(pageCount - 1, 0));
}

int LauncherRealPageSelection::clampedRealPage(int realPageIndex, int currentPage, int pageCount) {
    if (pageCount <= 0)
        return 0;
    // Only an index past the end moves: when 5 pages shrink to 3, real page 4 goes to the current
    // page.
    if (realPageIndex >= pageCount)
        return std::clamp(currentPage, 0, pageCount - 1);
    return realPageIndex;
}
