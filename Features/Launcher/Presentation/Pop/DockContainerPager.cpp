#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"

#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Application/Paging/LauncherPagingTuning.h"
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Public/DockContainerMetrics.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Host/MainClock.h"
#include "Host/NotificationCenter.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double panelCornerRadius = 30;
constexpr double topFadeHeight = 56;
constexpr double pointerSlop = 2;
constexpr double axisSlop = 1;
// How far past the release a pointer drag is taken to coast, in seconds at its release speed.
constexpr double pointerCoast = 0.2;
constexpr double flickVelocity = 500;

int clampedGrid(qint64 value) {
    return int(std::clamp<qint64>(value, 2, 10));
}

int roundedHalfAway(double value) {
    return int(std::lround(value));
}

} // namespace

DockContainerPager::DockContainerPager(DockContainerPagerModel& model, LauncherPreferences& preferences,
                                       Callbacks callbacks, QWidget* headerMenu, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_preferences(preferences)
    , m_callbacks(std::move(callbacks))
    , m_headerMenu(headerMenu) {
    setObjectName(QStringLiteral("DockContainerPager"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    setAccessibleName(m_model.currentName());
    if (m_headerMenu) {
        m_headerMenu->setParent(this);
        m_headerMenu->setFixedSize(18, 18);
    }
    m_strip.set(-m_model.index() * pageWidth());
    m_strip.onChange = [this](const double&) { update(); };
    m_reveal.onChange = [this](const double&) { update(); };
    m_reveal.animate(1.0, AppMotion::selection);
    connect(&m_model, &DockContainerPagerModel::indexChanged, this, [this](int index) {
        setAccessibleName(m_model.currentName());
        m_scrollOffset = std::clamp(m_scrollOffset, 0.0, maxScrollForCurrent());
        if (std::abs(index * pageWidth() + m_strip.target()) > 0.5)
            syncPage();
        update();
    });
    connect(&m_preferences, &LauncherPreferences::showAppNameBelowIconChanged, this,
            [this] { invalidatePages(); });
    connect(&m_preferences, &LauncherPreferences::materialOpacityChanged, this, [this] { update(); });
    observeNotifications();
    resize(sizeHint());
}

DockContainerPager::~DockContainerPager() {
    for (const quint64 token : m_observations)
        NotificationCenter::defaultCenter().removeObserver(token);
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
}

int DockContainerPager::columns() const {
    return clampedGrid(m_preferences.popColumns());
}

int DockContainerPager::rows() const {
    return clampedGrid(m_preferences.popRows());
}

double DockContainerPager::cellWidth() const {
    return DockContainerMetrics::cellWidth(columns());
}

double DockContainerPager::pageWidth() const {
    return DockContainerMetrics::pageWidth(columns());
}

double DockContainerPager::viewportHeight() const {
    return rows() * cellHeight + (rows() - 1) * rowSpacing;
}

int DockContainerPager::iconSize() const {
    return std::min(52, int(std::floor(cellWidth() * 0.68)));
}

int DockContainerPager::labelFontSize() const {
    return std::clamp(roundedHalfAway(iconSize() * 0.23), 9, 13);
}

QSize DockContainerPager::sizeHint() const {
    return QSizeF(pageWidth(), viewportHeight() + headerBand).toSize();
}

QPointF DockContainerPager::position(int slot) const {
    return {(cellWidth() + columnSpacing) * (slot % columns()),
            headerBand - m_scrollOffset + (cellHeight + rowSpacing) * (slot / columns())};
}

std::optional<QString> DockContainerPager::entryAt(const QPointF& point) const {
    const int page = m_model.index();
    if (page < 0 || page >= m_model.entries().size() || point.y() < headerBand)
        return std::nullopt;
    const QList<DockContainerEntry>& entries = m_model.entries().at(page);
    const QPointF inPage(point.x() - (m_strip.value() + page * pageWidth()), point.y());
    for (int slot = 0; slot < entries.size(); ++slot) {
        if (QRectF(position(slot), QSizeF(cellWidth(), cellHeight)).contains(inPage))
            return entries.at(slot).id();
    }
    return std::nullopt;
}

void DockContainerPager::setOpaqueGlass(bool opaque) {
    m_opaqueGlass = opaque;
    update();
}

// ---- Notifications from the window

void DockContainerPager::observeNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_observations << center.addObserver(
        DockContainerNotifications::step, this, [this](const Notification& n) {
            if (const QVariant direction = n.userInfo.value(QStringLiteral("direction")); direction.isValid())
                animateStep(direction.toInt());
        });
    m_observations << center.addObserver(
        DockContainerNotifications::scroll, this, [this](const Notification& n) {
            if (const QVariant delta = n.userInfo.value(QStringLiteral("delta")); delta.isValid())
                scrollByWheel(delta.toDouble());
        });
    m_observations << center.addObserver(
        DockContainerNotifications::horizontalScroll, this, [this](const Notification& n) {
            const QVariant dx = n.userInfo.value(QStringLiteral("dx"));
            if (!dx.isValid())
                return;
            const auto flag = [&n](const char* key, bool fallback) {
                const QVariant value = n.userInfo.value(QLatin1String(key));
                return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
            };
            scrollHorizontally(dx.toDouble(), flag("isPrecise", true), flag("phaseEnded", false),
                               flag("began", false), flag("momentum", false));
        });
}

void DockContainerPager::scrollByWheel(double delta) {
    setScrollOffset(m_scrollOffset - 0.5 * delta);
}

void DockContainerPager::scrollHorizontally(double dx, bool isPrecise, bool phaseEnded, bool began,
                                            bool momentum) {
    if (began)
        resetHorizontalGesture();
    if (momentum && m_horizontalGestureConsumed)
        return;
    if (isPrecise) {
        if (m_horizontalSettle)
            m_horizontalSettle->cancel();
        m_horizontalSettle.reset();
        const double t = now();
        if (m_wheelAccumulatedX == 0)
            m_scrollVelocity.reset();
        m_scrollVelocity.record(dx, t);
        m_wheelAccumulatedX += dx;
        updateInteractiveOffset(clampedPageOffset(m_wheelAccumulatedX));
        if (phaseEnded) {
            finishHorizontalScroll(t);
            return;
        }
        m_horizontalSettle = DispatchWorkItem::make([this] { finishHorizontalScroll(now()); });
        DispatchQueue::main().asyncAfter(settleDelay, this, m_horizontalSettle);
        return;
    }
    const int direction = dx > 0 ? 1 : -1;
    if (direction != m_wheelLastDirection)
        m_wheelAccumulatedSinceFlip = 0;
    m_wheelLastDirection = direction;
    m_wheelAccumulatedSinceFlip += std::abs(dx);
    if (m_wheelAccumulatedSinceFlip < wheelStepDistance)
        return;
    const double t = now();
    if (m_wheelLastFlipAt && t - *m_wheelLastFlipAt < wheelFlipCooldown)
        return;
    animateStep(direction);
    m_wheelLastFlipAt = t;
    m_wheelAccumulatedSinceFlip = 0;
}

void DockContainerPager::resetHorizontalGesture() {
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
    m_horizontalSettle.reset();
    m_wheelAccumulatedX = 0;
    m_scrollVelocity.reset();
    m_horizontalGestureConsumed = false;
}

void DockContainerPager::finishHorizontalScroll(double time) {
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
    m_horizontalSettle.reset();
    if (m_wheelAccumulatedX == 0 || m_horizontalGestureConsumed)
        return;
    m_horizontalGestureConsumed = true;
    const double distance = m_wheelAccumulatedX;
    const double velocity = m_scrollVelocity.velocity(time);
    m_scrollVelocity.reset();
    m_wheelAccumulatedX = 0;
    const double width = pageWidth();
    const bool flick = std::abs(velocity) >= flickVelocity &&
                       std::abs(distance) >= LauncherPagingTuning::flickDistance(width);
    const bool commit = std::abs(distance) >= LauncherPagingTuning::commitDistance(width) || flick;
    const int direction = distance < 0 ? 1 : -1;
    const int target = commit ? std::clamp(m_model.index() + direction, 0, std::max(0, m_model.count() - 1))
                              : m_model.index();
    settleOnPage(target);
    if (target != m_model.index() && m_callbacks.onSelect)
        m_callbacks.onSelect(target);
}

void DockContainerPager::animateStep(int direction) {
    const int target = std::clamp(m_model.index() + direction, 0, std::max(0, m_model.count() - 1));
    if (target == m_model.index())
        return;
    settleOnPage(target);
    if (m_callbacks.onSelect)
        m_callbacks.onSelect(target);
}

double DockContainerPager::clampedPageOffset(double x) const {
    const double lower = m_model.index() + 1 < m_model.count() ? -pageWidth() : 0;
    const double upper = m_model.index() > 0 ? pageWidth() : 0;
    return std::min(upper, std::max(lower, x));
}

double DockContainerPager::maxScroll(int page) const {
    if (page < 0 || page >= m_model.entries().size())
        return 0;
    const qsizetype count = m_model.entries().at(page).size();
    const int rowCount = std::max<int>(1, int((count + columns() - 1) / columns()));
    return std::max(0.0, rowCount * cellHeight + (rowCount - 1) * rowSpacing - viewportHeight());
}

double DockContainerPager::maxScrollForCurrent() const {
    return maxScroll(m_model.index());
}

void DockContainerPager::setScrollOffset(double offset) {
    const double clamped = std::clamp(offset, 0.0, maxScrollForCurrent());
    if (clamped == m_scrollOffset)
        return;
    m_scrollOffset = clamped;
    m_hovered.reset();
    update();
}

// ---- The page strip

void DockContainerPager::updateInteractiveOffset(double offset) {
    m_strip.set(-m_model.index() * pageWidth() + offset);
}

void DockContainerPager::settleOnPage(int page) {
    m_strip.animate(-page * pageWidth(), AppMotion::selection);
}

void DockContainerPager::syncPage() {
    m_strip.set(-m_model.index() * pageWidth());
}

// ---- Pointer

void DockContainerPager::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_axis.reset();
    m_dragVelocity.reset();
    m_lastDragX = 0;
}

void DockContainerPager::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt) {
        const std::optional<QString> hovered = entryAt(event->position());
        if (hovered != m_hovered) {
            m_hovered = hovered;
            update();
        }
        return;
    }
    const QPointF translation = event->position() - *m_pressAt;
    if (!m_axis) {
        if (std::max(std::abs(translation.x()), std::abs(translation.y())) <= std::max(axisSlop, pointerSlop))
            return;
        m_axis = std::abs(translation.x()) >= std::abs(translation.y()) ? Axis::horizontal : Axis::vertical;
        m_scrollAtDragStart = m_scrollOffset;
        m_hovered.reset();
    }
    if (m_axis == Axis::vertical) {
        setScrollOffset(m_scrollAtDragStart - translation.y());
        return;
    }
    m_dragVelocity.record(translation.x() - m_lastDragX, now());
    m_lastDragX = translation.x();
    updateInteractiveOffset(clampedPageOffset(translation.x()));
}

