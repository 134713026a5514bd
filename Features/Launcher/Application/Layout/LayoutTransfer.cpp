/*
 * Turns grid cells into document cells and back. document() maps the cells one to one, while
 * apply() first builds an AppIndex over the installed apps and then walks the document in order: a
 * cell either claims apps through the index and becomes an app or a folder, or ends as an empty
 * cell. Top-level cells and folder cells share the index's record of placed apps, so the first
 * mention of an app keeps it. The list of remaining apps can be worked out only after the walk,
 * from the folders it built.
 */
#include "Features/Launcher/Application/Layout/LayoutTransfer.h"

#include "Features/Launcher/Application/Layout/LayoutItemKind.h"
#include "Features/Launcher/Public/LocalizedTitle.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace LayoutTransfer {

namespace {

using Page = LayoutDocument::Page;

const QString emptyKind = QStringLiteral("empty");

Page appPage(const AppInfo& app) {
    Page page;
    page.kind = LayoutItemKind::app;
    page.name = app.name;
    page.path = app.url;
    return page;
}

Page folderPage(const FolderInfo& folder) {
    QStringList names;
    QStringList paths;
    for (const AppInfo& app : folder.apps) {
        names.append(app.name);
        paths.append(app.url);
    }
    // Names and paths run in parallel, which resolveFolderApps relies on when it falls back from a
    // path to the name at the same index. apply does not read a folder's own path; it goes by the
    // name and the members.
    return Page{.kind = LayoutItemKind::folder,
                .name = folder.name,
                .path = QStringLiteral("folder: ") + folder.name,
                .folderApps = names,
                .folderAppPaths = paths,
                .folderPinnedAppPaths = QStringList()};
}

// Neither kind predicate accepts this kind, so apply reads the cell back as an empty one.
Page emptyPage() {
    Page page;
    page.kind = emptyKind;
    page.path = emptyKind;
    return page;
}

// The installed apps, found by bundle path or by lower-cased display name; the first app of a path or
// name counts. Remembers which apps the document placed already.
class AppIndex {
public:
    // The app list goes in before the folder members, so between two apps of the same name the one
    // in the list wins a lookup by name.
    AppIndex(const QList<AppInfo>& apps, const QList<FolderInfo>& folders) {
        for (const AppInfo& app : apps)
            add(app);
        for (const FolderInfo& folder : folders) {
            for (const AppInfo& app : folder.apps)
                add(app);
        }
    }

    const AppInfo* byPath(const QString& path) const { return find(m_byPath, path); }
    const AppInfo* byName(const QString& name) const { return find(m_byName, name.toLower()); }
    // The name counts only when the path finds nothing. An app found by path but already placed is
    // still the answer, and no namesake takes its place.
    const AppInfo* byPathOrName(const QString& path, const QString& name) const {
        const AppInfo* app = byPath(path);
        return app ? app : byName(name);
    }

    bool isPlaced(const AppInfo& app) const { return m_placed.contains(app.url); }
    void place(const AppInfo& app) { m_placed.insert(app.url); }

    // The installed apps, in index order, that are not placed into a folder.
    QList<AppInfo> appsOutside(const QList<FolderInfo>& folders) const {
        QSet<QString> inFolders;
        for (const FolderInfo& folder : folders) {
            for (const AppInfo& app : folder.apps)
                inFolders.insert(app.url);
        }
        QList<AppInfo> outside;
        for (const AppInfo& app : m_installed) {
            if (!inFolders.contains(app.url))
                outside.append(app);
        }
        return outside;
    }

private:
    void add(const AppInfo& app) {
        if (m_byPath.contains(app.url))
            return;
        m_installed.append(app);
        const qsizetype index = m_installed.size() - 1;
        m_byPath.insert(app.url, index);
        const QString name = app.name.toLower();
        // A later app with a taken name stays in the list but can be found by path only.
        if (!m_byName.contains(name))
            m_byName.insert(name, index);
    }

    const AppInfo* find(const QHash<QString, qsizetype>& index, const QString& key) const {
        const auto found = index.constFind(key);
        return found == index.constEnd() ? nullptr : &m_installed[*found];
    }

