#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One stored grid cell: a row of the layout store, keyed by its slot (page and position).
struct PageEntryData {
    QString slotId;
    int pageIndex = 0;
    int position = 0;
    // "app", "folder" or "empty"; other texts may be found in a store written by hand.
    QString kind;
    std::optional<QString> appPath;
    std::optional<QString> folderId;
    std::optional<QString> folderName;
    // The member bundle paths of a folder, in folder order.
    QStringList appPaths;
    QDateTime createdAt;
    QDateTime updatedAt;

    // "page-" + page + "-pos-" + position, both in decimal.
    static QString makeSlotId(int page, int position);

    bool operator==(const PageEntryData&) const = default;
};
