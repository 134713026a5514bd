#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

// The page-aware operations on the grid's flat cell list: page p holds the cells [p·n, (p+1)·n).
// Every operation that changes the list, except removeEmptyPages, returns whole pages with every
// empty cell renamed "empty-" + its index. A page size below 1 leaves every list unchanged.
class PageLayout {
public:
    explicit PageLayout(int itemsPerPage)
        : itemsPerPage(itemsPerPage) {}

    int itemsPerPage;

    // ⌈count ÷ n⌉, and at least 1.
    int pageCount(int count) const;

    // Inserts at `index`; a full page's last cell moves to the next page, page after page, until an
    // empty cell is pushed out. A negative index inserts at 0, one past the end grows the list.
    QList<LauncherItem> cascadeInsert(QList<LauncherItem> items, const LauncherItem& item, int index) const;
    // Compacts, then puts the item in the page's first empty cell, or cascades it in as the page's
    // last cell when the page is full.
    QList<LauncherItem> insertAtPageEnd(QList<LauncherItem> items, const LauncherItem& item,
                                        int pageIndex) const;
    // Every occupied cell repacked into full pages from the start; no occupied cell gives an empty list.
    QList<LauncherItem> reflow(const QList<LauncherItem>& items) const;
    // Each page's occupied cells first, then its empty cells; cells never change page.
    QList<LauncherItem> compact(const QList<LauncherItem>& items) const;
    // Drops the pages made only of empty cells; tokens stay as they were.
    QList<LauncherItem> removeEmptyPages(const QList<LauncherItem>& items) const;

private:
    static QList<LauncherItem> normalizedEmptySlots(QList<LauncherItem> items);
    void padToWholePages(QList<LauncherItem>& items) const;
};