void DockContainerPager::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    const QPointF translation = event->position() - *m_pressAt;
    const std::optional<Axis> axis = m_axis;
    m_pressAt.reset();
    m_axis.reset();
    if (!axis) {
        if (const std::optional<QString> path = entryAt(event->position()); path && m_callbacks.onOpen)
            m_callbacks.onOpen(*path);
        return;
    }
    if (axis != Axis::horizontal)
        return;
    const double predicted = translation.x() + m_dragVelocity.velocity(now()) * pointerCoast;
    const int target = LauncherPageTurnDecider::pointerTargetPage(m_model.index(), m_model.count(),
                                                                  translation.x(), predicted, pageWidth());
    settleOnPage(target);
    if (target != m_model.index() && m_callbacks.onSelect)
        m_callbacks.onSelect(target);
}

void DockContainerPager::leaveEvent(QEvent*) {
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
}

void DockContainerPager::resizeEvent(QResizeEvent*) {
    if (m_headerMenu)
        m_headerMenu->move(width() - 8 - m_headerMenu->width(), 7);
    invalidatePages();
    syncPage();
}

void DockContainerPager::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        invalidatePages();
    QWidget::changeEvent(event);
}

// ---- Painting

void DockContainerPager::invalidatePages() {
    m_pageImages.clear();
    update();
}

