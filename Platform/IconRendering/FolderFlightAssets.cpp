/*
 * Looks up, for each folder item, the bitmaps already held by the icon and label caches, and
 * returns them in item order. An item with nothing cached still gets its place in the list.
 */
#include "Platform/IconRendering/FolderFlightAssets.h"

#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

FolderFlightAssets FolderFlightAssets::make(const QList<SurfaceItem>& items, double targetIcon,
                                            const FolderGridLayout::CellSpec& cell, double scale) {
    FolderFlightAssets assets;
    if (items.isEmpty())
        return assets;
    // Font, colour, box and scale feed the label's cache key, so they must match the values the
    // grid's labels were drawn with, or every lookup misses.
    const QFont font = AppTypography::label(cell.labelFontSize, QFont::DemiBold);
    const QColor color = AppColor::textPrimary();
    const QSizeF labelBox(cell.cellWidth, cell.labelHeight);
    for (const SurfaceItem& item : items) {
        // A label shows when labels are on and the name is not empty (never while renaming, which
        // the flight does not do).
        const bool showsLabel = cell.showsLabel && !item.name().isEmpty();
        assets.items.append(Item{
            item.id(), IconRasterizer::shared().cached(item.id(), targetIcon, scale),
            showsLabel ? FolderLabelRasterizer::shared().cached(item.name(), font, color, labelBox, scale)
                       : std::nullopt});
    }
    return assets;
}
