/*
 * Computes the rectangles and corner radius between which the folder's glass grows, as pure
 * functions of the grid values and panel metrics passed in. Sizes are held to at least 1, so empty
 * metrics still give a valid rectangle.
 */
#include "Features/Launcher/Presentation/Folder/FolderPanelGeometry.h"

#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"
#include "Platform/DesignSystem/FolderCellSpec.h"

#include <algorithm>

FolderGridLayout::CellSpec FolderPanelGeometry::cellSpec(const LauncherGridMetrics::Values& grid,
                                                         bool showsLabel) {
    // The values are matched by position, so their order must follow the members of CellSpec.
    return {grid.columnWidth,   grid.appHeight, grid.iconSize,    grid.columnSpacing,  grid.rowSpacing,
            grid.labelFontSize, grid.labelGap,  grid.labelHeight, grid.contentPadding, showsLabel};
}

// Centres the panel: 600 by 500 in an overlay of 1000 by 800 lands at (200, 150). A panel larger
// than the overlay gets a negative origin and overhangs both sides equally.
QRectF FolderPanelGeometry::panelRect(QSizeF overlay, const FolderGridLayout::Metrics& metrics) {
    const double width = std::max(1.0, metrics.panelWidth());
    const double height = std::max(1.0, metrics.panelHeight());
    return {(overlay.width() - width) / 2, (overlay.height() - height) / 2, width, height};
}

// The title strip lies above the glass: a panel 500 high with a title of 40 leaves glass 460 high,
// starting 40 down.
QRectF FolderPanelGeometry::expandedGlassRect(const QRectF& panel, const FolderGridLayout::Metrics& metrics) {
    return {panel.left(), panel.top() + metrics.titleHeight, panel.width(),
            std::max(1.0, panel.height() - metrics.titleHeight)};
}

std::optional<QRectF> FolderPanelGeometry::folderGlassSourceRect(const std::optional<QRectF>& cellFrame,
                                                                 double iconSize, double labelGap,
                                                                 double labelHeight, bool showsLabel) {
    // An absent or empty frame gives no source, and the caller chooses the fallback.
    if (!cellFrame || cellFrame->width() <= 0 || cellFrame->height() <= 0)
        return std::nullopt;
    return FolderGridLayout::collapsedGlassRect(*cellFrame, FolderCellSpec::glassSide(iconSize), iconSize,
                                                labelGap, labelHeight, showsLabel);
}

// The shorter side decides, so glass of 60 by 80 takes its radius from 60.
double FolderPanelGeometry::collapsedRadius(const QRectF& glass) {
    return std::max(1.0, std::min(glass.width(), glass.height())) * FolderContainerView::cornerRadiusRatio;
}
