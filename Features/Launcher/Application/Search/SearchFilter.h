#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/Search/SearchableName.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The search keys of every app and folder name, and the ranking of the grid's items against a
// query. Used on one thread at a time (the search queue).
class SearchFilter {
public:
    // True when the app at the path is hidden and must not be found.
    using HiddenCheck = std::function<bool(const QString&)>;

    // Replaces both indexes. Apps are keyed by bundle path, folder members only where the path has
    // no entry of its own; folders by id.
    void buildIndex(const QList<AppInfo>& apps, const QList<FolderInfo>& folders);

    // An empty query (after trimming) gives `items` unchanged. Otherwise the matching apps and
    // folders, and the matching members of folders placed at their folder's position, best score
    // first, then by position; empty cells never appear.
    QList<LauncherItem> filter(const QList<LauncherItem>& items, const QString& searchText,
                               const HiddenCheck& hiddenCheck) const;

    const QHash<QString, SearchableName>& appNameIndex() const { return m_appNameIndex; }
    const QHash<QString, SearchableName>& folderNameIndex() const { return m_folderNameIndex; }

private:
    QHash<QString, SearchableName> m_appNameIndex;
    QHash<QString, SearchableName> m_folderNameIndex;
};
