#pragma once

#include "Features/Launcher/Application/Paging/WorkspaceDeck.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

class LauncherPreferences;

// Cuts the grid's item list into pages. Empty cells are items like any other and keep their places.
namespace LauncherPageSlicer {

// ceil(count / itemsPerPage) pages, only the last one short; none for an empty list or a page size
// that is not positive.
QList<QList<LauncherItem>> pages(const QList<LauncherItem>& items, int itemsPerPage);
// The pages of the row: the grid's pages for `itemCount` items (at least one, also when there is no
// item) and the library page where the preferences show it.
WorkspaceDeck deck(const LauncherPreferences& preferences, qsizetype itemCount);

} // namespace LauncherPageSlicer
