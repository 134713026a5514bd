/*
 * Replaces a folder's cell by its members, removes the folder, and makes sure the app list holds
 * each member once. It works on its own copies of the three lists and returns them together.
 */
#include "Features/Launcher/Application/Layout/DissolveFolder.h"

#include "Features/Launcher/Application/Layout/PageLayout.h"
#include "Features/Launcher/Public/AppNameOrder.h"

#include <QSet>

DissolveFolder::Result DissolveFolder::execute(const FolderInfo& folder, QList<LauncherItem> items,
                                               QList<AppInfo> apps, QList<FolderInfo> folders,
                                               int itemsPerPage) {
    const auto stored = std::find_if(folders.begin(), folders.end(),
                                     [&folder](const FolderInfo& f) { return f.id == folder.id; });
    const auto cell = std::find_if(items.begin(), items.end(), [&folder](const LauncherItem& item) {
        const FolderInfo* f = item.folderInfo();
        return f && f->id == folder.id;
    });
    // An unknown folder, one without a cell, or a page size below 1 returns all lists unchanged.
    if (itemsPerPage < 1 || stored == folders.end() || cell == items.end())
        return {std::move(items), std::move(folders), std::move(apps)};

    // Copied first, because the erase invalidates `stored`.
    const QList<AppInfo> members = stored->apps;
    folders.erase(stored);
    const qsizetype index = cell - items.begin();
    if (members.isEmpty()) {
        // An empty cell keeps the following cells where they are.
        items[index] = LauncherItem::emptyWithNewToken(QStringLiteral("dissolved-"));
    } else {
        items[index] = LauncherItem::app(members.first());
        const PageLayout layout(itemsPerPage);
        // With the folder at 3 and members A, B and C, A takes 3, B goes in at 4 and C at 5.
        for (qsizetype k = 1; k < members.size(); ++k)
            items = layout.cascadeInsert(std::move(items), LauncherItem::app(members.at(k)), int(index + k));
    }

    QSet<QString> listed;
    for (const AppInfo& app : apps)
        listed.insert(app.url);
    for (const AppInfo& member : members)
        if (!listed.contains(member.url)) {
            // Recorded at once, so a member that occurs twice is added once.
            listed.insert(member.url);
            apps.append(member);
        }
    AppNameOrder::sort(apps);
    return {std::move(items), std::move(folders), std::move(apps)};
}