    QList<AppInfo> m_installed;
    // Both maps hold positions, not pointers, because m_installed may reallocate while it grows.
    // It grows only in the constructor, so the pointers find hands out stay valid for the index's
    // lifetime.
    QHash<QString, qsizetype> m_byPath;
    QHash<QString, qsizetype> m_byName;
    QSet<QString> m_placed;
};

// A folder cell's members in document order: by member path (falling back to the member name at the
// same index), or by member names alone when the paths found nothing. Apps placed earlier in the
// document are skipped.
QList<AppInfo> resolveFolderApps(const Page& page, AppIndex& index) {
    QList<AppInfo> members;
    const auto take = [&](const AppInfo* app) {
        if (app && !index.isPlaced(*app)) {
            index.place(*app);
            members.append(*app);
        }
    };
    const QStringList paths = page.folderAppPaths.value_or(QStringList());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const AppInfo* app = index.byPath(paths[i]);
        // With paths ["/a", "/x"] and names ["A", "B"], where "/x" is not installed, the second
        // member is looked up as "B". A path without a name beside it passes null on, which take
        // ignores.
        take(app || i >= page.folderApps.size() ? app : index.byName(page.folderApps[i]));
    }
    // Also reached when the paths led only to apps placed earlier; take still refuses those when a
    // name finds them.
    if (members.isEmpty()) {
        for (const QString& name : page.folderApps)
            take(index.byName(name));
    }
    return members;
}

QSet<QString> memberPaths(const QList<AppInfo>& apps) {
    QSet<QString> paths;
    for (const AppInfo& app : apps)
        paths.insert(app.url);
    return paths;
}

// Takes the first reusable folder with this name and these members out of `reusable`.
std::optional<FolderInfo> takeReusable(QList<FolderInfo>& reusable, const QString& name,
                                       const QList<AppInfo>& members) {
    // Compared as sets, so a different member order still matches. The match leaves the list,
    // which keeps two identical folder cells from getting the same id.
    const QSet<QString> paths = memberPaths(members);
    for (qsizetype i = 0; i < reusable.size(); ++i) {
        if (reusable[i].name == name && memberPaths(reusable[i].apps) == paths)
            return reusable.takeAt(i);
    }
    return std::nullopt;
}

QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

LayoutDocument document(const QList<LauncherItem>& items, int itemsPerPage, bool fullscreenMode,
                        const QDateTime& now) {
    // Keeps the divisions below from dividing by zero.
    const int perPage = std::max(1, itemsPerPage);
    QList<Page> pages;
    pages.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LauncherItem& item = items[i];
        Page page = item.appInfo()      ? appPage(*item.appInfo())
                    : item.folderInfo() ? folderPage(*item.folderInfo())
                                        : emptyPage();
        // With 35 cells to a page, cell 40 gets page 1, position 5.
        page.pageIndex = int(i / perPage);
        page.position = int(i % perPage);
        pages.append(std::move(page));
    }
    // The page total rounds up: 50 cells at 35 to a page give (50 + 34) / 35 = 2, and an empty
    // grid gives 0.
    const int count = int(items.size());
    return LayoutDocument{
        .schema = LayoutDocument::currentSchema,
        .version = LayoutDocument::currentVersion,
        .exportedAt = now.toUTC().toString(Qt::ISODate),
        .itemsPerPage = perPage,
        .totalPages = (count + perPage - 1) / perPage,
        .totalItems = count,
        .fullscreenMode = fullscreenMode,
        .pages = pages,
    };
}

Result apply(const LayoutDocument& document, const QList<AppInfo>& apps,
             const QList<FolderInfo>& existingFolders, const QDateTime& now) {
    AppIndex index(apps, existingFolders);
    QList<FolderInfo> reusable = existingFolders;
    Result result;
    result.items.reserve(document.pages.size());

    for (const Page& page : document.pages) {
        if (LayoutItemKind::isApp(page.kind)) {
            const AppInfo* app = index.byPathOrName(page.path, page.name);
            if (!app) {
                // Only an app cell that finds nothing counts as missing. A repeated app, or a
                // folder left without members, turns into an empty cell uncounted.
                ++result.summary.missing;
            } else if (!index.isPlaced(*app)) {
                index.place(*app);
                result.items.append(LauncherItem::app(*app));
                ++result.summary.apps;
                continue;
            }
        } else if (LayoutItemKind::isFolder(page.kind)) {
            QList<AppInfo> members = resolveFolderApps(page, index);
            if (!members.isEmpty()) {
                const std::optional<FolderInfo> reused = takeReusable(reusable, page.name, members);
                // A reused folder lends only its id and creation date; the members and their order
                // come from the document. The reuse lookup must come first, as it reads the
                // members that are moved away here.
                FolderInfo folder{
                    .id = reused ? reused->id : newIdentifier(),
                    .name = page.name.isEmpty() ? localizedTitle(QStringLiteral("Untitled")) : page.name,
                    .apps = std::move(members),
                    .createdAt = reused ? reused->createdAt : now,
                };
                result.folders.append(folder);
                result.items.append(LauncherItem::folder(std::move(folder)));
                ++result.summary.folders;
                continue;
            }
        }
        // Keeps one result per document cell, so the cells after an unresolved one do not shift.
        result.items.append(LauncherItem::emptyWithNewToken());
    }
    // Filtered by folder membership, not by placement: apps the document never mentions stay in
    // the list, and so do those placed at the top level.
    result.apps = index.appsOutside(result.folders);
    return result;
}

} // namespace LayoutTransfer
