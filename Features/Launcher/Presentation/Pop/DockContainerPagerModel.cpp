#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"

DockContainerPagerModel::DockContainerPagerModel(QList<AppCollection> collections,
                                                 const QList<QList<AppInfo>>& members, int index)
    : m_collections(std::move(collections))
    , m_index(index) {
    m_entries.reserve(members.size());
    for (const QList<AppInfo>& apps : members) {
        QList<DockContainerEntry> page;
        page.reserve(apps.size());
        for (const AppInfo& app : apps)
            page.append({app});
        m_entries.append(std::move(page));
    }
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
