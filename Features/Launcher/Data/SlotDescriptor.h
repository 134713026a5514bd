#pragma once

#include "Features/Launcher/Data/PageEntryData.h"

#include <QString>
#include <QStringList>

#include <optional>

// The content of one layout row, everything but its slot id and dates: what a save compares to
// decide whether a stored row must change.
struct SlotDescriptor {
    int pageIndex = 0;
    int position = 0;
    QString kind;
    std::optional<QString> appPath;
    std::optional<QString> folderId;
    std::optional<QString> folderName;
    QStringList appPaths;

    SlotDescriptor() = default;
    explicit SlotDescriptor(const PageEntryData& row);

    // Sets the seven content fields of `row`.
    void applyTo(PageEntryData& row) const;

    bool operator==(const SlotDescriptor&) const = default;
};
