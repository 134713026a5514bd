/*
 * Works out which entries an icon's context menu offers, as a plain model computed from the items,
 * the page size and the hidden paths. The item list is first cut into pages to find the folders on
 * each one. The target's kind then selects the app or the folder model, and an app inside a folder
 * gets the app model with adjustments. Page numbers are zero-based throughout.
 */
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuBuilder.h"

#include <algorithm>

namespace {

// Divides by `itemsPerPage`, which must be at least 1; make() passes its clamped value. An id not
// in the list gives no page.
std::optional<int> pageOf(const QString& itemID, const QList<LauncherItem>& items, int itemsPerPage) {
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items[index].hasId(itemID))
            return int(index / itemsPerPage);
    }
    return std::nullopt;
}

void removeFolder(QList<FolderInfo>& folders, const QString& id) {
    folders.removeIf([&id](const FolderInfo& folder) { return folder.id == id; });
}

} // namespace

// Groups folders by the page their position falls on. With 35 items per page, a folder at index 40
// lands on page 1, and page 0 stays as an empty list if it has no folder. Pages after the last
// folder are not in the result, so readers must allow for a short list.
QList<QList<FolderInfo>> LauncherContextMenuBuilder::foldersByPage(const QList<LauncherItem>& items,
                                                                   int itemsPerPage) {
    const int perPage = std::max(itemsPerPage, 1);
    QList<QList<FolderInfo>> pages;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const FolderInfo* folder = items[index].folderInfo();
        if (!folder)
            continue;
        const qsizetype page = index / perPage;
        if (pages.size() <= page)
            pages.resize(page + 1);
        pages[page].append(*folder);
    }
    return pages;
}

LauncherContextMenuModel LauncherContextMenuBuilder::make(const LauncherContextMenuTarget& target,
                                                          const QList<LauncherItem>& items, int itemsPerPage,
                                                          const QSet<QString>& hiddenPaths, bool usesPages) {
    const int perPage = std::max(itemsPerPage, 1);
    // Rounds up, so a partly filled page counts: 71 items at 35 per page give (71 + 34) / 35 = 3
    // pages, while 70 give 2. No items give 0.
    const int pageCount = int((items.size() + perPage - 1) / perPage);
    const QList<QList<FolderInfo>> folders = foldersByPage(items, perPage);

    switch (target.kind()) {
    case LauncherContextMenuTarget::Kind::gridApp: {
        const AppInfo& app = *target.app();
        // The prefix has to match the form of the ids that the grid items compare against, or no
        // page would be marked as current.
        const auto current = pageOf(QStringLiteral("app_") + app.url, items, perPage);
        return appModel(app, current, pageCount, folders, hiddenPaths, usesPages);
    }
    case LauncherContextMenuTarget::Kind::gridFolder: {
        const FolderInfo folder = *target.folder();
        const auto current = pageOf(QStringLiteral("folder_") + folder.id, items, perPage);
        return folderModel(folder, current, pageCount, usesPages);
    }
    case LauncherContextMenuTarget::Kind::folderApp: {
        // An app inside a folder has no grid position of its own, so no page is marked as current.
        LauncherContextMenuModel model =
            appModel(*target.app(), std::nullopt, pageCount, folders, hiddenPaths, usesPages);
        const QString sourceID = target.sourceFolder()->id;
        model.showsRemoveFromFolder = true;
        // The folder the app is already in is no destination. It is taken out of both lists, as
        // only one is filled depending on `usesPages`; a page entry stays even if its folder list
        // becomes empty.
        for (LauncherContextMenuPage& page : model.movePages)
            removeFolder(page.folders, sourceID);
        removeFolder(model.moveFolders, sourceID);
        return model;
    }
    }
    return {};
}

LauncherContextMenuModel LauncherContextMenuBuilder::appModel(const AppInfo& app,
                                                              std::optional<int> currentPage, int pageCount,
                                                              const QList<QList<FolderInfo>>& foldersByPage,
                                                              const QSet<QString>& hiddenPaths,
                                                              bool usesPages) {
    LauncherContextMenuModel model;
    model.showsOpen = true;
    model.showsShowInFinder = true;
    model.showsHide = true;
    model.isHidden = hiddenPaths.contains(app.url);
    model.showsRename = true;
    model.usesPageDestinations = usesPages;
    const int visited = std::max(1, pageCount);
    for (int page = 0; page < visited; ++page) {
        // value() yields an empty list for pages beyond the last one with a folder, where indexing
        // would go out of range.
        const QList<FolderInfo> folders = foldersByPage.value(page);
        if (!usesPages) {
            // Without pages, the folders of all pages are joined into one flat list in grid order.
            // With pages, a lone page is listed only if it holds a folder, since moving within it
            // would otherwise offer no destination.
            model.moveFolders += folders;
        } else if (pageCount > 1 || !folders.isEmpty()) {
            model.movePages.append({page, folders, currentPage == page});
        }
    }
    return model;
}

LauncherContextMenuModel LauncherContextMenuBuilder::folderModel(const FolderInfo&,
                                                                 std::optional<int> currentPage,
                                                                 int pageCount, bool usesPages) {
    LauncherContextMenuModel model;
    model.showsOpen = true;
    model.showsRename = true;
    model.showsDissolve = true;
    model.usesPageDestinations = usesPages;
    // A folder can only move to another page, so a single page offers no destinations. The folder
    // lists stay empty because folders are not offered as targets for a folder.
    if (usesPages && pageCount >= 2) {
        for (int page = 0; page < pageCount; ++page) {
            // With three pages and the folder on page 1, pages 0 and 2 are offered. If the current
            // page is unknown the comparison holds for every page, and all are listed.
            if (page != currentPage)
                model.movePages.append({page, {}, false});
        }
    }
    return model;
}
