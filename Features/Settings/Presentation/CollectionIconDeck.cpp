/*
 * Paints overlapping icons into a fixed-size widget and turns a click on the tile at their end
 * into the onAdd callback. Slot geometry comes from slotRect, so painting, the tooltip and the
 * mouse handlers agree on where the tile lies. Bitmaps are kept between paints and made again when
 * the screen scale or the rasterizer's generation changes.
 */
#include "Features/Settings/Presentation/CollectionIconDeck.h"

#include "Features/Settings/Presentation/CollectionListSettings.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include "Features/Launcher/Public/LocalizedTitle.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr double tiltScale = 0.6;
constexpr double oddDrop = 3;

} // namespace

int CollectionIconDeck::deckWidth(int slots) {
    // The last slot shows its full side and each slot before it adds one step: 13 slots give 12 *
    // 20 + 38 = 278. Zero slots still give 38, as the step count is held at zero.
    return std::max(slots - 1, 0) * step + iconSide;
}

CollectionIconDeck::CollectionIconDeck(const QList<Icon>& icons, const QString& deckID, bool hasAddTile,
                                       QWidget* parent)
    : QWidget(parent)
    , m_icons(icons)
    , m_deckID(deckID)
    , m_hasAddTile(hasAddTile) {
    setObjectName(QStringLiteral("CollectionIconDeck"));
    setFixedSize(sizeHint());
}

bool CollectionIconDeck::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_hasAddTile && addTileRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), localizedTitle(QStringLiteral("ContainersAddApps")), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

QSize CollectionIconDeck::sizeHint() const {
    return {deckWidth(slotCount()) + trailingInset, height};
}

QRectF CollectionIconDeck::slotRect(int index) const {
    // Index 3 gives x 60 and y 3. A lowered slot ends at 3 + 38 = 41, inside the widget's height
    // of 46.
    return {double(step * index), index % 2 == 1 ? oddDrop : 0.0, double(iconSide), double(iconSide)};
}

QRectF CollectionIconDeck::addTileRect() const {
    return m_hasAddTile ? slotRect(int(m_icons.size())) : QRectF();
}

void CollectionIconDeck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double scale = std::max(1.0, devicePixelRatioF());
    const quint64 generation = IconRasterizer::shared().generation();
    // The kept scale starts at 0 while the current one is at least 1, so the first paint fills the
    // list.
    if (scale != m_bitmapScale || generation != m_bitmapGeneration) {
        m_bitmapScale = scale;
        m_bitmapGeneration = generation;
        m_bitmaps.clear();
        for (const Icon& icon : std::as_const(m_icons))
            m_bitmaps.append(IconRasterizer::shared().rasterized(icon.image, icon.key, iconSide, scale));
    }
    for (int i = 0; i < m_bitmaps.size(); ++i) {
        const QRectF rect = slotRect(i);
        painter.save();
        // Rotated around the icon's bottom centre.
        painter.translate(rect.center().x(), rect.bottom());
        painter.rotate(tiltScale * CollectionListSettings::tilt(m_deckID, i));
        painter.translate(-rect.center().x(), -rect.bottom());
        // A null bitmap leaves its slot blank but stays in the list, so later icons keep their own
        // slots and tilts.
        if (!m_bitmaps.at(i).isNull())
            painter.drawImage(rect, m_bitmaps.at(i));
        painter.restore();
    }
    if (!m_hasAddTile)
        return;
    const QRectF tile = addTileRect().adjusted(2, 2, -2, -2);
    QPainterPath path;
    path.addRoundedRect(tile, 9, 9);
    painter.fillPath(path, AppColor::subtleFill(palette()));
    QPen dashed(AppColor::borderSubtle(palette()), 1, Qt::DashLine);
    painter.strokePath(path, dashed);
    painter.setPen(QPen(AppColor::textSecondary(palette()), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = tile.center();
    painter.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
    painter.drawLine(c - QPointF(0, 6), c + QPointF(0, 6));
}

void CollectionIconDeck::mousePressEvent(QMouseEvent* event) {
    // Ignoring a press outside the tile lets it go on to the parent widget.
    if (m_hasAddTile && addTileRect().contains(event->position()))
        event->accept();
    else
        event->ignore();
}

void CollectionIconDeck::mouseReleaseEvent(QMouseEvent* event) {
    // Adding waits for the release, so leaving the tile with the button held cancels the click.
    if (event->button() == Qt::LeftButton && m_hasAddTile && addTileRect().contains(event->position()))
        onAdd();
}