const QImage& DockContainerPager::pageImage(int page) {
    if (m_pageImages.size() != m_model.count())
        m_pageImages = QList<QImage>(m_model.count());
    QImage& image = m_pageImages[page];
    if (image.isNull())
        image = renderPage(page);
    return image;
}

// The page's full height of rows, every icon and label drawn once at the display's scale.
QImage DockContainerPager::renderPage(int page) const {
    const QList<DockContainerEntry>& entries = m_model.entries().at(page);
    const int rowCount = std::max<int>(1, int((entries.size() + columns() - 1) / columns()));
    const double dpr = devicePixelRatioF();
    const QSizeF size(pageWidth(), rowCount * cellHeight + (rowCount - 1) * rowSpacing);
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const int icon = iconSize();
    const bool showsLabel = m_preferences.showAppNameBelowIcon();
    const int fontSize = labelFontSize();
    const int labelHeight = roundedHalfAway(1.4 * fontSize);
    constexpr double labelGap = 2;
    const double contentHeight = icon + labelGap + labelHeight;
    const QFont font = AppTypography::label(fontSize);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(AppColor::textPrimary(palette()));
    for (int slot = 0; slot < entries.size(); ++slot) {
        const DockContainerEntry& entry = entries.at(slot);
        const QPointF origin((cellWidth() + columnSpacing) * (slot % columns()),
                             (cellHeight + rowSpacing) * (slot / columns()));
        const double top = origin.y() + (cellHeight - contentHeight) / 2;
        const QRectF iconRect(origin.x() + (cellWidth() - icon) / 2, top, icon, icon);
        const QImage bitmap = IconRasterizer::shared().rasterized(entry.icon(), entry.id(), icon, dpr);
        if (!bitmap.isNull())
            painter.drawImage(iconRect, bitmap);
        if (!showsLabel)
            continue;
        const QRectF labelRect(origin.x() + 1, iconRect.bottom() + labelGap, cellWidth() - 2, labelHeight);
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(entry.name(), Qt::ElideRight, labelRect.width()));
    }
    return image;
}

