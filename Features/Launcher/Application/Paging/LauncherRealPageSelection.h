#pragma once

#include <QSet>

// Which grid pages are rendered in full (live cells) rather than from a snapshot.
namespace LauncherRealPageSelection {

// The real page; while an item is dragged also the current page.
QSet<int> realPages(int realPageIndex, int currentPage, bool isDragging);
// The real page that follows the current page.
int syncTarget(int currentPage, int pageCount);
// The real page after the page list changed.
int clampedRealPage(int realPageIndex, int currentPage, int pageCount);

} // namespace LauncherRealPageSelection
