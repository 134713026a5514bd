#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QString>

#include <optional>

// The one index of the scroll navigation mode. The vertical grid shows the filtered items without
// their empty cells, so a position means a place in that visible list: the highlighted cell, the
// keyboard's moves (by the visible grid's columns) and the item Return opens all go through these
// functions. The paged mode indexes the filtered list itself and does not use them.
namespace ScrollModeGridIndex {

// The filtered items without empty cells, in order.
QList<LauncherItem> visibleItems(const QList<LauncherItem>& filteredItems);
int visibleCount(const QList<LauncherItem>& filteredItems);
// The item at `visibleIndex` of the visible list; none outside it.
std::optional<LauncherItem> item(const QList<LauncherItem>& filteredItems, int visibleIndex);
// The visible position of the item with `itemID` (the first one where ids repeat); none for an empty
// cell or an unknown id.
std::optional<int> index(const QList<LauncherItem>& filteredItems, const QString& itemID);

} // namespace ScrollModeGridIndex
