#pragma once

#include "Features/Launcher/Data/LayoutPersisting.h"
#include "Features/Launcher/Data/StoredSlots.h"

#include <QDateTime>

#include <functional>
#include <memory>

class ModelContext;

// The layout store over the persistent container: one PageEntryData row per grid cell, keyed by
// slot. A save writes only the rows whose content changed, in one transaction, found by comparing
// with the rows as last loaded or written; the table is read again only after a failed save or when
// another connection changed the file. Without a context (the program runs without persistence) it
// loads nothing and saves nothing. Main thread only.
class SwiftDataLayoutStore final : public LayoutPersisting {
public:
    // The time stamp given to inserted and changed rows.
    using Clock = std::function<QDateTime()>;

    explicit SwiftDataLayoutStore(std::shared_ptr<ModelContext> modelContext, Clock now = {});

    std::optional<LayoutOrder> loadOrder(const QList<AppInfo>& apps, const AppHiddenPredicate& isAppHidden,
                                         const AppInfoResolver& resolveAppInfo) override;
    void saveOrder(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                   int itemsPerPage) override;
    void clearAll() override;

private:
    std::optional<LayoutOrder> loadFromPageEntries(const QList<AppInfo>& apps,
                                                   const AppHiddenPredicate& isAppHidden,
                                                   const AppInfoResolver& resolveAppInfo);
    // The stored rows, read again from the file when they are not known or another connection has
    // committed since; on a failed read logs `failure` + the error and gives none.
    StoredSlots* storedSlots(const QString& failure);
    // The slot ids of the first `count` cells for that page size; made once, not on every save.
    const QStringList& slotIdsFor(qsizetype count, int itemsPerPage);
    // Takes `rows`, read at the file's data `version`, as what the file holds.
    void remember(const QList<PageEntryData>& rows, std::optional<qint64> version);
    // Writes `changes` in one transaction; on failure logs `failure` + the error and forgets the rows.
    bool commit(const SlotChanges& changes, const QString& failure);

    std::shared_ptr<ModelContext> m_modelContext;
    Clock m_now;
    std::optional<StoredSlots> m_stored;
    std::optional<qint64> m_storedVersion;
    QStringList m_slotIds;
    int m_slotIdsPerPage = 0;
};
