/*
 * Pure arithmetic that sizes an open folder's panel and locates icons in it. The metrics step
 * picks rows, side padding and a shrink factor, and slotCenter takes that result, so the cells it
 * places are already scaled. Icon and label count as one block centred vertically in the cell, a
 * rule slotCenter and collapsedGlassRect share so that both find the same icon centre.
 */
#include "Features/Folder/Public/FolderGridLayout.h"

#include <algorithm>
#include <cmath>

namespace {

double iconBlock(double iconSize, double labelGap, double labelHeight, bool showsLabel) {
    return iconSize + (showsLabel ? labelGap + labelHeight : 0);
}

} // namespace

FolderGridLayout::CellSpec FolderGridLayout::CellSpec::scaled(double f) const {
    return {cellWidth * f,     cellHeight * f, iconSize * f,    columnSpacing * f,  rowSpacing * f,
            labelFontSize * f, labelGap * f,   labelHeight * f, contentPadding * f, showsLabel};
}

FolderGridLayout::Metrics FolderGridLayout::metrics(const CellSpec& cell, int count, int columns,
                                                    double availableWidth, double scale) {
    const int c = columns > 0 ? columns : 1;
    const int n = count > 0 ? count : 1;
    // Rounds up: 7 apps in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = std::max(1, (n + c - 1) / c);
    const double w = c * cell.cellWidth + (c - 1) * cell.columnSpacing;
    const double h = rows * cell.cellHeight + (rows - 1) * cell.rowSpacing;
    const double room = std::max(1.0, availableWidth - 2 * 20 * scale);
    const double maxPadding = 64 * scale;

    double padding = std::min(std::max(0.0, (room - w) / 2), maxPadding);
    double f = 1;
    // Holds only when the grid alone is over half a point wider than the room. At scale 1, room
    // 500 and w 672 give f = 500 / 800 = 0.625 and padding 40, so the panel is 420 + 80 = 500
    // wide.
    if (2 * padding + w > room + 0.5) {
        f = room / std::max(1.0, 2 * maxPadding + w);
        padding = maxPadding * f;
    }
    Metrics m;
    m.columns = c;
    m.cell = f != 1 ? cell.scaled(f) : cell;
    m.rows = rows;
    m.contentWidth = w * f;
    m.contentHeight = h * f;
    m.horizontalPadding = padding;
    // Vertical padding and title follow the caller's scale only; the shrink factor f is not
    // applied to them.
    m.verticalPadding = 20 * scale;
    m.titleFontSize = 25 * scale;
    m.titleHeight = 62 * scale;
    return m;
}

QPointF FolderGridLayout::slotCenter(int index, QPointF gridOrigin, const Metrics& m) {
    const int c = std::max(1, m.columns);
    const int column = index % c;
    const int row = index / c;
    const CellSpec& cell = m.cell;
    const double block = iconBlock(cell.iconSize, cell.labelGap, cell.labelHeight, cell.showsLabel);
    const double x = column * (cell.cellWidth + cell.columnSpacing) + cell.cellWidth / 2;
    const double y =
        row * (cell.cellHeight + cell.rowSpacing) + (cell.cellHeight - block) / 2 + cell.iconSize / 2;
    return {gridOrigin.x() + m.horizontalPadding + x, gridOrigin.y() + m.verticalPadding + y};
}

QRectF FolderGridLayout::collapsedGlassRect(const QRectF& cell, double glassSide, double iconSize,
                                            double labelGap, double labelHeight, bool showsLabel) {
    const double inset = (cell.height() - iconBlock(iconSize, labelGap, labelHeight, showsLabel)) / 2;
    return {cell.center().x() - glassSide / 2, cell.top() + inset + (iconSize - glassSide) / 2, glassSide,
            glassSide};
}
