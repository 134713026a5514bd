/*
 * Turns the stored rows back into folders, grid cells and an app list. The rows are fetched in
 * slot order and remembered for the next save, then walked twice: the first walk builds the
 * folders, the second builds the cells, which need the finished folders to know which apps are
 * already inside one. Both walks look up apps through one finder, which has settled all unknown
 * paths beforehand. A failed read or an empty table gives no layout.
 */
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include "Features/Launcher/Data/ModelContext.h"
#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Platform/Logging/AppLog.h"

#include <QHash>
#include <QSet>

namespace {

// Finds the app for a stored bundle path: among the installed apps first, else among the apps the
// resolver built, asked once for every stored path that is shown and not installed.
class AppFinder {
public:
    AppFinder(const QList<AppInfo>& apps, const QList<PageEntryData>& rows,
              const LayoutPersisting::AppHiddenPredicate& isAppHidden,
              const LayoutPersisting::AppInfoResolver& resolve)
        : m_apps(apps) {
        // Filled from the back, so the first app of a path wins.
        for (qsizetype i = apps.size() - 1; i >= 0; --i)
            m_firstIndex.insert(apps[i].url, i);
        if (resolve)
            resolveUnknown(rows, isAppHidden, resolve);
    }

    std::optional<AppInfo> find(const QString& path) const {
        if (const auto it = m_firstIndex.constFind(path); it != m_firstIndex.cend())
            return m_apps[*it];
        if (const auto it = m_resolved.constFind(path); it != m_resolved.cend())
            return *it;
        return std::nullopt;
    }

private:
    void resolveUnknown(const QList<PageEntryData>& rows,
                        const LayoutPersisting::AppHiddenPredicate& isAppHidden,
                        const LayoutPersisting::AppInfoResolver& resolve) {
        // The list keeps the order in which paths are asked for, since the answers are matched by
        // index; the set keeps a path that occurs in several rows from being asked for twice.
        QStringList unknown;
        QSet<QString> seen;
        const auto note = [&](const QString& path) {
            if (!m_firstIndex.contains(path) && !seen.contains(path) && !isAppHidden(path)) {
                seen.insert(path);
                unknown.append(path);
            }
        };
        for (const PageEntryData& row : rows) {
            if (row.kind == QLatin1String("folder")) {
                for (const QString& path : row.appPaths)
                    note(path);
            } else if (row.kind == QLatin1String("app") && row.appPath) {
                note(*row.appPath);
            }
        }
        if (unknown.isEmpty())
            return;
        const QList<std::optional<AppInfo>> resolved = resolve(unknown);
        // An answer shorter than the question is accepted: paths without an entry, or with an
        // empty one, stay unknown and find gives nothing for them.
        for (qsizetype i = 0; i < unknown.size() && i < resolved.size(); ++i) {
            if (resolved[i])
                m_resolved.insert(unknown[i], *resolved[i]);
        }
    }

    // A reference, and m_firstIndex holds positions in it: the list must outlive the finder and
    // stay unchanged.
    const QList<AppInfo>& m_apps;
    QHash<QString, qsizetype> m_firstIndex;
    QHash<QString, AppInfo> m_resolved;
};

// First pass: every folder row with an id not seen before defines a folder.
QList<FolderInfo> loadFolders(const QList<PageEntryData>& rows, const AppFinder& finder,
                              const LayoutPersisting::AppHiddenPredicate& isAppHidden) {
    QList<FolderInfo> folders;
    QSet<QString> seen;
    for (const PageEntryData& row : rows) {
        if (row.kind != QLatin1String("folder") || !row.folderId || seen.contains(*row.folderId))
            continue;
        seen.insert(*row.folderId);
        FolderInfo folder;
        folder.id = *row.folderId;
        // The title is used only when no name is stored; a stored empty name is kept.
        folder.name = row.folderName.value_or(localizedTitle(QStringLiteral("Untitled")));
        folder.createdAt = row.createdAt;
        for (const QString& path : row.appPaths) {
            // Hidden and unknown members are left out, yet the folder itself is kept even if no
            // member remains.
            if (isAppHidden(path))
                continue;
            if (std::optional<AppInfo> app = finder.find(path))
                folder.apps.append(std::move(*app));
        }
        folders.append(std::move(folder));
    }
    return folders;
}

// Second pass: the cell of one row, or none. A cell whose id an earlier row already gave becomes an
// empty cell, so ids stay unique.
class CellLoader {
public:
    CellLoader(const QList<FolderInfo>& folders, const AppFinder& finder,
               const LayoutPersisting::AppHiddenPredicate& isAppHidden)
        : m_finder(finder)
        , m_isAppHidden(isAppHidden) {
        for (const FolderInfo& folder : folders) {
            // Points into the caller's list, so that list must not grow or move while the loader
            // is in use.
            m_folderByID.insert(folder.id, &folder);
            for (const AppInfo& member : folder.apps)
                m_inFolder.insert(member.url);
        }
    }

