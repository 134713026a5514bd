/*
 * Draws one frame of the popup from a Scene: glass first, then the strip of pages, the name and
 * the border. The strip is composed on an image of its own, so that a mask can fade its top
 * without touching the glass beneath. Each frame asks for the icons it lacks, lets go of far
 * cells, then draws what it has. When a warm-up answers, the widget is repainted and the next
 * frame finds the new icons. Cell images and warm-up marks live across frames, until they fall out
 * of range or invalidate() drops them.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPagerPainter.h"

#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/RasterScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

using Geometry = DockContainerPagerGeometry;

void DockContainerPagerPainter::paint(QPainter& painter, const Scene& scene) {
    const quint64 generation = IconRasterizer::shared().generation();
    // Cell images are baked for one rasterizer generation, icon size and display scale, so a
    // change in any of them drops them all before drawing starts. Palette and label changes are
    // not compared here: whoever makes them has to call invalidate().
    if (generation != m_generation || scene.geometry.iconSize() != m_cellIconSize ||
        scene.scale != m_cellScale) {
        invalidate();
        m_generation = generation;
        m_cellIconSize = scene.geometry.iconSize();
        m_cellScale = scene.scale;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const double reveal = std::clamp(scene.reveal, 0.0, 1.0);
    const QRectF bounds = scene.bounds;
    painter.setOpacity(reveal);
    // The popup grows from 96% to full size as it is revealed: at a reveal of 0.5 the scale is
    // 0.98. The two translations around the scaling hold the middle of the bottom edge still, so
    // it grows upwards and to both sides.
    const double scale = 0.96 + 0.04 * reveal;
    painter.translate(bounds.width() / 2.0, bounds.height());
    painter.scale(scale, scale);
    painter.translate(-bounds.width() / 2.0, -bounds.height());

    const AppCornerShape shape(AppCornerRole::panel);
    GlassPainter::paintGlass(painter, bounds, shape, GlassStyle{scene.materialOpacity, cornerRadius},
                             scene.palette);
    painter.save();
    // Pages and name are cut to the rounded plate. The clip is lifted again before the border,
    // whose antialiased edge it would otherwise trim.
    painter.setClipPath(shape.path(bounds));
    paintStrip(painter, scene);
    paintHeader(painter, scene);
    painter.restore();
    painter.setPen(QPen(AppColor::borderSubtle(scene.palette), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen of width 1 is centred on its path, so moving the path in by half a point keeps the
    // whole stroke inside the bounds.
    painter.drawPath(shape.path(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

DockContainerPagerPainter::DockContainerPagerPainter(QWidget* widget)
    : m_widget(widget) {}

// Besides emptying both caches this raises the epoch. A warm-up still under way then finds its
// count out of date and leaves m_warmed alone, instead of marking icons of the old size or scale
// as answered.
void DockContainerPagerPainter::invalidate() {
    m_cellImages.clear();
    m_warmed.clear();
    ++m_warmEpoch;
}

void DockContainerPagerPainter::paintHeader(QPainter& painter, const Scene& scene) const {
    QFont font = AppTypography::label(12, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(AppColor::textPrimary(scene.palette));
    const QRectF band(8, 8, scene.bounds.width() - 16, 16);
    // The name is shortened to 44 points less than the band it is centred in, which leaves at
    // least 22 free on each side: with bounds 300 wide the band is 284 and the name at most 240.
    painter.drawText(
        band, Qt::AlignCenter,
        QFontMetricsF(font).elidedText(scene.model->currentName(), Qt::ElideRight, band.width() - 44));
}

void DockContainerPagerPainter::paintStrip(QPainter& painter, const Scene& scene) {
    const Geometry& g = scene.geometry;
    const DockContainerPagerModel& model = *scene.model;
    const QRectF viewport(QPointF(), g.size());
    // The visible cells' icons first, then those of the rows and pages next to them.
    warm(scene, visibleEntries(scene), g.iconSize());
    warm(scene, nearbyEntries(scene), g.iconSize());
    // Done before the cells are drawn, so the number of images kept follows the rows around the
    // view and not the size of the collections.
    forgetFarCells(scene);

    // The layer is measured in device pixels: a 300 by 400 view at scale 2 needs 600 by 800. It is
    // kept between frames and made anew only when that size or the scale changes.
    const QSize layerSize = (viewport.size() * scene.scale).toSize();
    if (m_layer.size() != layerSize || m_layer.devicePixelRatio() != scene.scale) {
        m_layer = QImage(layerSize, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(scene.scale);
    }
    // The reused layer still holds the last frame, which would show through wherever this one
    // draws nothing.
    m_layer.fill(Qt::transparent);
    QPainter layer(&m_layer);
    layer.setRenderHints(painter.renderHints());
    if (model.count() == 0 && !model.isAwaitingContent())
        paintHint(layer, scene, viewport, QStringLiteral("AppLibraryEmptyCollectionHint"));
    // Only pages that overlap the view are drawn. With pages 300 wide and the strip at -450, pages
    // 1 and 2 stand at -150 and 150 and are drawn, while page 0 at -450 and page 3 at 450 are
    // skipped.
    for (int page = 0; page < model.count(); ++page) {
        const double x = scene.strip + page * g.pageWidth();
        if (x > -g.pageWidth() && x < g.pageWidth())
            paintPage(layer, scene, page, x);
    }
    // The content fades in from clear over the top band, under the name, scrolled or not.
    layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // DestinationIn multiplies what the layer holds by the mask's alpha: nothing remains at y 0,
    // half at 28, everything from 56 down, since a gradient carries its last colour on past its
    // end. It has to follow the pages, as it works on pixels already drawn.
    QLinearGradient mask(0, 0, 0, topFadeHeight);
    mask.setColorAt(0, Qt::transparent);
    mask.setColorAt(1, Qt::black);
    layer.fillRect(viewport, mask);
    layer.end();
    painter.drawImage(viewport.topLeft(), m_layer);
    // Drawn straight onto the popup after the layer, so the enlarged icon lies above the cells and
    // the fade does not reach it.
    paintHover(painter, scene);
}

void DockContainerPagerPainter::paintPage(QPainter& painter, const Scene& scene, int page, double x) {
    const Geometry& g = scene.geometry;
    const DockContainerPagerModel& model = *scene.model;
    const QList<DockContainerEntry>& entries = model.entries().at(page);
    const QRectF viewport(QPointF(), g.size());
    const QRectF pageRect(x, 0, g.pageWidth(), viewport.height());
    if (entries.isEmpty()) {
        paintHint(painter, scene, pageRect, QStringLiteral("ContainerEmptyHint"));
        return;
    }
    // The scroll offset belongs to the selected page alone; its neighbours are drawn from their
    // first row. A live page is the selected one with each cell placed by the scene's callbacks,
    // so liveOrigin and isLifted must be set whenever livePage is.
    const bool selected = page == model.index();
    const bool live = selected && scene.livePage;
    const double scroll = selected ? scene.scroll : 0;
    painter.save();
    // A live page is cut off below the header band. Any other page may reach up into the band,
    // where the mask fades it. Both are held to the view, so a page half turned does not draw
    // beyond it.
    painter.setClipRect(
        (live ? QRectF(x, Geometry::headerBand, g.pageWidth(), g.viewportHeight()) : pageRect) & viewport);
    // Cells sliding to new slots may come from rows out of view.
    const auto [begin, end] =
        live ? g.slotsWithin(scroll - g.viewportHeight(), scroll + 2 * g.viewportHeight(), entries.size())
             : g.slotsWithin(scroll - Geometry::headerBand, scroll + g.viewportHeight(), entries.size());
    // A live page covers one view height more on either side: at scroll 200 with a view of 300,
    // the rows from -100 to 800. Otherwise the range starts one header band above the scroll
    // position, because rows just scrolled past still show in the fade.
    for (int slot = begin; slot < end; ++slot) {
        const DockContainerEntry& entry = entries.at(slot);
        if (live && scene.isLifted(entry))
            continue;
        const QPointF origin = live ? scene.liveOrigin(entry.id(), slot) : g.slotOrigin(slot);
        // A cell whose icon has not come leaves its slot blank for this frame, label included.
        if (const QImage* image = cellImage(scene, entry))
            painter.drawImage(origin + QPointF(x, Geometry::headerBand - scroll), *image);
    }
    painter.restore();
}

void DockContainerPagerPainter::paintHover(QPainter& painter, const Scene& scene) {
    if (!scene.hovered)
        return;
    const Geometry& g = scene.geometry;
    const int page = scene.model->index();
    // value() gives an empty list for an index without a page, so a popup with no pages ends at
    // the search below. The reference keeps that temporary list alive.
    const QList<DockContainerEntry>& entries = scene.model->entries().value(page);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const DockContainerEntry& e) { return e.id() == *scene.hovered; });
    if (found == entries.end())
        return;
    const int slot = int(found - entries.begin());
    const QPointF origin =
        g.slotOrigin(slot) + QPointF(scene.strip + page * g.pageWidth(), Geometry::headerBand - scene.scroll);
    const QPointF centre = origin + g.iconRect().center();
    // The icon grows about its own centre: 48 points become 60, 6 more on each side. The clip
    // below keeps a top-row icon from growing into the header band.
    const double hoverSide = g.iconSize() * hoverScale;
    // Until the larger bitmap comes, the cell's own is drawn larger.
    std::optional<QImage> bitmap = icon(scene, *found, hoverSide);
    if (!bitmap)
        bitmap = IconRasterizer::shared().cached(found->id(), g.iconSize(), scene.scale);
    if (!bitmap)
        return;
    painter.save();
    painter.setClipRect(
        QRectF(0, Geometry::headerBand, scene.bounds.width(), scene.bounds.height() - Geometry::headerBand));
    painter.drawImage(QRectF(centre - QPointF(hoverSide / 2, hoverSide / 2), QSizeF(hoverSide, hoverSide)),
                      *bitmap);
    painter.restore();
}

void DockContainerPagerPainter::paintHint(QPainter& painter, const Scene& scene, const QRectF& rect,
                                          const QString& key) const {
    painter.save();
    painter.setFont(AppTypography::label(11));
    // Multiplied rather than set, so an opacity the painter already carries stays in effect: 0.5
    // would become 0.35.
    painter.setOpacity(painter.opacity() * 0.7);
    painter.setPen(AppColor::textSecondary(scene.palette));
    painter.drawText(rect.adjusted(12, Geometry::headerBand, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     Bundle::main().localizedString(key));
    painter.restore();
}

// One cell (icon and label) drawn once at the display's scale, when its icon has come.
const QImage* DockContainerPagerPainter::cellImage(const Scene& scene, const DockContainerEntry& entry) {
    const auto cached = m_cellImages.constFind(entry.id());
    if (cached != m_cellImages.cend())
        return &*cached;
    // Only a finished cell is stored. A missing icon is looked up again at the next paint, which
    // the warm-up's answer brings about.
    const std::optional<QImage> bitmap = icon(scene, entry, scene.geometry.iconSize());
    if (!bitmap)
        return nullptr;
    // The pointer leads into the hash and holds only until the hash next changes, so the caller
    // draws the image at once and does not keep it.
    return &*m_cellImages.insert(entry.id(), drawCell(scene, entry, *bitmap));
}

QImage DockContainerPagerPainter::drawCell(const Scene& scene, const DockContainerEntry& entry,
                                           const QImage& bitmap) const {
    const Geometry& g = scene.geometry;
    QImage image((QSizeF(g.cellWidth(), Geometry::cellHeight) * scene.scale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scene.scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // A null bitmap leaves the icon's place clear, and the cell still gets its label and is cached
    // like the others.
    if (!bitmap.isNull())
        painter.drawImage(g.iconRect(), bitmap);
    if (scene.showsLabels) {
        const QFont font = AppTypography::label(g.labelFontSize());
        painter.setFont(font);
        painter.setPen(AppColor::textPrimary(scene.palette));
        const QRectF labelRect = g.labelRect();
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(entry.name(), Qt::ElideRight, labelRect.width()));
    }
    return image;
}

// The rasterizer's bitmap of an entry's icon at `side` points. None while the warm-up draws it; one
// the warm-up could not draw comes from the source itself.
std::optional<QImage> DockContainerPagerPainter::icon(const Scene& scene, const DockContainerEntry& entry,
                                                      double side) {
    IconRasterizer& rasterizer = IconRasterizer::shared();
    if (std::optional<QImage> cached = rasterizer.cached(entry.id(), side, scene.scale))
        return cached;
    const auto warmed =
        m_warmed.constFind(IconRasterizer::entryKey(entry.id(), RasterScale::pixels(side, scene.scale)));
    // The mark has three states. No key: the entry is passed to warm() and this frame goes
    // without. False: the answer is still pending. True with nothing in the rasterizer's cache:
    // the warm-up brought no icon, so it is drawn here, within the paint.
    if (warmed == m_warmed.cend()) {
        warm(scene, {entry}, side);
        return std::nullopt;
    }
    if (!*warmed)
        return std::nullopt;
    return rasterizer.rasterized(entry.icon(), entry.id(), side, scene.scale);
}

// Uses the page test of paintStrip() and the slot range of a page that is not live. Keep them in
// step: a cell drawn but not listed here or in nearbyEntries() would be requested one by one while
// painting, and its image dropped again at each frame.
QList<DockContainerEntry> DockContainerPagerPainter::visibleEntries(const Scene& scene) const {
    const Geometry& g = scene.geometry;
    const DockContainerPagerModel& model = *scene.model;
    QList<DockContainerEntry> result;
    for (int page = 0; page < model.count(); ++page) {
        const double x = scene.strip + page * g.pageWidth();
        if (x <= -g.pageWidth() || x >= g.pageWidth())
            continue;
        const double scroll = page == model.index() ? scene.scroll : 0;
        const QList<DockContainerEntry>& entries = model.entries().at(page);
        const auto [begin, end] =
            g.slotsWithin(scroll - Geometry::headerBand, scroll + g.viewportHeight(), entries.size());
        result.append(entries.mid(begin, end - begin));
    }
    return result;
}

// A viewport of rows above and below the selected page's, and the first rows of its neighbours.
QList<DockContainerEntry> DockContainerPagerPainter::nearbyEntries(const Scene& scene) const {
    const Geometry& g = scene.geometry;
    const DockContainerPagerModel& model = *scene.model;
    QList<DockContainerEntry> result;
    // Bounded at both ends: of five pages, index 0 covers pages 0 and 1, and index 2 covers 1 to
    // 3. With no pages the upper bound is -1 and the loop does not run.
    for (int page = std::max(0, model.index() - 1); page <= std::min(model.count() - 1, model.index() + 1);
         ++page) {
        const double scroll = page == model.index() ? scene.scroll : 0;
        const QList<DockContainerEntry>& entries = model.entries().at(page);
        const auto [begin, end] =
            g.slotsWithin(scroll - g.viewportHeight(), scroll + 2 * g.viewportHeight(), entries.size());
        result.append(entries.mid(begin, end - begin));
    }
    return result;
}

// Sends one batch for the entries that are neither marked, drawn nor held by the rasterizer, so
// calling it at each frame costs only lookups once everything has been asked for.
void DockContainerPagerPainter::warm(const Scene& scene, const QList<DockContainerEntry>& entries,
                                     double side) {
    QList<IconRasterizer::WarmRequest> requests;
    QStringList keys;
    IconRasterizer& rasterizer = IconRasterizer::shared();
    for (const DockContainerEntry& entry : entries) {
        const QString key = IconRasterizer::entryKey(entry.id(), RasterScale::pixels(side, scene.scale));
        if (m_warmed.contains(key) || m_cellImages.contains(entry.id()) ||
            rasterizer.cached(entry.id(), side, scene.scale))
            continue;
        // Marked before the request goes out: the visible and the nearby entries overlap, and
        // without the mark the second call would ask for the same icons again.
        m_warmed.insert(key, false);
        requests.append({entry.icon(), entry.id(), side, scene.scale});
        keys.append(key);
    }
    if (requests.isEmpty())
        return;
    // The widget is tested first, through its QPointer, and members are read only if it is still
    // there. The painter must therefore live as long as its widget.
    rasterizer.warmInBackground(requests, [this, widget = m_widget, epoch = m_warmEpoch, keys] {
        if (!widget || epoch != m_warmEpoch)
            return;
        // True means answered, not drawn: an icon that failed is marked as well, which is how
        // icon() knows to stop waiting for it.
        for (const QString& key : keys)
            m_warmed.insert(key, true);
        widget->update();
    });
}

// Cell images and answered warm-ups outside the nearby rows are let go; those still being drawn stay.
void DockContainerPagerPainter::forgetFarCells(const Scene& scene) {
    QSet<QString> near;
    for (const DockContainerEntry& entry : nearbyEntries(scene))
        near.insert(entry.id());
    // While the strip moves, a page further away than the selected one's neighbours can be in
    // view. Without its entries here, its cells would be dropped and drawn again at each frame.
    for (const DockContainerEntry& entry : visibleEntries(scene))
        near.insert(entry.id());
    m_cellImages.removeIf([&](const auto& cell) { return !near.contains(cell.key()); });
    // The id is the key up to its last '#', so an id that holds one itself still comes out whole:
    // "a#b#96" gives "a#b". This relies on entryKey() putting the pixel side after that last sign.
    m_warmed.removeIf([&](const auto& warmed) {
        return warmed.value() && !near.contains(warmed.key().left(warmed.key().lastIndexOf(u'#')));
    });
}
