/*
 * Builds a folder value from the given apps and returns it with an updated grid and app list,
 * working on its own copies so the caller's lists stay as they were. Members are taken out of the
 * list and cleared from the grid first, and only then is the folder's cell chosen, so a cell just
 * vacated can receive it.
 */
#include "Features/Folder/Application/CreateFolder.h"

#include <QSet>
#include <QUuid>

namespace {

std::optional<qsizetype> firstEmptyCell(const QList<LauncherItem>& items) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).isEmpty())
            return i;
    return std::nullopt;
}

} // namespace

CreateFolder::Result CreateFolder::execute(const QList<AppInfo>& apps, const QString& name,
                                           std::optional<int> insertIndex, QList<LauncherItem> items,
                                           QList<AppInfo> allApps) {
    FolderInfo folder{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name, apps,
                      QDateTime::currentDateTimeUtc()};
    const QSet<AppInfo> members(apps.begin(), apps.end());
    allApps.removeIf([&members](const AppInfo& app) { return members.contains(app); });

    std::optional<qsizetype> firstMemberCell;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const AppInfo* app = items.at(i).appInfo();
        if (app && members.contains(*app)) {
            if (!firstMemberCell)
                firstMemberCell = i;
            items[i] = LauncherItem::emptyWithNewToken();
        }
    }

    // A negative index names no cell and is taken as no index.
    std::optional<qsizetype> target =
        insertIndex && *insertIndex >= 0 ? std::optional<qsizetype>(*insertIndex) : firstMemberCell;
    if (!target)
        target = firstEmptyCell(items);
    const LauncherItem cell = LauncherItem::folder(folder);
    // An index past the end appends: with 5 cells, index 9 puts the folder in cell 5 and adds no
    // filler cells in between.
    if (!target || *target >= items.size())
        items.append(cell);
    else
        items[*target] = cell;
    return {std::move(folder), std::move(items), std::move(allApps)};
}
