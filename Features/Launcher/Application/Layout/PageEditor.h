#pragma once

#include "Features/Launcher/Application/Layout/PageLayout.h"

// The layout editor's handle on its page layout, kept at the grid's current page size.
class PageEditor {
public:
    explicit PageEditor(int itemsPerPage)
        : layout(itemsPerPage) {}

    void updateItemsPerPage(int itemsPerPage) { layout.itemsPerPage = itemsPerPage; }
    QList<LauncherItem> reflow(const QList<LauncherItem>& items) const { return layout.reflow(items); }
    QList<LauncherItem> compact(const QList<LauncherItem>& items) const { return layout.compact(items); }
    QList<LauncherItem> removeEmptyPages(const QList<LauncherItem>& items) const {
        return layout.removeEmptyPages(items);
    }

    PageLayout layout;
};
