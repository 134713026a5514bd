/*
 * Works out where a folder icon's plate and member tiles go, then paints them. `paint` takes its
 * rectangles from `geometry`, lays down the glass first and draws the icons over it in folder
 * order. Nothing is kept between calls.
 */
#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"

#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/RasterScale.h"

#include <QPainter>

FolderContainerView::Geometry FolderContainerView::geometry(const QRectF& bounds, qsizetype tileCount,
                                                            double side, double radiusRatio,
                                                            double glassScale) {
    const double glass = FolderCellSpec::glassSide(side);
    const QPointF centre = bounds.center();
    const double plateSide = glass * glassScale;
    Geometry geometry;
    geometry.plate = QRectF(centre.x() - plateSide * 0.5, centre.y() - plateSide * 0.5, plateSide, plateSide);
    // The radius follows the scaled side, so the corners keep their proportion: a plate side of
    // 100 at ratio 0.26 gives 26.
    geometry.plateRadius = plateSide * radiusRatio;
    // The preview grid keeps the unscaled glass's place and size.
    const QPointF origin(centre.x() - glass * 0.5, centre.y() - glass * 0.5);
    const FolderCellSpec::PreviewMetrics preview = FolderCellSpec::previewMetrics(side);
    // Tiles past the ninth get no slot, and `paint` loops over the slots, so it never indexes
    // beyond `tiles`. An empty folder yields just the plate.
    const qsizetype count = std::min<qsizetype>(tileCount, previewSlots);
    for (qsizetype k = 0; k < count; ++k) {
        // Slots fill row by row: k = 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, the right end of
        // the middle row.
        const double x = origin.x() + preview.padding + (k % 3) * (preview.tile + preview.spacing);
        const double y = origin.y() + preview.padding + (k / 3) * (preview.tile + preview.spacing);
        geometry.slots.append(QRectF(x, y, preview.tile, preview.tile));
    }
    return geometry;
}

void FolderContainerView::paint(QPainter& painter, const QRectF& bounds, const QList<FolderTile>& tiles,
                                double side, double radiusRatio, bool, double glassScale,
                                double materialOpacity, double scale) {
    const Geometry shape = geometry(bounds, tiles.size(), side, radiusRatio, glassScale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    GlassPainter::paintGlass(painter, shape.plate, AppCornerShape(AppCornerRole::icon, shape.plateRadius),
                             GlassStyle{materialOpacity, 24});
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype k = 0; k < shape.slots.size(); ++k) {
        const QRectF& slot = shape.slots[k];
        // The lookup uses the slot's width and the display scale. On a miss the tile's own image
        // supplies a bitmap for the same size in pixels.
        const std::optional<QImage> cached =
            IconRasterizer::shared().cached(tiles[k].key, slot.width(), scale);
        const QImage image =
            cached ? *cached : tiles[k].image.image(RasterScale::pixels(slot.width(), scale));
        painter.drawImage(slot, image);
    }
    painter.restore();
}
