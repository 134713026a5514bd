#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include "Features/Launcher/Data/ModelContext.h"
#include "Features/Launcher/Data/SlotDescriptor.h"
#include "Platform/Logging/AppLog.h"

#include <QHash>
#include <QSet>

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

// Deletes the rows of slots no longer wanted, changes the rows whose content differs (their
// `updatedAt` moves to `now`) and inserts rows for new slots; rows that match stay untouched.
void stageChanges(ModelContext& context, const QList<WantedSlot>& wanted, const QList<PageEntryData>& rows,
                  const QDateTime& now) {
    QHash<QString, const PageEntryData*> rowBySlot;
    rowBySlot.reserve(rows.size());
    for (const PageEntryData& row : rows)
        rowBySlot.insert(row.slotId, &row);
    QSet<QString> wantedIDs;
    wantedIDs.reserve(wanted.size());
    for (const WantedSlot& slot : wanted)
        wantedIDs.insert(slot.slotId);

    for (const PageEntryData& row : rows) {
        if (!wantedIDs.contains(row.slotId))
            context.remove(row.slotId);
    }
    for (const WantedSlot& slot : wanted) {
        if (const PageEntryData* stored = rowBySlot.value(slot.slotId)) {
            if (SlotDescriptor(*stored) == slot.descriptor)
                continue;
            PageEntryData changed = *stored;
            slot.descriptor.applyTo(changed);
            changed.updatedAt = now;
            context.update(std::move(changed));
        } else {
            PageEntryData inserted;
            inserted.slotId = slot.slotId;
            slot.descriptor.applyTo(inserted);
            inserted.createdAt = now;
            inserted.updatedAt = now;
            context.insert(std::move(inserted));
        }
    }
}

const QString saveFailure = QStringLiteral("SwiftDataLayoutStore.saveOrder failed: ");
const QString clearFailure = QStringLiteral("SwiftDataLayoutStore.clearAll failed: ");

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
    const std::optional<QList<PageEntryData>> rows = fetchRows(saveFailure);
    if (!rows)
        return;
    stageChanges(*m_modelContext, wantedSlots(items, folders, itemsPerPage), *rows, m_now());
    if (m_modelContext->hasChanges() && commit(saveFailure))
        AppLog::info(
            QStringLiteral("layout.save: items=%1 folders=%2").arg(items.size()).arg(folders.size()));
}

void SwiftDataLayoutStore::clearAll() {
    if (!m_modelContext)
        return;
    const std::optional<QList<PageEntryData>> rows = fetchRows(clearFailure);
    if (!rows)
        return;
    for (const PageEntryData& row : *rows)
        m_modelContext->remove(row.slotId);
    commit(clearFailure);
}

std::optional<QList<PageEntryData>> SwiftDataLayoutStore::fetchRows(const QString& failure) {
    QString error;
    std::optional<QList<PageEntryData>> rows =
        m_modelContext->fetchAll(ModelContext::Order::unsorted, &error);
    if (!rows)
        AppLog::error(failure + error);
    return rows;
}

bool SwiftDataLayoutStore::commit(const QString& failure) {
    QString error;
    if (m_modelContext->save(&error))
        return true;
    AppLog::error(failure + error);
    return false;
}
