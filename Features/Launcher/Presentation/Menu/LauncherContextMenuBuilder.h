#pragma once

#include "Features/Launcher/Presentation/Menu/LauncherContextMenuModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuTarget.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Turns a target and the whole grid into the menu's model. Pure: the same input gives the same
// model.
class LauncherContextMenuBuilder {
public:
    // `items` is the whole top-level grid in page order; `hiddenPaths` holds bundle paths.
    static LauncherContextMenuModel make(const LauncherContextMenuTarget& target,
                                         const QList<LauncherItem>& items, int itemsPerPage,
                                         const QSet<QString>& hiddenPaths, bool usesPages);

    // The folder cells of each page, in grid order, keyed by page index.
    static QList<QList<FolderInfo>> foldersByPage(const QList<LauncherItem>& items, int itemsPerPage);

private:
    static LauncherContextMenuModel appModel(const AppInfo& app, std::optional<int> currentPage,
                                             int pageCount, const QList<QList<FolderInfo>>& foldersByPage,
                                             const QSet<QString>& hiddenPaths, bool usesPages);
    static LauncherContextMenuModel folderModel(const FolderInfo& folder, std::optional<int> currentPage,
                                                int pageCount, bool usesPages);
};
