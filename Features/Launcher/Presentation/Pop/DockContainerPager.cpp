#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"

#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Pop/DockContainerDragGrid.h"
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
#include <QLineF>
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
        resetShownOrder();
        registerFrames();
        update();
    });
    connect(&m_preferences, &LauncherPreferences::showAppNameBelowIconChanged, this,
            [this] { invalidatePages(); });
    // The preferences announce a value before they hold it.
    connect(&m_preferences, &LauncherPreferences::popDragEnabledChanged, this, [this](bool on) {
        if (on && isVisible())
            setUpDragIfNeeded(true);
    });
    connect(&m_model, &DockContainerPagerModel::contentChanged, this, [this] {
        m_scrollOffset = std::clamp(m_scrollOffset, 0.0, maxScrollForCurrent());
        setAccessibleName(m_model.currentName());
        resetShownOrder();
        invalidatePages();
        registerFrames();
    });
    connect(&m_model, &DockContainerPagerModel::entriesChanged, this, [this](int page) {
        if (page < m_pageImages.size())
            m_pageImages[page] = QImage();
        if (page == m_model.index()) {
            slideToNewOrder();
            registerFrames();
        }
        update();
    });
    m_slide.set(1.0);
    m_slide.onChange = [this](const double&) { update(); };
    resetShownOrder();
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
    if (isDragging())
        return;
    setScrollOffset(m_scrollOffset - 0.5 * delta);
}

void DockContainerPager::scrollHorizontally(double dx, bool isPrecise, bool phaseEnded, bool began,
                                            bool momentum) {
    if (isDragging())
        return;
    if (began)
        resetHorizontalGesture();
    if (momentum && m_horizontalGestureConsumed)
        return;
    if (isPrecise) {
        if (m_horizontalSettle)
            m_horizontalSettle->cancel();
        m_horizontalSettle.reset();
        const double t = now();
        if (m_accumulator.travel() == 0)
            m_accumulator.resetSwipe();
        m_accumulator.add(dx, t);
        updateInteractiveOffset(clampedPageOffset(m_accumulator.travel()));
        if (phaseEnded) {
            finishHorizontalScroll(t);
            return;
        }
        m_horizontalSettle = DispatchWorkItem::make([this] { finishHorizontalScroll(now()); });
        DispatchQueue::main().asyncAfter(settleDelay, this, m_horizontalSettle);
        return;
    }
    if (const int direction = m_accumulator.wheelTurn(dx, now()))
        animateStep(direction);
}

void DockContainerPager::resetHorizontalGesture() {
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
    m_horizontalSettle.reset();
    m_accumulator.resetSwipe();
    m_horizontalGestureConsumed = false;
}

void DockContainerPager::finishHorizontalScroll(double time) {
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
    m_horizontalSettle.reset();
    if (m_accumulator.travel() == 0 || m_horizontalGestureConsumed)
        return;
    m_horizontalGestureConsumed = true;
    const int target = m_accumulator.landingPage(m_model.index(), m_model.count(), pageWidth(), time);
    m_accumulator.resetSwipe();
    settleOnPage(target);
    if (target != m_model.index() && m_callbacks.onSelect)
        m_callbacks.onSelect(target);
}

void DockContainerPager::animateStep(int direction) {
    if (isDragging())
        return;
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
    registerFrames();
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
    m_pressedEntry.reset();
    if (m_drag && m_preferences.popDragEnabled() && !m_strip.isAnimating())
        m_pressedEntry = entryAt(event->position());
}

