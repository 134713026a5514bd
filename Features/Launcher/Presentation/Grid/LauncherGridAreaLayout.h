#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QSizeF>

// What the launcher view lays out for the grid of either navigation mode: the grid area's size, its
// spacing and cells, the insets and the vertical centring, the columns and (for the paged grid) the
// items on a page.
struct LauncherGridAreaLayout {
    QSizeF geometrySize;
    LauncherLayoutSpacing spacing;
    LauncherLayoutCells cells;
    double topInset = 0;
    double bottomInset = 0;
    double centeringOffset = 0;
    int columns = 1;
    int itemsPerPage = 1;

    friend bool operator==(const LauncherGridAreaLayout&, const LauncherGridAreaLayout&) = default;
};
