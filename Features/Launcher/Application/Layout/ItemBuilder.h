#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QSet>

#include <optional>

// Builds the grid from the installed apps, the folders and the previous grid, keeping the user's
// arrangement: a cell whose app is gone becomes an empty cell in place, and new apps fill empty
// cells (the preferred page's first) before anything is appended. Holes made here carry a new UUID.
class ItemBuilder {
public:
    explicit ItemBuilder(int itemsPerPage)
        : itemsPerPage(itemsPerPage) {}

    int itemsPerPage;

    // The free apps, then every folder, completed to whole pages (one empty page at least).
    QList<LauncherItem> rebuildFromScannedApps(const QList<AppInfo>& apps, const QList<FolderInfo>& folders,
                                               const QSet<QString>& hiddenPaths) const;
    // A stored grid brought up to date: a folder cell without its folder becomes an empty cell.
    QList<LauncherItem> rebuildWithPersistedData(const QList<LauncherItem>& currentItems,
                                                 const QList<AppInfo>& apps, const QList<FolderInfo>& folders,
                                                 const QSet<QString>& hiddenPaths, int preferredPage) const;
    // The current grid brought up to date: a folder cell without its folder is dropped.
    QList<LauncherItem> rebuildItems(const QList<LauncherItem>& currentItems, const QList<AppInfo>& apps,
                                     const QList<FolderInfo>& folders, const QSet<QString>& hiddenPaths,
                                     std::optional<int> preferredPage) const;
    // Puts the apps into the preferred page's empty cells, then the earliest ones, then on a new page.
    QList<LauncherItem> placeNewFreeApps(const QList<AppInfo>& apps, QList<LauncherItem> items,
                                         std::optional<int> preferredPage) const;

private:
    enum class MissingFolder { drop, leaveHole };
    QList<LauncherItem> merge(const QList<LauncherItem>& currentItems, const QList<AppInfo>& apps,
                              const QList<FolderInfo>& folders, const QSet<QString>& hiddenPaths,
                              std::optional<int> preferredPage, MissingFolder missingFolder) const;
    void completeLastPage(QList<LauncherItem>& items) const;
};
