#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"

#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/RasterScale.h"

#include <QPainter>

void FolderContainerView::paint(QPainter& painter, const QRectF& bounds, const QList<FolderTile>& tiles,
                                double side, double radiusRatio, bool, double glassScale,
                                double materialOpacity, double scale) {
    const double glass = FolderCellSpec::glassSide(side);
    const QPointF centre = bounds.center();
    const QRectF plate(centre.x() - glass * 0.5, centre.y() - glass * 0.5, glass, glass);
    const QRectF scaled(centre.x() - glass * glassScale * 0.5, centre.y() - glass * glassScale * 0.5,
                        glass * glassScale, glass * glassScale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    GlassPainter::paintGlass(painter, scaled,
                             AppCornerShape(AppCornerRole::icon, scaled.width() * radiusRatio),
                             GlassStyle{materialOpacity, 24});
    const FolderCellSpec::PreviewMetrics preview = FolderCellSpec::previewMetrics(side);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype k = 0; k < std::min<qsizetype>(tiles.size(), 9); ++k) {
        const double x = plate.left() + preview.padding + (k % 3) * (preview.tile + preview.spacing);
        const double y = plate.top() + preview.padding + (k / 3) * (preview.tile + preview.spacing);
        const std::optional<QImage> cached =
            IconRasterizer::shared().cached(tiles[k].key, preview.tile, scale);
        const QImage image =
            cached ? *cached : tiles[k].image.image(RasterScale::pixels(preview.tile, scale));
        painter.drawImage(QRectF(x, y, preview.tile, preview.tile), image);
    }
    painter.restore();
}
