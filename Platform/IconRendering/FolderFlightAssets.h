#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"
#include "Platform/DesignSystem/SurfaceItem.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The bitmaps the folder open and close flight puts on its layers, collected from the icon and
// label caches without drawing anything. Main thread only.
struct FolderFlightAssets {
    struct Item {
        QString id; // the app's path
        std::optional<QImage> expanded;
        std::optional<QImage> label;
    };
    QList<Item> items;

    static FolderFlightAssets empty() { return {}; }

    // For each folder item: the icon cached at the expanded grid's icon size and, when labels show
    // and the name is not empty, the label cached for the folder grid's label box. What is not cached
    // stays absent.
    static FolderFlightAssets make(const QList<SurfaceItem>& items, double targetIcon,
                                   const FolderGridLayout::CellSpec& cell, double scale);
};
