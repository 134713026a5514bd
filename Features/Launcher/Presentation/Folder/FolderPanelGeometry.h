#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the open folder's panel and glass sit in the folder overlay, and where the folder icon's
// glass sits in its grid cell. Every rectangle is in the overlay's coordinates, origin top left.
namespace FolderPanelGeometry {

inline constexpr double expandedRadius = 30;

// The panel's cell from the main grid's published metrics.
FolderGridLayout::CellSpec cellSpec(const LauncherGridMetrics::Values& grid, bool showsLabel);
// Centred in the overlay whatever its size (a panel taller than the overlay extends past both edges).
QRectF panelRect(QSizeF overlay, const FolderGridLayout::Metrics& metrics);
// The panel below its title strip.
QRectF expandedGlassRect(const QRectF& panel, const FolderGridLayout::Metrics& metrics);
// The glass of the folder icon in the cell at `cellFrame`: none without a frame or for an empty one.
std::optional<QRectF> folderGlassSourceRect(const std::optional<QRectF>& cellFrame, double iconSize,
                                            double labelGap, double labelHeight, bool showsLabel);
// The corner radius of the folder icon's glass.
double collapsedRadius(const QRectF& glass);

} // namespace FolderPanelGeometry
