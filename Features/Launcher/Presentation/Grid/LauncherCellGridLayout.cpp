/*
 * Computes a page block's size and each slot's corner from the column count, cell size and
 * spacings.
 */
#include "Features/Launcher/Presentation/Grid/LauncherCellGridLayout.h"

#include <algorithm>

QSizeF LauncherCellGridLayout::sizeThatFits(int count) const {
    const double width = std::max(0.0, contentWidth);
    if (count <= 0)
        return {width, 0};
    const int c = std::max(1, columns);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, with 2 gaps.
    const int rows = (count + c - 1) / c;
    return {width, std::max(0.0, (rows - 1) * rowSpacing + rows * cellHeight)};
}

QPointF LauncherCellGridLayout::position(int slot, int columns, double cellWidth, double cellHeight,
                                         double columnSpacing, double rowSpacing) {
    const int c = std::max(1, columns);
    // Slot 7 of 3 columns sits in column 1, row 2.
    return {(slot % c) * (cellWidth + columnSpacing), (slot / c) * (cellHeight + rowSpacing)};
}
