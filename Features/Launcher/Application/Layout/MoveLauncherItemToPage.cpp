/*
 * Turns the item's old cell into a hole, then lets PageLayout compact the pages and insert the
 * item on the target page.
 */
#include "Features/Launcher/Application/Layout/MoveLauncherItemToPage.h"

#include "Features/Launcher/Application/Layout/PageLayout.h"

QList<LauncherItem> MoveLauncherItemToPage::execute(const LauncherItem& item, int page,
                                                    const QList<LauncherItem>& items, int itemsPerPage) {
    if (itemsPerPage < 1 || page < 0)
        return items;
    const PageLayout layout(itemsPerPage);
    if (page >= layout.pageCount(int(items.size())))
        return items;
    const QString id = item.id();
    const auto found =
        std::find_if(items.begin(), items.end(), [&id](const LauncherItem& cell) { return cell.hasId(id); });
    if (found == items.end())
        return layout.insertAtPageEnd(items, item, page);
    const qsizetype index = found - items.begin();
    if (index / itemsPerPage == page)
        return items;
    QList<LauncherItem> vacated = items;
    // Replaced rather than removed, so the cells behind it do not slide onto earlier pages. The
    // token is temporary, as insertAtPageEnd renames holes by index.
    vacated[index] = LauncherItem::emptyWithNewToken(QStringLiteral("moving-"));
    return layout.insertAtPageEnd(std::move(vacated), item, page);
}
