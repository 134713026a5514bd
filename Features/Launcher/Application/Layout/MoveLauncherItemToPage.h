#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// Moves one cell to the end of another page (or adds it there when it is not in the list).
struct MoveLauncherItemToPage {
    // The input unchanged for a page size below 1, a page outside the list's pages, or a cell that
    // is already on the target page.
    static QList<LauncherItem> execute(const LauncherItem& item, int page, const QList<LauncherItem>& items,
                                       int itemsPerPage);
};
