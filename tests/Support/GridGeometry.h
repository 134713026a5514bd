#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

// Where the launcher lays out a grid of `columns` x `rows` in a window `size` large, from the layout
// rules the launcher view uses (the standard fitting, names shown), for tests that point at what is on
// screen. The same places hold for a page of the paged grid and for the top of the vertical grid.
struct GridGeometry {
    QSizeF size;
    int columns;
    int rows;
    LauncherLayoutSpacing spacing;
    LauncherLayoutCells cells;
    double top = 0;

    GridGeometry(QSizeF windowSize, bool isFullscreen, int columns = 7, int rows = 5);

    // The top-left of slot `slot` on the page.
    QPointF slot(int slot) const;
    // The cell's block (icon over label) sits at the bottom of its slot, centred across it.
    double blockTop(int slot) const;
    QPoint iconCentre(int slot) const;
    QRect labelBand(int slot) const;
    // Between the icons of `slot` and the next one of its row: the grid's background.
    QPoint between(int slot) const;
    double dotRowY() const;
    QPoint dotCentre(int page, int pageCount) const;
    // One page and the gap to the next.
    double pageWidth() const { return size.width() + spacing.pageGap; }
};
