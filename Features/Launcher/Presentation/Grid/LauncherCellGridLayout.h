#pragma once

#include <QPointF>
#include <QSizeF>

// Row-major placement of a page's cells from the top-left; a short last row stays at the left, and
// centring the block is the caller's.
struct LauncherCellGridLayout {
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;
    double contentWidth = 0;

    // The block of `count` cells; 0 or fewer columns count as one.
    QSizeF sizeThatFits(int count) const;
    // Top-left corner of slot `slot` relative to the grid's origin.
    QPointF position(int slot) const {
        return position(slot, columns, cellWidth, cellHeight, columnSpacing, rowSpacing);
    }
    static QPointF position(int slot, int columns, double cellWidth, double cellHeight, double columnSpacing,
                            double rowSpacing);
};
