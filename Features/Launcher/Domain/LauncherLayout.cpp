/*
 * Computes the page geometry from one of two sets of design values. The scale comes first, from
 * the window's size; spacing applies it to the paddings, while cells takes it as an argument and
 * fits the grid into the area that is left. centeringOffset then uses the fitted cells to place
 * the rows.
 */
#include "Features/Launcher/Domain/LauncherLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The values follow the field order of Spec, where pageDotsBottomPadding (24) stands before
// bottomPadding (32). Nearly all are doubles, so a swapped pair still compiles.
constexpr LauncherLayout::Spec fullscreenSpec{
    {1600, 900}, 46, 24, 32, 300, 40, 10, 128, 8, 10, 72, 116, 90, 14, 4, 128, 29,
};
constexpr LauncherLayout::Spec windowSpec{
    {844, 638}, 15, 16, 24, 600, 40, 10, 54, 8, 10, 60, 100, 74, 13, 6, 54, 8,
};

// Spreads the spare length of `count` cells into their gaps, up to `largest`; none when they overflow.
double fittedSpacing(double available, int count, double cell, double largest) {
    // Needs a count of at least 2. Seven cells of 60 in 600 leave gaps of 30; in 844 they would
    // leave about 70.7, which a largest gap of 54 cuts down.
    const double gap = (available - count * cell) / (count - 1);
    return gap >= 0 ? std::min(gap, largest) : 0;
}

} // namespace

const LauncherLayout::Spec& LauncherLayout::spec(bool isFullscreen) {
    return isFullscreen ? fullscreenSpec : windowSpec;
}

double LauncherLayout::scale(QSizeF availableSize, bool isFullscreen) {
    const QSizeF design = spec(isFullscreen).designSize;
    // The tighter direction decides: full screen at 1920 by 1080 gives 1.2, and 3840 by 2160 would
    // give 2.4 but stops at 1.5.
    return std::min({1.5, std::max(1.0, availableSize.width()) / design.width(),
                     std::max(1.0, availableSize.height()) / design.height()});
}

LauncherLayoutSpacing LauncherLayout::spacing(QSizeF availableSize, bool isFullscreen) {
    const Spec& d = spec(isFullscreen);
    const double s = scale(availableSize, isFullscreen);
    return {s,
            d.topPadding * s,
            d.bottomPadding * s,
            d.searchBarWidth * s,
            d.searchBarHeight * s,
            d.searchBarToGridGap * s,
            d.pageGap * s,
            d.pageDotSize * s,
            d.pageDotGap * s,
            d.pageDotsBottomPadding * s};
}

LauncherLayoutCells LauncherLayout::cells(QSizeF gridSize, int columns, int rows, bool isFullscreen,
                                          double scale, CellFitting fitting) {
    const Spec& d = spec(isFullscreen);
    const double s = scale;
    const double width = std::max(1.0, gridSize.width());
    const double height = std::max(1.0, gridSize.height());
    const int c = std::max(1, columns);
    const int r = std::max(1, rows);
    const double cellWidth = d.cellWidth * s;
    const double cellHeight = d.cellHeight * s;
    double columnSpacing = d.maxColumnSpacing * s;
    double rowSpacing = d.maxRowSpacing * s;
    // A single column or row has no gap to fit and keeps the design spacing.
    if (fitting == CellFitting::standard) {
        if (columns >= 2)
            columnSpacing = fittedSpacing(width, c, cellWidth, columnSpacing);
        if (rows >= 2)
            rowSpacing = fittedSpacing(height, r, cellHeight, rowSpacing);
    }
    const double contentWidth = c * cellWidth + (c - 1) * columnSpacing;
    const double contentHeight = r * cellHeight + (r - 1) * rowSpacing;
    // One factor serves both directions, so cells keep their proportions, apart from rounding.
    double f = 1;
    if (contentWidth > width)
        f = std::min(1.0, width / contentWidth);
    if (contentHeight > height)
        f = std::min(f, height / contentHeight);

    LauncherLayoutCells result;
    // Rounding down keeps the grid inside its area. Seven uniform full-screen columns at scale 1
    // need 1272; in a width of 1000 the cells become 56 and the gaps 100, together 992.
    result.cellWidth = std::floor(cellWidth * f);
    result.cellHeight = std::floor(cellHeight * f);
    result.iconSize = std::floor(d.iconSize * s * f);
    result.labelHeight = std::floor(d.labelFontSize * s * f);
    result.labelFontSize = d.labelFontSize * s * f;
    result.iconLabelGap = std::floor(d.iconLabelGap * s * f);
    result.contentPadding = 0;
    result.columnSpacing = std::floor(columnSpacing * f);
    result.rowSpacing = std::floor(rowSpacing * f);
    result.contentWidth = c * result.cellWidth + (c - 1) * result.columnSpacing;
    return result;
}

double LauncherLayout::centeringOffset(double gridHeight, int rows, const LauncherLayoutCells& cells) {
    // Five rows of 116 with gaps of 29 make 696, so a height of 700 leaves 2 above.
    const double block = rows * cells.cellHeight + std::max(0, rows - 1) * cells.rowSpacing;
    const double offset = (gridHeight - block) * 0.5;
    return std::isnan(offset) ? 0 : std::max(0.0, offset);
}
