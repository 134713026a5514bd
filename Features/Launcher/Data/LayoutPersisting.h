#pragma once

#include "Features/Launcher/Data/LayoutOrder.h"

#include <QString>

#include <functional>
#include <optional>

// The layout store: loads the stored grid, saves the current one, deletes everything. Called on the
// main thread only; every call is synchronous, and failures are logged, never reported.
class LayoutPersisting {
public:
    // True for the bundle path of an app the user has hidden.
    using AppHiddenPredicate = std::function<bool(const QString& bundlePath)>;
    // Builds an app (name, icon, identifier) for a stored bundle path that is not among the installed
    // apps given; none when the app is gone and its cell should be emptied.
    using AppInfoResolver = std::function<std::optional<AppInfo>(const QString& bundlePath)>;

    virtual ~LayoutPersisting() = default;

    // The stored layout, with `apps` the installed apps known to the caller (may be empty); absent
    // when nothing is stored or the store cannot be read.
    virtual std::optional<LayoutOrder> loadOrder(const QList<AppInfo>& apps,
                                                 const AppHiddenPredicate& isAppHidden,
                                                 const AppInfoResolver& resolveAppInfo) = 0;
    // Stores `items` (the flat grid in cell order), cut into pages of `itemsPerPage` cells, with the
    // names and members of `folders`. An empty grid is never stored.
    virtual void saveOrder(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                           int itemsPerPage) = 0;
    virtual void clearAll() = 0;
};
