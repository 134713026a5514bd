#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class LauncherPreferences;

// Where everything of the Dock popup stands, from its grid of "popColumns" x "popRows" (each 2 to
// 10; 4 x 2 without preferences): the page and its cells, the header band above the rows, the icon
// and label inside a cell. A page's rows are measured from the top of its first row.
struct DockContainerPagerGeometry {
    static constexpr double cellHeight = 80;
    static constexpr double rowSpacing = 6;
    static constexpr double columnSpacing = 4;
    static constexpr double headerBand = 24;
    static constexpr double labelGap = 2;

    int columns = 4;
    int rows = 2;

    static DockContainerPagerGeometry from(const LauncherPreferences* preferences);

    double cellWidth() const;
    double pageWidth() const;
    double viewportHeight() const;
    // The page with its header band: the popup's size.
    QSizeF size() const { return {pageWidth(), viewportHeight() + headerBand}; }
    int iconSize() const;
    int labelFontSize() const;
    int labelHeight() const;

    // The top-left corner of a slot in the page's rows.
    QPointF slotOrigin(int slot) const;
    // Inside a cell: the icon, centred with its label below it.
    QRectF iconRect() const;
    QRectF labelRect() const;

    // Rows for `count` entries (at least one), their height, and how far they scroll in the viewport.
    int rowCount(qsizetype count) const;
    double rowsHeight(qsizetype count) const;
    double maxScroll(qsizetype count) const;
    // The slots of `count` entries whose rows reach into [top, bottom) of the page's rows, as a
    // half-open range.
    std::pair<int, int> slotsWithin(double top, double bottom, qsizetype count) const;
};
