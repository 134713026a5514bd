/*
 * Renames an app by building one new AppInfo and writing it over each copy with the same path: in
 * the app list, in the folders, and in the grid cells, which carry copies of their own. The lists
 * are taken by value, so the caller's data stays unchanged until it adopts the result.
 */
#include "Features/Launcher/Application/Layout/AppNameRenamer.h"

namespace {

void replaceIn(QList<AppInfo>& list, const AppInfo& renamed) {
    for (AppInfo& entry : list)
        if (entry.url == renamed.url)
            entry = renamed;
}

bool holds(const QList<AppInfo>& list, const QString& path) {
    return std::any_of(list.begin(), list.end(), [&path](const AppInfo& app) { return app.url == path; });
}

} // namespace

std::optional<AppNameRenamer::Result> AppNameRenamer::execute(const AppInfo& app, const QString& newName,
                                                              QList<AppInfo> apps, QList<FolderInfo> folders,
                                                              QList<LauncherItem> items) {
    const QString name = newName.trimmed();
    // Comparing composed forms makes "é" typed as one character or as "e" plus an accent the same
    // name. A change of case still counts as a rename.
    if (name.isEmpty() ||
        name.normalized(QString::NormalizationForm_C) == app.name.normalized(QString::NormalizationForm_C))
        return std::nullopt;
    const AppInfo renamed{name, app.icon, app.url, std::nullopt};
    replaceIn(apps, renamed);
    for (FolderInfo& folder : folders)
        replaceIn(folder.apps, renamed);
    for (LauncherItem& cell : items) {
        const AppInfo* cellApp = cell.appInfo();
        const FolderInfo* folder = cell.folderInfo();
        if (cellApp && cellApp->url == renamed.url) {
            cell = LauncherItem::app(renamed);
        } else if (folder && holds(folder->apps, renamed.url)) {
            // The cell gives only const access to its folder, so a copy is edited and the cell
            // rebuilt from it.
            FolderInfo updated = *folder;
            replaceIn(updated.apps, renamed);
            cell = LauncherItem::folder(std::move(updated));
        }
    }
    return Result{renamed, std::move(apps), std::move(folders), std::move(items)};
}
