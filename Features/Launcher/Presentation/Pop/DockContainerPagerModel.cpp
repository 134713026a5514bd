/*
 * Keeps the pages as two lists, collections and wrapped entries, tied together only by position,
 * so a caller passes one member list per collection. New content, a changed index and a reordered
 * page each have their own signal, and setIndex() stays silent when nothing moved.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"

#include <algorithm>

DockContainerPagerModel::DockContainerPagerModel(QList<AppCollection> collections,
                                                 const QList<QList<AppInfo>>& members, int index)
    : m_collections(std::move(collections))
    , m_entries(pages(members))
    , m_index(index) {}

QList<QList<DockContainerEntry>> DockContainerPagerModel::pages(const QList<QList<AppInfo>>& members) {
    QList<QList<DockContainerEntry>> entries;
    entries.reserve(members.size());
    for (const QList<AppInfo>& apps : members) {
        QList<DockContainerEntry> page;
        page.reserve(apps.size());
        for (const AppInfo& app : apps)
            page.append({app});
        entries.append(std::move(page));
    }
    return entries;
}

void DockContainerPagerModel::update(QList<AppCollection> collections, const QList<QList<AppInfo>>& members) {
    m_collections = std::move(collections);
    m_entries = pages(members);
    m_isAwaitingContent = false;
    // With the index at 4 and three new collections this gives 2. No collections is a case of its
    // own, since std::clamp must not get an upper bound (-1) below its lower one.
    const int index = m_collections.isEmpty() ? 0 : std::clamp(m_index, 0, int(m_collections.size()) - 1);
    // Goes out before the index moves, so a listener may still read an index past the new end
    // here; currentName() answers that with an empty string.
    Q_EMIT contentChanged();
    setIndex(index);
}

void DockContainerPagerModel::setEntries(int page, QList<DockContainerEntry> entries) {
    if (page < 0 || page >= m_entries.size())
        return;
    m_entries[page] = std::move(entries);
    Q_EMIT entriesChanged(page);
}

void DockContainerPagerModel::setIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged(index);
}

QString DockContainerPagerModel::currentName() const {
    if (m_index < 0 || m_index >= m_collections.size())
        return {};
    return m_collections.at(m_index).displayName();
}