void DockContainerPager::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const double reveal = std::clamp(m_reveal.value(), 0.0, 1.0);
    painter.setOpacity(reveal);
    const double scale = 0.96 + 0.04 * reveal;
    painter.translate(width() / 2.0, height());
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height());

    const QRectF bounds = QRectF(rect());
    const AppCornerShape shape(AppCornerRole::panel);
    const double materialOpacity = m_opaqueGlass ? 1.0 : m_preferences.materialOpacity();
    GlassPainter::paintGlass(painter, bounds, shape, GlassStyle{materialOpacity, panelCornerRadius},
                             palette());
    painter.save();
    painter.setClipPath(shape.path(bounds));
    paintStrip(painter);
    paintHeader(painter);
    painter.restore();
    painter.setPen(QPen(AppColor::borderSubtle(palette()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape.path(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void DockContainerPager::paintHeader(QPainter& painter) const {
    QFont font = AppTypography::label(12, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(AppColor::textPrimary(palette()));
    const QRectF band(8, 8, width() - 16, 16);
    painter.drawText(
        band, Qt::AlignCenter,
        QFontMetricsF(font).elidedText(m_model.currentName(), Qt::ElideRight, band.width() - 44));
}

void DockContainerPager::paintStrip(QPainter& painter) {
    const QRectF viewport(0, 0, pageWidth(), viewportHeight() + headerBand);
    if (m_model.count() == 0) {
        paintHint(painter, viewport, QStringLiteral("AppLibraryEmptyCollectionHint"));
        return;
    }
    const double fadeStrength = std::clamp(m_scrollOffset / headerBand, 0.0, 1.0);
    QImage layer;
    QPainter* target = &painter;
    std::optional<QPainter> layerPainter;
    if (fadeStrength > 0) {
        layer = QImage((viewport.size() * devicePixelRatioF()).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatioF());
        layer.fill(Qt::transparent);
        layerPainter.emplace(&layer);
        target = &*layerPainter;
    }
    for (int page = 0; page < m_model.count(); ++page) {
        const double x = m_strip.value() + page * pageWidth();
        if (x <= -pageWidth() || x >= pageWidth())
            continue;
        const QRectF pageRect(x, 0, pageWidth(), viewport.height());
        if (m_model.entries().value(page).isEmpty()) {
            paintHint(*target, pageRect, QStringLiteral("ContainerEmptyHint"));
            continue;
        }
        const double scroll = page == m_model.index() ? m_scrollOffset : 0;
        target->save();
        target->setClipRect(pageRect & viewport);
        target->drawImage(QPointF(x, headerBand - scroll), pageImage(page));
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
    paintHover(painter);
}

void DockContainerPager::paintHover(QPainter& painter) const {
    if (!m_hovered || m_strip.isAnimating())
        return;
    const int page = m_model.index();
    const QList<DockContainerEntry>& entries = m_model.entries().value(page);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [this](const DockContainerEntry& e) { return e.id() == *m_hovered; });
    if (found == entries.end())
        return;
    const int slot = int(found - entries.begin());
    const QPointF origin = position(slot) + QPointF(m_strip.value() + page * pageWidth(), 0);
    const int icon = iconSize();
    const double contentHeight = icon + 2 + roundedHalfAway(1.4 * labelFontSize());
    const QPointF centre(origin.x() + cellWidth() / 2,
                         origin.y() + (cellHeight - contentHeight) / 2 + icon / 2.0);
    const double hoverSide = icon * 1.25;
    const QImage bitmap =
        IconRasterizer::shared().rasterized(found->icon(), found->id(), hoverSide, devicePixelRatioF());
    painter.save();
    painter.setClipRect(QRectF(0, headerBand, width(), height() - headerBand));
    painter.drawImage(QRectF(centre - QPointF(hoverSide / 2, hoverSide / 2), QSizeF(hoverSide, hoverSide)),
                      bitmap);
    painter.restore();
}

void DockContainerPager::paintHint(QPainter& painter, const QRectF& rect, const QString& key) const {
    painter.save();
    painter.setFont(AppTypography::label(11));
    painter.setOpacity(painter.opacity() * 0.7);
    painter.setPen(AppColor::textSecondary(palette()));
    painter.drawText(rect.adjusted(12, headerBand, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     Bundle::main().localizedString(key));
    painter.restore();
}

double DockContainerPager::now() {
    return std::chrono::duration<double>(MainClock::current().now().time_since_epoch()).count();
}
