/*
 * Presents one page of the pager model to the drag engine as a list of app items. items() builds
 * the list from the page's entries, setItems() maps a reordered list back onto those entries and
 * writes them to the model, and persistOrder() hands the resulting id order to the commit
 * callback. All of them work on m_page, so it has to name the edited page beforehand.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerDragGrid.h"

#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"

#include <QHash>

DockContainerDragGrid::DockContainerDragGrid(DockContainerPagerModel& model, Commit onCommit)
    : m_model(model)
    , m_onCommit(std::move(onCommit)) {}

bool DockContainerDragGrid::isValidPage() const {
    return m_page >= 0 && m_page < m_model.entries().size();
}

QList<LauncherItem> DockContainerDragGrid::items() const {
    QList<LauncherItem> items;
    if (!isValidPage())
        return items;
    for (const DockContainerEntry& entry : m_model.entries().at(m_page)) {
        AppInfo app;
        app.name = entry.name();
        app.icon = entry.icon();
        app.url = entry.id();
        items.append(LauncherItem::app(std::move(app)));
    }
    return items;
}

void DockContainerDragGrid::setItems(const QList<LauncherItem>& items) {
    if (!isValidPage())
        return;
    const QList<DockContainerEntry>& current = m_model.entries().at(m_page);
    // Filled from the back, so for entries sharing an id the first index wins.
    QHash<QString, qsizetype> byID;
    for (qsizetype i = current.size() - 1; i >= 0; --i)
        byID.insert(current.at(i).id(), i);
    QList<DockContainerEntry> reordered;
    reordered.reserve(current.size());
    for (const LauncherItem& item : items) {
        const AppInfo* app = item.appInfo();
        if (!app)
            continue;
        // Each entry once: a list naming one twice does not map onto the page.
        const auto found = byID.find(app->url);
        if (found == byID.end())
            continue;
        reordered.append(current.at(*found));
        byID.erase(found);
    }
    // Unknown and repeated items were skipped above, so a shorter result means an entry is
    // missing. For a page A, B, C the list C, A, A yields two entries and is dropped whole,
    // leaving the page as it was.
    if (reordered.size() != current.size())
        return;
    m_model.setEntries(m_page, std::move(reordered));
}

void DockContainerDragGrid::persistOrder() {
    if (m_page < 0 || m_page >= m_model.collections().size() || !m_onCommit)
        return;
    QStringList paths;
    for (const DockContainerEntry& entry : m_model.entries().value(m_page))
        paths.append(entry.id());
    m_onCommit(m_model.collections().at(m_page).id, paths);
}

void DockContainerDragGrid::dragAutoScroll(QPointF windowPoint) {
    if (onAutoScroll)
        onAutoScroll(windowPoint);
}
