/*
 * Saves the grid by turning each cell into a wanted row and writing only the differences from the
 * rows known to be stored. A save or clear first gets those rows from storedSlots, which reads the
 * table only if the remembered copy cannot be relied on, then derives a change set and commits it.
 * The copy follows each successful commit and is dropped after a failed one, so it does not drift
 * from the file.
 */
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include "Features/Launcher/Data/ModelContext.h"
#include "Features/Launcher/Data/StoredSlots.h"
#include "Platform/Logging/AppLog.h"

#include <QHash>

#include <algorithm>

namespace {

// A folder that is missing from the folder list is described from the cell's own copy. Members are
// stored as paths only, in folder order.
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

// `slotIds` holds the slot id of every cell index.
QList<WantedSlot> wantedSlots(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                              int itemsPerPage, const QStringList& slotIds) {
    QHash<QString, const FolderInfo*> folderByID;
    // The first folder of an id wins, as it does when loading.
    for (const FolderInfo& folder : folders) {
        if (!folderByID.contains(folder.id))
            folderByID.insert(folder.id, &folder);
    }
    // At least 1, so the division below is defined; slotIdsFor applies the same bound, which keeps
    // ids and page numbers in agreement.
    const int perPage = std::max(1, itemsPerPage);
    QList<WantedSlot> wanted;
    wanted.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        SlotDescriptor descriptor = describe(items[i], folderByID);
        // With 35 cells per page, index 37 is page 1, position 2, and its id is "page-1-pos-2".
        descriptor.pageIndex = int(i / perPage);
        descriptor.position = int(i % perPage);
        wanted.append({slotIds[i], std::move(descriptor)});
    }
    return wanted;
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
    // An empty list is not taken as a wish to delete everything: the stored rows stay, and
    // clearAll is the way to remove them.
    if (items.isEmpty() || !m_modelContext)
        return;
    StoredSlots* stored = storedSlots(saveFailure);
    if (!stored)
        return;
    const QStringList& slotIds = slotIdsFor(items.size(), itemsPerPage);
    const SlotChanges changes =
        stored->changesTo(wantedSlots(items, folders, itemsPerPage, slotIds), m_now());
    // A save without differences opens no transaction and logs nothing.
    if (!changes.isEmpty() && commit(changes, saveFailure))
        AppLog::info(
            QStringLiteral("layout.save: items=%1 folders=%2").arg(items.size()).arg(folders.size()));
}

void SwiftDataLayoutStore::clearAll() {
    if (!m_modelContext)
        return;
    if (StoredSlots* stored = storedSlots(clearFailure))
        commit(stored->removalOfAll(), clearFailure);
}

const QStringList& SwiftDataLayoutStore::slotIdsFor(qsizetype count, int itemsPerPage) {
    const int perPage = std::max(1, itemsPerPage);
    // The remembered page size starts at 0, which no bounded size equals, so the first call sets
    // it. Another size moves cells to other slots, which makes all earlier ids useless.
    if (perPage != m_slotIdsPerPage) {
        m_slotIds.clear();
        m_slotIdsPerPage = perPage;
    }
    // Only the missing tail is made: after 70 cells, a call for 80 adds ten ids. The list never
    // shrinks for a smaller count, so it can be longer than asked for.
    for (qsizetype i = m_slotIds.size(); i < count; ++i)
        m_slotIds.append(PageEntryData::makeSlotId(int(i / perPage), int(i % perPage)));
    return m_slotIds;
}

StoredSlots* SwiftDataLayoutStore::storedSlots(const QString& failure) {
    // The check that a version is remembered matters: two absent versions compare equal and would
    // pass for an unchanged file.
    if (m_stored && m_storedVersion && m_modelContext->dataVersion() == m_storedVersion)
        return &*m_stored;
    m_stored.reset();
    // Read before the rows, so that a commit by another connection in between leads to one more
    // read later, not to a missed change.
    const std::optional<qint64> version = m_modelContext->dataVersion();
    QString error;
    const std::optional<QList<PageEntryData>> rows =
        m_modelContext->fetchAll(ModelContext::Order::unsorted, &error);
    if (!rows) {
        AppLog::error(failure + error);
        return nullptr;
    }
    remember(*rows, version);
    return &*m_stored;
}

void SwiftDataLayoutStore::remember(const QList<PageEntryData>& rows, std::optional<qint64> version) {
    m_stored.emplace(rows);
    m_storedVersion = version;
}

// Needs m_stored to be filled, so call storedSlots first. On failure the pointer it returned is no
// longer valid.
bool SwiftDataLayoutStore::commit(const SlotChanges& changes, const QString& failure) {
    changes.stage(*m_modelContext);
    QString error;
    if (m_modelContext->save(&error)) {
        // The remembered version is left alone, as it tracks commits by other connections.
        m_stored->apply(changes);
        return true;
    }
    // The transaction was rolled back: what the file holds is read again before the next save.
    m_stored.reset();
    AppLog::error(failure + error);
    return false;
}
