#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Application/Layout/LayoutDocument.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Features/Launcher/Public/LayoutImportSummary.h"

#include <QDateTime>
#include <QList>

// Converts between the live grid and a layout export document.
namespace LayoutTransfer {

// What applying a document gives: one cell per document cell in document order, the folders of the
// folder cells in cell order, the app list without the apps now inside folders, and the counts.
struct Result {
    QList<LauncherItem> items;
    QList<FolderInfo> folders;
    QList<AppInfo> apps;
    LayoutImportSummary summary;
};

// The document of the whole top-level grid (empty cells included), cut into pages of
// max(1, itemsPerPage) cells.
LayoutDocument document(const QList<LauncherItem>& items, int itemsPerPage, bool fullscreenMode,
                        const QDateTime& now = QDateTime::currentDateTimeUtc());

// Finds the document's apps among the installed ones: the launcher's app list and the members of the
// current folders (an app inside a folder is not in the app list). Apps are found by bundle path,
// else by display name ignoring case; an app is placed once, at its first mention. Folders whose name
// and members match a current folder keep that folder's id and creation date.
Result apply(const LayoutDocument& document, const QList<AppInfo>& apps,
             const QList<FolderInfo>& existingFolders,
             const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace LayoutTransfer
