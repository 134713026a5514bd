#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragCapabilities.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The grid a drag controller drags on: the only way the engine reads or changes a model. Main
// thread only. Writing `items` changes what the grid shows but is not a save; only `persistOrder()`
// saves. A grid without folders answers no folders and false from `canCreateFolder()`, and its
// folder edits do nothing (the defaults below). A grid that is not paged reports page 0.
class LauncherDragGrid {
public:
    virtual ~LauncherDragGrid() = default;

    // The flat top-level item list, page after page.
    virtual QList<LauncherItem> items() const = 0;
    virtual void setItems(const QList<LauncherItem>& items) = 0;
    virtual QList<FolderInfo> folders() const { return {}; }
    virtual int currentPage() const { return 0; }
    virtual bool isSearching() const { return false; }
    virtual bool isSettingsPresented() const { return false; }
    virtual LauncherDragCapabilities capabilities() const = 0;
    virtual std::optional<FolderInfo> folder(const QString& id) const;

    // Called right after every write of `items` by the engine and at the end of a cancel.
    virtual void refreshAfterMutation() = 0;
    // Saves whatever `items` now holds; called at a drop that changed the layout.
    virtual void persistOrder() = 0;
    // Tidies the top-level list; called at a top-level drop before `persistOrder()`.
    virtual void compactLayout() {}

    virtual bool canCreateFolder() const { return false; }
    // Exactly two apps: the dragged one first, the target second.
    virtual void createFolder(const QList<AppInfo>&) {}
    virtual void addAppToFolder(const AppInfo&, const QString& /*folderID*/) {}
    virtual void removeAppFromFolder(const AppInfo&, const QString& /*folderID*/) {}
    virtual void reorderApps(const QList<AppInfo>& /*inFolder*/, const QString& /*folderID*/) {}
    // Puts a member list back unchanged; only to undo a cancelled drag.
    virtual void replaceFolderApps(const QList<AppInfo>&, const QString& /*folderID*/) {}

    // At every pointer sample, with the pointer's window location: a scrolling grid scrolls itself
    // under the pointer and then asks the controller to `refreshHover()`.
    virtual void dragAutoScroll(QPointF) {}

    // What a cancel puts back beyond the items and member lists, for a grid whose folder edits can
    // remove or prune folders and move apps: the app list, the whole folder list, and a count of the
    // stores of the layout (a cancel after a store during the drag stores the restored layout).
    virtual QList<AppInfo> apps() const { return {}; }
    virtual void restoreFoldersAndApps(const QList<FolderInfo>&, const QList<AppInfo>&) {}
    virtual int layoutStoreCount() const { return 0; }
};

inline std::optional<FolderInfo> LauncherDragGrid::folder(const QString& id) const {
    for (const FolderInfo& candidate : folders()) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}
