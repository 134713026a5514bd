#pragma once

#include "Features/Launcher/Data/LayoutPersisting.h"

#include <QDateTime>

#include <functional>
#include <memory>

class ModelContext;
struct PageEntryData;

// The layout store over the persistent container: one PageEntryData row per grid cell, keyed by
// slot. A save writes only the rows whose content changed, in one transaction. Without a context
// (the program runs without persistence) it loads nothing and saves nothing. Main thread only.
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
    // The stored rows; on failure logs `failure` + the error and gives none.
    std::optional<QList<PageEntryData>> fetchRows(const QString& failure);
    // Saves the pending changes; on failure logs `failure` + the error.
    bool commit(const QString& failure);

    std::shared_ptr<ModelContext> m_modelContext;
    Clock m_now;
};
