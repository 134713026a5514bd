#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include "Features/Launcher/Data/SlotDescriptor.h"
#include "Host/ModelContext.h"
#include "Platform/Logging/AppLog.h"

#include <QHash>

#include <algorithm>

namespace {

// One wanted row of a save: its slot and its content.
struct WantedSlot {
    QString slotId;
    SlotDescriptor descriptor;
};

SlotDescriptor describe(const LauncherItem& item, const QHash<QString, const FolderInfo*>& folderByID) {
    SlotDescriptor descriptor;
    if (const AppInfo* app = item.appInfo()) {
        descriptor.kind = QStringLiteral("app");
        descriptor.appPath = app->url;
    } else if (const FolderInfo* cellFolder = item.folderInfo()) {
        // The folder list is authoritative for a folder's name and members.
        const FolderInfo* folder = folderByID.value(cellFolder->id, cellFolder);
        descriptor.kind = QStringLiteral("folder");
        descriptor.folderId = folder->id;
        descriptor.folderName = folder->name;
        for (const AppInfo& member : folder->apps)
            descriptor.appPaths.append(member.url);
    } else {
        descriptor.kind = QStringLiteral("empty");
    }
    return descriptor;
}

QList<WantedSlot> wantedSlots(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                              int itemsPerPage) {
    QHash<QString, const FolderInfo*> folderByID;
    for (const FolderInfo& folder : folders) {
        if (!folderByID.contains(folder.id))
            folderByID.insert(folder.id, &folder);
    }
    const int perPage = std::max(1, itemsPerPage);
    QList<WantedSlot> wanted;
    wanted.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        SlotDescriptor descriptor = describe(items[i], folderByID);
        descriptor.pageIndex = int(i / perPage);
        descriptor.position = int(i % perPage);
        wanted.append(
            {PageEntryData::makeSlotId(descriptor.pageIndex, descriptor.position), std::move(descriptor)});
    }
    return wanted;
}

} // namespace

SwiftDataLayoutStore::SwiftDataLayoutStore(std::shared_ptr<ModelContext> modelContext, Clock now)
    : m_modelContext(std::move(modelContext))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {}

std::optional<LayoutOrder> SwiftDataLayoutStore::loadOrder(const QList<AppInfo>& apps,
                                                           const AppHiddenPredicate& isAppHidden,
                                                           const AppInfoResolver& resolveAppInfo) {
    return loadFromPageEntries(apps, isAppHidden, resolveAppInfo);
}

void SwiftDataLayoutStore::saveOrder(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                                     int itemsPerPage) {
    if (items.isEmpty() || !m_modelContext)
        return;
    const QList<WantedSlot> wanted = wantedSlots(items, folders, itemsPerPage);
    QString error;
    const std::optional<QList<PageEntryData>> rows =
        m_modelContext->fetchAll(ModelContext::Order::unsorted, &error);
    if (!rows) {
        AppLog::error(QStringLiteral("SwiftDataLayoutStore.saveOrder failed: ") + error);
        return;
    }
    QHash<QString, const PageEntryData*> rowBySlot;
    rowBySlot.reserve(rows->size());
    for (const PageEntryData& row : *rows)
        rowBySlot.insert(row.slotId, &row);

    QSet<QString> wantedIDs;
    wantedIDs.reserve(wanted.size());
    for (const WantedSlot& slot : wanted)
        wantedIDs.insert(slot.slotId);
    for (const PageEntryData& row : *rows) {
        if (!wantedIDs.contains(row.slotId))
            m_modelContext->remove(row.slotId);
    }

    const QDateTime now = m_now();
    for (const WantedSlot& slot : wanted) {
        if (const PageEntryData* stored = rowBySlot.value(slot.slotId)) {
            if (SlotDescriptor(*stored) == slot.descriptor)
                continue;
            PageEntryData changed = *stored;
            slot.descriptor.applyTo(changed);
            changed.updatedAt = now;
            m_modelContext->update(std::move(changed));
        } else {
            PageEntryData inserted;
            inserted.slotId = slot.slotId;
            slot.descriptor.applyTo(inserted);
            inserted.createdAt = now;
            inserted.updatedAt = now;
            m_modelContext->insert(std::move(inserted));
        }
    }

    if (!m_modelContext->hasChanges())
        return;
    if (m_modelContext->save(&error))
        AppLog::info(
            QStringLiteral("layout.save: items=%1 folders=%2").arg(items.size()).arg(folders.size()));
    else
        AppLog::error(QStringLiteral("SwiftDataLayoutStore.saveOrder failed: ") + error);
}

void SwiftDataLayoutStore::clearAll() {
    if (!m_modelContext)
        return;
    QString error;
    const std::optional<QList<PageEntryData>> rows =
        m_modelContext->fetchAll(ModelContext::Order::unsorted, &error);
    if (!rows) {
        AppLog::error(QStringLiteral("SwiftDataLayoutStore.clearAll failed: ") + error);
        return;
    }
    for (const PageEntryData& row : *rows)
        m_modelContext->remove(row.slotId);
    if (!m_modelContext->save(&error))
        AppLog::error(QStringLiteral("SwiftDataLayoutStore.clearAll failed: ") + error);
}
