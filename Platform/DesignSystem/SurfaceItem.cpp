/*
 * Gives each folder tile its two end positions for the flight, the centre in the collapsed icon
 * and the centre in the open grid. Both follow from the tile's index in a single pass, and the
 * items keep the order of the tiles.
 */
#include "Platform/DesignSystem/SurfaceItem.h"

#include "Platform/DesignSystem/FolderCellSpec.h"

QList<SurfaceItem> SurfaceItem::make(const QList<SurfaceTile>& tiles, const FolderGridLayout::Metrics& layout,
                                     const QRectF& collapsedGlass, const QRectF& panel, double iconBox) {
    constexpr int previewSlots = 9;
    const FolderCellSpec::PreviewMetrics preview = FolderCellSpec::previewMetrics(iconBox);
    const QPointF gridOrigin(panel.left(), panel.top() + layout.titleHeight);
    QList<SurfaceItem> items;
    items.reserve(tiles.size());
    for (int i = 0; i < tiles.size(); ++i) {
        const bool inPreview = i < previewSlots;
        QPointF collapsed = collapsedGlass.center();
        if (inPreview) {
            // Neighbouring centres lie one tile plus one gap apart. Index 5 falls in column 5 % 3
            // = 2 and row 5 / 3 = 1.
            const double step = preview.tile + preview.spacing;
            collapsed = QPointF(collapsedGlass.left() + preview.padding + (i % 3) * step + preview.tile / 2,
                                collapsedGlass.top() + preview.padding + (i / 3) * step + preview.tile / 2);
        }
        items.append({tiles[i], collapsed, FolderGridLayout::slotCenter(i, gridOrigin, layout), preview.tile,
                      inPreview});
    }
    return items;
}
