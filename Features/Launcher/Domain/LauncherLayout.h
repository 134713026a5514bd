#pragma once

#include <QSizeF>

// The launcher page's geometry: design values of the full-screen and the window mode, multiplied by
// a scale that follows the window's real size (at most 1.5, no lower bound). All values in points.
struct LauncherLayoutSpacing {
    double scale = 1;
    double topPadding = 0;
    double bottomPadding = 0;
    double searchBarWidth = 0;
    double searchBarHeight = 0;
    double searchBarToGridGap = 0;
    double pageGap = 0;
    double pageDotSize = 0;
    double pageDotGap = 0;
    double pageDotsBottomPadding = 0;

    // Where the grid area starts.
    double gridTopInset() const { return topPadding + searchBarHeight + searchBarToGridGap; }

    friend bool operator==(const LauncherLayoutSpacing&, const LauncherLayoutSpacing&) = default;
};

struct LauncherLayoutCells {
    double cellWidth = 0;
    double cellHeight = 0;
    double iconSize = 0;
    double labelHeight = 0;
    double labelFontSize = 14;
    double iconLabelGap = 14;
    double contentPadding = 0;
    double contentWidth = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;

    friend bool operator==(const LauncherLayoutCells&, const LauncherLayoutCells&) = default;
};

namespace LauncherLayout {

// How cells fit a tight area: `standard` first shrinks the gaps (never below zero) and spreads spare
// room into them up to the design spacing, `uniform` keeps the design spacing and only scales down.
enum class CellFitting { uniform, standard };

// The design values of one mode, in points before scaling.
struct Spec {
    QSizeF designSize;
    double topPadding;
    double pageDotsBottomPadding;
    double bottomPadding;
    double searchBarWidth;
    double searchBarHeight;
    double searchBarToGridGap;
    double pageGap;
    double pageDotSize;
    double pageDotGap;
    double cellWidth;
    double cellHeight;
    double iconSize;
    double labelFontSize;
    double iconLabelGap;
    double maxColumnSpacing;
    double maxRowSpacing;
};

const Spec& spec(bool isFullscreen);
double scale(QSizeF availableSize, bool isFullscreen);
LauncherLayoutSpacing spacing(QSizeF availableSize, bool isFullscreen);
LauncherLayoutCells cells(QSizeF gridSize, int columns, int rows, bool isFullscreen, double scale,
                          CellFitting fitting = CellFitting::standard);
// The space above the rows that centres them in a grid area `gridHeight` high; never negative.
double centeringOffset(double gridHeight, int rows, const LauncherLayoutCells& cells);

} // namespace LauncherLayout
