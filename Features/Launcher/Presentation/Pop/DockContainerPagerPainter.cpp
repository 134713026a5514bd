#include "Features/Launcher/Presentation/Pop/DockContainerPagerPainter.h"

#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using Geometry = DockContainerPagerGeometry;

void DockContainerPagerPainter::paint(QPainter& painter, const Scene& scene) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const double reveal = std::clamp(scene.reveal, 0.0, 1.0);
    const QRectF bounds = scene.bounds;
    painter.setOpacity(reveal);
    const double scale = 0.96 + 0.04 * reveal;
    painter.translate(bounds.width() / 2.0, bounds.height());
    painter.scale(scale, scale);
    painter.translate(-bounds.width() / 2.0, -bounds.height());

    const AppCornerShape shape(AppCornerRole::panel);
    GlassPainter::paintGlass(painter, bounds, shape, GlassStyle{scene.materialOpacity, cornerRadius},
                             scene.palette);
    painter.save();
    painter.setClipPath(shape.path(bounds));
    paintStrip(painter, scene);
    paintHeader(painter, scene);
    painter.restore();
    painter.setPen(QPen(AppColor::borderSubtle(scene.palette), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.path(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void DockContainerPagerPainter::invalidate() {
    m_pageImages.clear();
    m_cellImages.clear();
}

void DockContainerPagerPainter::invalidatePage(int page) {
    if (page >= 0 && page < m_pageImages.size())
        m_pageImages[page] = QImage();
}

void DockContainerPagerPainter::paintHeader(QPainter& painter, const Scene& scene) const {
    QFont font = AppTypography::label(12, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(AppColor::textPrimary(scene.palette));
    const QRectF band(8, 8, scene.bounds.width() - 16, 16);
    painter.drawText(
        band, Qt::AlignCenter,
        QFontMetricsF(font).elidedText(scene.model->currentName(), Qt::ElideRight, band.width() - 44));
}

void DockContainerPagerPainter::paintStrip(QPainter& painter, const Scene& scene) {
    const Geometry& g = scene.geometry;
    const DockContainerPagerModel& model = *scene.model;
    const QRectF viewport(QPointF(), g.size());
    if (model.count() == 0) {
        paintHint(painter, scene, viewport, QStringLiteral("AppLibraryEmptyCollectionHint"));
        return;
    }
    const double fadeStrength = std::clamp(scene.scroll / Geometry::headerBand, 0.0, 1.0);
    QImage layer;
    QPainter* target = &painter;
    std::optional<QPainter> layerPainter;
    if (fadeStrength > 0) {
        layer = QImage((viewport.size() * scene.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(scene.scale);
        layer.fill(Qt::transparent);
        layerPainter.emplace(&layer);
        target = &*layerPainter;
    }
    for (int page = 0; page < model.count(); ++page) {
        const double x = scene.strip + page * g.pageWidth();
        if (x <= -g.pageWidth() || x >= g.pageWidth())
            continue;
        const QRectF pageRect(x, 0, g.pageWidth(), viewport.height());
        if (model.entries().value(page).isEmpty()) {
            paintHint(*target, scene, pageRect, QStringLiteral("ContainerEmptyHint"));
            continue;
        }
        if (page == model.index() && scene.livePage) {
            target->save();
            target->setClipRect(
                QRectF(pageRect.x(), Geometry::headerBand, g.pageWidth(), g.viewportHeight()) & viewport);
            paintLivePage(*target, scene, page, x);
            target->restore();
            continue;
        }
        const double scroll = page == model.index() ? scene.scroll : 0;
        target->save();
        target->setClipRect(pageRect & viewport);
        target->drawImage(QPointF(x, Geometry::headerBand - scroll), pageImage(scene, page));
        target->restore();
    }
    if (fadeStrength > 0) {
        layerPainter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(0, 0, 0, topFadeHeight);
        mask.setColorAt(0, QColor(0, 0, 0, int(255 * (1 - fadeStrength))));
        mask.setColorAt(1, Qt::black);
        layerPainter->fillRect(viewport, mask);
        layerPainter->end();
        painter.drawImage(viewport.topLeft(), layer);
    }
    paintHover(painter, scene);
}

void DockContainerPagerPainter::paintLivePage(QPainter& painter, const Scene& scene, int page, double x) {
    const QList<DockContainerEntry> entries = scene.model->entries().value(page);
    for (int slot = 0; slot < entries.size(); ++slot) {
        const DockContainerEntry& entry = entries.at(slot);
        if (scene.isLifted(entry))
            continue;
        const QPointF origin =
            scene.liveOrigin(entry.id(), slot) + QPointF(x, Geometry::headerBand - scene.scroll);
        painter.drawImage(origin, cellImage(scene, entry));
    }
}

void DockContainerPagerPainter::paintHover(QPainter& painter, const Scene& scene) const {
    if (!scene.hovered)
        return;
    const Geometry& g = scene.geometry;
    const int page = scene.model->index();
    const QList<DockContainerEntry>& entries = scene.model->entries().value(page);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const DockContainerEntry& e) { return e.id() == *scene.hovered; });
    if (found == entries.end())
        return;
    const int slot = int(found - entries.begin());
    const QPointF origin =
        g.slotOrigin(slot) + QPointF(scene.strip + page * g.pageWidth(), Geometry::headerBand - scene.scroll);
    const QPointF centre = origin + g.iconRect().center();
    const double hoverSide = g.iconSize() * hoverScale;
    const QImage bitmap =
        IconRasterizer::shared().rasterized(found->icon(), found->id(), hoverSide, scene.scale);
    painter.save();
    painter.setClipRect(
        QRectF(0, Geometry::headerBand, scene.bounds.width(), scene.bounds.height() - Geometry::headerBand));
    painter.drawImage(QRectF(centre - QPointF(hoverSide / 2, hoverSide / 2), QSizeF(hoverSide, hoverSide)),
                      bitmap);
    painter.restore();
}

void DockContainerPagerPainter::paintHint(QPainter& painter, const Scene& scene, const QRectF& rect,
                                          const QString& key) const {
    painter.save();
    painter.setFont(AppTypography::label(11));
    painter.setOpacity(painter.opacity() * 0.7);
    painter.setPen(AppColor::textSecondary(scene.palette));
    painter.drawText(rect.adjusted(12, Geometry::headerBand, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     Bundle::main().localizedString(key));
    painter.restore();
}

const QImage& DockContainerPagerPainter::pageImage(const Scene& scene, int page) {
    if (m_pageImages.size() != scene.model->count())
        m_pageImages = QList<QImage>(scene.model->count());
    QImage& image = m_pageImages[page];
    if (image.isNull())
        image = renderPage(scene, page);
    return image;
}

// The page's full height of rows, from the cells' images.
QImage DockContainerPagerPainter::renderPage(const Scene& scene, int page) {
    const Geometry& g = scene.geometry;
    const QList<DockContainerEntry>& entries = scene.model->entries().at(page);
    const QSizeF size(g.pageWidth(), g.rowsHeight(entries.size()));
    QImage image((size * scene.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scene.scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int slot = 0; slot < entries.size(); ++slot)
        painter.drawImage(g.slotOrigin(slot), cellImage(scene, entries.at(slot)));
    return image;
}

// One cell (icon and label) drawn once at the display's scale.
const QImage& DockContainerPagerPainter::cellImage(const Scene& scene, const DockContainerEntry& entry) {
    const auto cached = m_cellImages.constFind(entry.id());
    if (cached != m_cellImages.cend())
        return *cached;
    const Geometry& g = scene.geometry;
    QImage image((QSizeF(g.cellWidth(), Geometry::cellHeight) * scene.scale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scene.scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QRectF iconRect = g.iconRect();
    const QImage bitmap =
        IconRasterizer::shared().rasterized(entry.icon(), entry.id(), g.iconSize(), scene.scale);
    if (!bitmap.isNull())
        painter.drawImage(iconRect, bitmap);
    if (scene.showsLabels) {
        const QFont font = AppTypography::label(g.labelFontSize());
        painter.setFont(font);
        painter.setPen(AppColor::textPrimary(scene.palette));
        const QRectF labelRect = g.labelRect();
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(entry.name(), Qt::ElideRight, labelRect.width()));
    }
    painter.end();
    return *m_cellImages.insert(entry.id(), image);
}
