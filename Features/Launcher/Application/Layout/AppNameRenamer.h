#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

#include <optional>

// Gives an app a name of the user's own in every list that holds a copy of it (matched by path).
// The renamed copy drops its bundle identifier.
struct AppNameRenamer {
    struct Result {
        AppInfo app;
        QList<AppInfo> apps;
        QList<FolderInfo> folders;
        QList<LauncherItem> items;
    };

    // None when the trimmed name is empty or the app's current name.
    static std::optional<Result> execute(const AppInfo& app, const QString& newName, QList<AppInfo> apps,
                                         QList<FolderInfo> folders, QList<LauncherItem> items);
};
