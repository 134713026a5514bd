/*
 * Works out one cell size in the constructor and derives the cards, the expanded grid and the
 * small stacked icons from it. The column count is settled first, because the width left for a
 * cell depends on it.
 */
#include "Features/Launcher/Application/LibraryMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// The visible part of an icon drawn on a square canvas: the canvas less a tenth on each side,
// rounded to whole points (halves away from zero).
double visibleSide(double canvas) {
    return canvas - 2 * std::round(0.1 * canvas);
}

} // namespace

LibraryMetrics::LibraryMetrics(double iconSize, double width, int columns, double pagePadding, double cardGap,
                               double cardPadding)
    : pagePadding(pagePadding)
    , cardGap(cardGap)
    , cardPadding(cardPadding) {
    const int fit = std::max(1, int(std::floor((width - 32) / 80)));
    columnCount = std::min({std::max(columns, 2), fit, 6});
    // With icon size 64, width 800 and 3 columns: inner is 720 / 3 - 32 = 208, quarter 52, half
    // 44, so cell is 44. The icon size sets the cell until the card gets too narrow for it.
    const double inner =
        (width - 2 * pagePadding - (columnCount - 1) * cardGap) / columnCount - 2 * cardPadding;
    const double quarter = std::max(8.0, std::floor(inner / 4));
    const double half = std::clamp(std::floor(1.4 * iconSize / 2), 36.0, 75.0);
    cell = std::max(8.0, std::min(quarter, half));
}

double LibraryMetrics::expandedWidth() const {
    const int n = std::max(1, columnCount);
    return n * cardWidth() + (n - 1) * cardGap;
}

int LibraryMetrics::expandedColumnCount() const {
    const double pitch = expandedCell() + iconSpacing();
    // The last column has no gap after it, so one spacing is added before dividing: (624 + 16) /
    // 104 gives 6 columns.
    return std::max(1, int((std::max(pitch, expandedWidth() - 2 * cardPadding) + iconSpacing()) / pitch));
}

double LibraryMetrics::expandedHeight(int appCount) const {
    const int tiles = std::max(appCount, 0) + 1;
    // Division rounded up: 12 apps make 13 tiles, which need 3 rows of 6.
    const int rows = std::max(1, (tiles + expandedColumnCount() - 1) / expandedColumnCount());
    return rows * (expandedCell() + iconSpacing()) - iconSpacing() + 2 * cardPadding;
}

double LibraryMetrics::miniCell() const {
    return std::max(8.0, std::floor(std::max(1.0, visibleSide(side())) / 2));
}

double LibraryMetrics::miniVisibleSide() const {
    return std::max(1.0, visibleSide(miniCell()));
}