void DockContainerPager::mouseMoveEvent(QMouseEvent* event) {
    if (isDragging())
        return;
    if (m_pressAt && m_pressedEntry) {
        // A press on an icon: past the threshold it picks the icon up instead of moving the page.
        if (QLineF(*m_pressAt, event->position()).length() >= dragThreshold)
            startItemDrag();
        return;
    }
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
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedEntry.reset();
    if (m_drag && (m_drag->isDragging() || m_drag->consumeClickSuppression())) {
        m_pressAt.reset();
        m_axis.reset();
        return;
    }
    if (!m_pressAt)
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

void DockContainerPager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setUpDragIfNeeded(m_preferences.popDragEnabled());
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
    m_cellImages.clear();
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

// The page's full height of rows, from the cells' images.
QImage DockContainerPager::renderPage(int page) const {
    const QList<DockContainerEntry>& entries = m_model.entries().at(page);
    const int rowCount = std::max<int>(1, int((entries.size() + columns() - 1) / columns()));
    const double dpr = devicePixelRatioF();
    const QSizeF size(pageWidth(), rowCount * cellHeight + (rowCount - 1) * rowSpacing);
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    auto* self = const_cast<DockContainerPager*>(this);
    for (int slot = 0; slot < entries.size(); ++slot)
        painter.drawImage(slotOrigin(slot), self->cellImage(entries.at(slot)));
    return image;
}

// One cell (icon and label) drawn once at the display's scale.
const QImage& DockContainerPager::cellImage(const DockContainerEntry& entry) {
    const auto cached = m_cellImages.constFind(entry.id());
    if (cached != m_cellImages.cend())
        return *cached;
    const double dpr = devicePixelRatioF();
    QImage image((QSizeF(cellWidth(), cellHeight) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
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
    const double top = (cellHeight - contentHeight) / 2;
    const QRectF iconRect((cellWidth() - icon) / 2, top, icon, icon);
    const QImage bitmap = IconRasterizer::shared().rasterized(entry.icon(), entry.id(), icon, dpr);
    if (!bitmap.isNull())
        painter.drawImage(iconRect, bitmap);
    if (showsLabel) {
        const QFont font = AppTypography::label(fontSize);
        painter.setFont(font);
        painter.setPen(AppColor::textPrimary(palette()));
        const QRectF labelRect(1, iconRect.bottom() + labelGap, cellWidth() - 2, labelHeight);
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(entry.name(), Qt::ElideRight, labelRect.width()));
    }
    painter.end();
    return *m_cellImages.insert(entry.id(), image);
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
        if (page == m_model.index() && (isDragging() || m_slide.isAnimating())) {
            target->save();
            target->setClipRect(QRectF(pageRect.x(), headerBand, pageWidth(), viewportHeight()) & viewport);
            paintLivePage(*target, page, x);
            target->restore();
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
    if (!m_hovered || m_strip.isAnimating() || isDragging())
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

// ---- Dragging icons

bool DockContainerPager::isDragging() const {
    return m_drag && m_drag->isDragging();
}

void DockContainerPager::setUpDragIfNeeded(bool dragEnabled) {
    if (m_drag || !dragEnabled)
        return;
    auto grid =
        std::make_unique<DockContainerDragGrid>(m_model, [this](const QString& id, const QStringList& paths) {
            if (m_callbacks.onReorder)
                m_callbacks.onReorder(id, paths);
        });
    grid->onAutoScroll = [this](QPointF point) { autoScroll(point); };
    m_dragGrid = grid.get();
    m_drag = std::make_unique<LauncherDragController>(std::move(grid));
    m_drag->setEventRoot(this);
    m_preview = new LauncherDragPreviewView(this);
    m_preview->hide();
    connect(m_drag.get(), &LauncherDragController::draggingItemIDChanged, this, [this] {
        updatePreview();
        update();
    });
    connect(m_drag.get(), &LauncherDragController::previewChanged, this, [this] { updatePreview(); });
    registerFrames();
}

void DockContainerPager::startItemDrag() {
    const std::optional<QString> id = std::exchange(m_pressedEntry, std::nullopt);
    const std::optional<QPointF> pressAt = std::exchange(m_pressAt, std::nullopt);
    m_axis.reset();
    if (!id || !pressAt || !m_drag || !m_preferences.popDragEnabled())
        return;
    const int page = m_model.index();
    const QList<DockContainerEntry> entries = m_model.entries().value(page);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const DockContainerEntry& entry) { return entry.id() == *id; });
    if (found == entries.end())
        return;
    m_hovered.reset();
    m_dragGrid->setPage(page);
    registerFrames();
    const int slot = int(found - entries.begin());
    // The item as the drag grid lists it.
    const QList<LauncherItem> items = m_dragGrid->items();
    m_drag->startDrag(items.at(slot), mapTo(window(), *pressAt), slotFrameInWindow(slot));
    update();
}

QPointF DockContainerPager::slotOrigin(int slot) const {
    return {(cellWidth() + columnSpacing) * (slot % columns()),
            (cellHeight + rowSpacing) * (slot / columns())};
}

QRectF DockContainerPager::slotFrameInWindow(int slot) const {
    const int page = m_model.index();
    const QPointF origin =
        slotOrigin(slot) + QPointF(m_strip.value() + page * pageWidth(), headerBand - m_scrollOffset);
    return {mapTo(window(), origin), QSizeF(cellWidth(), cellHeight)};
}

// The cells' frames for the engine's hit tests: the selected page's, where they now stand.
void DockContainerPager::registerFrames() {
    if (!m_drag)
        return;
    QSet<QString> registered;
    const QList<DockContainerEntry> entries = m_model.entries().value(m_model.index());
    for (int slot = 0; slot < entries.size(); ++slot) {
        const QString itemID = LauncherItem::app(entries.at(slot).app).id();
        m_drag->setFrame(slotFrameInWindow(slot), itemID);
        registered.insert(itemID);
    }
    for (const QString& gone : std::as_const(m_registeredFrames)) {
        if (!registered.contains(gone))
            m_drag->setFrame(QRectF(), gone);
    }
    m_registeredFrames = registered;
}

void DockContainerPager::resetShownOrder() {
    m_shownIDs.clear();
    for (const DockContainerEntry& entry : m_model.entries().value(m_model.index()))
        m_shownIDs.append(entry.id());
    m_slideFrom.clear();
    m_slide.set(1.0);
}

// The selected page's cells slide from where they are shown to their slots in the new order.
void DockContainerPager::slideToNewOrder() {
    QHash<QString, QPointF> from;
    for (int slot = 0; slot < m_shownIDs.size(); ++slot)
        from.insert(m_shownIDs.at(slot), shownOrigin(m_shownIDs.at(slot), slot));
    m_shownIDs.clear();
    for (const DockContainerEntry& entry : m_model.entries().value(m_model.index()))
        m_shownIDs.append(entry.id());
    m_slideFrom = std::move(from);
    m_slide.set(0.0);
    m_slide.animate(1.0, AppMotion::reorder);
}

QPointF DockContainerPager::shownOrigin(const QString& id, int slot) const {
    const QPointF to = slotOrigin(slot);
    const auto from = m_slideFrom.constFind(id);
    if (from == m_slideFrom.cend() || m_slide.value() >= 1.0)
        return to;
    return *from + (to - *from) * m_slide.value();
}

void DockContainerPager::paintLivePage(QPainter& painter, int page, double x) {
    const QList<DockContainerEntry> entries = m_model.entries().value(page);
    for (int slot = 0; slot < entries.size(); ++slot) {
        const DockContainerEntry& entry = entries.at(slot);
        if (m_drag && m_drag->isDraggingItem(LauncherItem::app(entry.app).id()))
            continue;
        const QPointF origin = shownOrigin(entry.id(), slot) + QPointF(x, headerBand - m_scrollOffset);
        painter.drawImage(origin, cellImage(entry));
    }
}

// The picked-up icon floats under the pointer, a little larger, with its name when names are shown.
void DockContainerPager::updatePreview() {
    if (!m_drag || !m_preview)
        return;
    if (!m_drag->preview() || !m_drag->draggingItem()) {
        m_preview->hide();
        return;
    }
    m_preview->setProps({*m_drag->draggingItem(), double(iconSize()), previewLabelWidth,
                         m_preferences.showAppNameBelowIcon(), double(labelFontSize()), pickupScale,
                         m_preferences.materialOpacity()});
    m_preview->setCenter(mapFrom(window(), m_drag->preview()->center()));
    if (!m_preview->isVisible()) {
        m_preview->show();
        m_preview->raise();
    }
}

void DockContainerPager::autoScroll(QPointF windowPoint) {
    const double maximum = maxScrollForCurrent();
    const double height = viewportHeight();
    if (maximum <= 0 || height <= 0)
        return;
    const QRectF viewport(mapTo(window(), QPointF(0, headerBand)), QSizeF(pageWidth(), height));
    const double band = std::min(height / 3, 44.0);
    double step = 0;
    int direction = 0;
    if (windowPoint.y() > viewport.bottom() - band) {
        step = std::clamp((windowPoint.y() - (viewport.bottom() - band)) * 0.4, 1.0, 12.0);
        direction = 1;
    } else if (windowPoint.y() < viewport.top() + band) {
        step = std::clamp((viewport.top() + band - windowPoint.y()) * 0.4, 1.0, 12.0);
        direction = -1;
    } else {
        return;
    }
    const double next = std::clamp(m_scrollOffset + step * direction, 0.0, maximum);
    if (next == m_scrollOffset)
        return;
    setScrollOffset(next);
    // The hover step again at the pointer, over the rows now under it.
    if (LauncherDragController* engine = m_drag.get())
        DispatchQueue::main().async(engine, [engine] { engine->refreshHover(); });
}
