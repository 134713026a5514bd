#pragma once

#include "Features/Folder/Public/FolderInfo.h"

#include <QList>

// One page a target can be moved to, with the folders on it that may take the target.
struct LauncherContextMenuPage {
    int pageIndex = 0;
    QList<FolderInfo> folders;
    // The target itself lies on this page.
    bool isCurrentPage = false;

    friend bool operator==(const LauncherContextMenuPage&, const LauncherContextMenuPage&) = default;
};

// Which entries a context menu shows and where its "Move to" entries lead.
struct LauncherContextMenuModel {
    bool showsOpen = false;
    bool showsShowInFinder = false;
    bool showsRemoveFromFolder = false;
    bool showsHide = false;
    // The app is hidden: the entry reads "Unhide".
    bool isHidden = false;
    bool showsRename = false;
    bool showsDissolve = false;
    // Destinations are pages (paged grid) rather than one flat list of folders (scrolling grid).
    bool usesPageDestinations = false;
    QList<LauncherContextMenuPage> movePages;
    QList<FolderInfo> moveFolders;

    friend bool operator==(const LauncherContextMenuModel&, const LauncherContextMenuModel&) = default;
};