    std::optional<LauncherItem> cell(const PageEntryData& row) {
        const LauncherItem hole = LauncherItem::empty(row.slotId);
        std::optional<LauncherItem> item;
        if (row.kind == QLatin1String("folder")) {
            // A folder row without an id defined no folder in the first pass, so it gives no cell
            // at all, not even an empty one.
            const FolderInfo* folder = row.folderId ? m_folderByID.value(*row.folderId) : nullptr;
            if (!folder)
                return std::nullopt;
            item = LauncherItem::folder(*folder);
        } else if (row.kind == QLatin1String("app")) {
            item = appCell(row);
        } else if (row.kind != QLatin1String("empty")) {
            return std::nullopt;
        }
        // Reached without an item by "empty" rows and by apps that cannot be shown. The hole keeps
        // their place, so the cells after it do not move up. A second row for the same folder also
        // ends here.
        if (!item || m_usedIDs.contains(item->id()))
            return hole;
        m_usedIDs.insert(item->id());
        return item;
    }

private:
    std::optional<LauncherItem> appCell(const PageEntryData& row) const {
        // An app that is a member of a loaded folder is not shown a second time on the grid.
        if (!row.appPath || m_inFolder.contains(*row.appPath) || m_isAppHidden(*row.appPath))
            return std::nullopt;
        if (std::optional<AppInfo> app = m_finder.find(*row.appPath))
            return LauncherItem::app(std::move(*app));
        return std::nullopt;
    }

    const AppFinder& m_finder;
    const LayoutPersisting::AppHiddenPredicate& m_isAppHidden;
    QHash<QString, const FolderInfo*> m_folderByID;
    QSet<QString> m_inFolder;
    QSet<QString> m_usedIDs;
};

} // namespace

std::optional<LayoutOrder> SwiftDataLayoutStore::loadFromPageEntries(const QList<AppInfo>& apps,
                                                                     const AppHiddenPredicate& isAppHidden,
                                                                     const AppInfoResolver& resolveAppInfo) {
    if (!m_modelContext)
        return std::nullopt;
    // The version is read before the rows. If another connection commits in between, the
    // remembered version is older than the rows, and the next save reads again instead of trusting
    // a version that is too new.
    const std::optional<qint64> version = m_modelContext->dataVersion();
    const std::optional<QList<PageEntryData>> rows = m_modelContext->fetchAll(ModelContext::Order::bySlot);
    if (!rows) {
        // What the file holds is now unknown, so the next save has to read it.
        m_stored.reset();
        return std::nullopt;
    }
    // Done before the check for an empty table, because "no rows" is also a known state that a
    // save can compare with.
    remember(*rows, version);
    if (rows->isEmpty())
        return std::nullopt;

    const AppFinder finder(apps, *rows, isAppHidden, resolveAppInfo);
    LayoutOrder order;
    order.folders = loadFolders(*rows, finder, isAppHidden);
    CellLoader loader(order.folders, finder, isAppHidden);
    for (const PageEntryData& row : *rows) {
        // The row's page and position are not looked at here; the order of the rows decides. A row
        // that gives no cell therefore moves the later ones up by one: of three rows with an
        // unreadable kind in the middle, the third becomes the item at index 1.
        if (std::optional<LauncherItem> item = loader.cell(row))
            order.items.append(std::move(*item));
    }
    if (!apps.isEmpty()) {
        order.apps = apps;
    } else {
        // Without a list of installed apps, the apps are gathered from the cells; the member lists
        // of folders are not walked.
        for (const LauncherItem& item : std::as_const(order.items)) {
            if (const AppInfo* app = item.appInfo())
                order.apps.append(*app);
        }
    }
    AppLog::info(QStringLiteral("layout.load: slots=%1 folders=%2 apps=%3")
                     .arg(rows->size())
                     .arg(order.folders.size())
                     .arg(order.apps.size()));
    return order;
}
