#pragma once

#include "Features/Launcher/Data/LayoutOrder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The layout store: loads the stored grid, saves the current one, deletes everything. Called on the
// main thread only; every call is synchronous, and failures are logged, never reported.
class LayoutPersisting {
public:
    // True for the bundle path of an app the user has hidden.
    using AppHiddenPredicate = std::function<bool(const QString& bundlePath)>;
    // Builds the apps (name, icon, identifier) for stored bundle paths that are not among the
    // installed apps given, one answer per path in their order; none for an app that is gone, whose
    // cell is then emptied. Asked once per load, with every such path, so the bundles can be read
    // side by side.
    using AppInfoResolver = std::function<QList<std::optional<AppInfo>>(const QStringList& bundlePaths)>;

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
