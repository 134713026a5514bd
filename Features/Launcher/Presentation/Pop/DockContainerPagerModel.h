#pragma once

#include "Features/Launcher/Presentation/Pop/DockContainerEntry.h"
#include "Features/Launcher/Public/AppCollection.h"

#include <QList>
#include <QObject>

// What the Dock popup shows: one page per collection with its entries, and the selected page. One
// model serves a whole show of the popup: new content replaces its pages in place. Main thread.
class DockContainerPagerModel : public QObject {
    Q_OBJECT

public:
    // `members` holds one list of apps per collection, in display order; the index is kept as given.
    DockContainerPagerModel(QList<AppCollection> collections, const QList<QList<AppInfo>>& members,
                            int index);

    const QList<AppCollection>& collections() const { return m_collections; }
    const QList<QList<DockContainerEntry>>& entries() const { return m_entries; }
    int count() const { return int(m_collections.size()); }
    int index() const { return m_index; }
    void setIndex(int index);
    // New content for the same show; the index is clamped to the new pages.
    void update(QList<AppCollection> collections, const QList<QList<AppInfo>>& members);
    // A popup shown before the installed apps are known has no pages yet and is not empty: it waits
    // for its content, which the next update brings.
    void setAwaitingContent(bool awaiting) { m_isAwaitingContent = awaiting; }
    bool isAwaitingContent() const { return m_isAwaitingContent; }
    // A live reorder of one page (a drag); ignored for a page that does not exist.
    void setEntries(int page, QList<DockContainerEntry> entries);
    // The selected collection's display name; empty when the index names no page.
    QString currentName() const;

Q_SIGNALS:
    void indexChanged(int index);
    // Every page may have changed.
    void contentChanged();
    void entriesChanged(int page);

private:
    static QList<QList<DockContainerEntry>> pages(const QList<QList<AppInfo>>& members);

    QList<AppCollection> m_collections;
    QList<QList<DockContainerEntry>> m_entries;
    int m_index;
    bool m_isAwaitingContent = false;
};
