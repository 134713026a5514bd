#pragma once

#include <QPointF>
#include <QRectF>

// The grid inside an open folder's panel: rows for the app count, paddings, and a uniform scale-down
// when the grid is wider than the room the panel may use. All values in points.
namespace FolderGridLayout {

struct CellSpec {
    double cellWidth = 0;
    double cellHeight = 0;
    double iconSize = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;
    double labelFontSize = 0;
    double labelGap = 0;
    double labelHeight = 0;
    double contentPadding = 0;
    bool showsLabel = true;

    // Every length multiplied by `factor`.
    CellSpec scaled(double factor) const;

    friend bool operator==(const CellSpec&, const CellSpec&) = default;
};

struct Metrics {
    int columns = 1;
    CellSpec cell;
    int rows = 1;
    double contentWidth = 0;
    double contentHeight = 0;
    double horizontalPadding = 0;
    double verticalPadding = 0;
    double titleFontSize = 0;
    double titleHeight = 0;

    double panelWidth() const { return contentWidth + 2 * horizontalPadding; }
    double panelHeight() const { return contentHeight + titleHeight + 2 * verticalPadding; }

    friend bool operator==(const Metrics&, const Metrics&) = default;
};

Metrics metrics(const CellSpec& cell, int count, int columns, double availableWidth, double scale);
// The centre of a slot's icon. `gridOrigin` is the panel's left edge at the bottom of its title band
// (panel top + titleHeight); the paddings are added here.
QPointF slotCenter(int index, QPointF gridOrigin, const Metrics& metrics);
// The folder's glass square in a grid cell, centred where the icon sits.
QRectF collapsedGlassRect(const QRectF& cell, double glassSide, double iconSize, double labelGap,
                          double labelHeight, bool showsLabel);

} // namespace FolderGridLayout
