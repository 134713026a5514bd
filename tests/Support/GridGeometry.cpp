/*
 * Works out window positions of grid cells, their icons and labels, and the page dots. The
 * constructor fixes the spacing and cell sizes once; slot() turns an index into a corner,
 * blockTop() builds on that, and the icon and label places build on both. The dots depend only on
 * the window size and the spacing.
 */
#include "Support/GridGeometry.h"

#include "Features/Launcher/Domain/LauncherCellLayout.h"

GridGeometry::GridGeometry(QSizeF windowSize, bool isFullscreen, int columns, int rows)
    : size(windowSize)
    , columns(columns)
    , rows(rows)
    , spacing(LauncherLayout::spacing(windowSize, isFullscreen)) {
    const double gridHeight = size.height() - spacing.gridTopInset() - spacing.bottomPadding;
    cells =
        LauncherLayout::cells(QSizeF(size.width(), gridHeight), columns, rows, isFullscreen, spacing.scale);
    // Rows that don't fill the height left between top inset and bottom padding are shifted down
    // by the centering offset.
    top = spacing.gridTopInset() + LauncherLayout::centeringOffset(gridHeight, rows, cells);
}

QPointF GridGeometry::slot(int slot) const {
    const double originX = (size.width() - cells.contentWidth) * 0.5;
    // Slots count from 0 along each row: with 7 columns, slot 9 is column 2 of row 1.
    return {originX + (slot % columns) * (cells.cellWidth + cells.columnSpacing),
            top + (slot / columns) * (cells.cellHeight + cells.rowSpacing)};
}

double GridGeometry::blockTop(int slot) const {
    const double block =
        LauncherCellLayout::blockHeight(cells.iconSize, cells.iconLabelGap, cells.labelHeight, true);
    return this->slot(slot).y() + cells.cellHeight - block - cells.contentPadding;
}

QPoint GridGeometry::iconCentre(int slot) const {
    return QPointF(this->slot(slot).x() + cells.cellWidth * 0.5, blockTop(slot) + cells.iconSize * 0.5)
        .toPoint();
}

QRect GridGeometry::labelBand(int slot) const {
    const double y = blockTop(slot) + cells.iconSize + cells.iconLabelGap;
    // toAlignedRect() grows outwards to whole pixels, so no part of the band is cut off.
    return QRectF(this->slot(slot).x(), y, cells.cellWidth, cells.labelHeight).toAlignedRect();
}

QPoint GridGeometry::between(int slot) const {
    // The slot must not be the last of its row, as slot + 1 would then be the first cell of the
    // next row.
    return (iconCentre(slot) + iconCentre(slot + 1)) / 2;
}

double GridGeometry::dotRowY() const {
    // Each dot is centred in a square of 1.5 times its size standing on the bottom padding.
    return size.height() - spacing.pageDotsBottomPadding - spacing.pageDotSize * 0.75;
}

QPoint GridGeometry::dotCentre(int page, int pageCount) const {
    const double pitch = spacing.pageDotSize * 1.5 + spacing.pageDotGap;
    // The row of dots is centred on the window: with 3 pages they sit at -1, 0 and 1 pitch from
    // the middle.
    return QPointF(size.width() * 0.5 + (page - (pageCount - 1) * 0.5) * pitch, dotRowY()).toPoint();
}
