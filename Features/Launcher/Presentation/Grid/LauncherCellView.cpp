/*
 * Paints one grid cell and turns its mouse input and position into callbacks. setContent()
 * compares the new content with the last, starts the icon and drop-glass animations toward their
 * resting values and asks for a repaint; the animations repaint on each change, and paint()
 * combines the content with the current motion. Geometry and visibility events report the cell's
 * window frame, skipping repeats. A press is remembered until it turns into a drag or the button
 * is released, and a release inside the cell activates it.
 */
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"

#include "Features/Launcher/Domain/LauncherCellLayout.h"
#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Platform/DesignSystem/AppMotion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Compares cache keys rather than pixels: copies sharing their data match, while separately drawn
// images with the same pixels count as different and cause a repaint.
bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b) {
    return a.has_value() == b.has_value() && (!a || a->cacheKey() == b->cacheKey());
}

} // namespace

// apply() skips the repaint when this holds, so a field left out here would leave the cell stale
// when only that field changed.
bool operator==(const LauncherCellView::Content& a, const LauncherCellView::Content& b) {
    return a.itemID == b.itemID && a.itemName == b.itemName && sameImage(a.icon, b.icon) &&
           sameImage(a.label, b.label) && a.showsLabel == b.showsLabel &&
           a.reservesLabelSpace == b.reservesLabelSpace && a.iconSize == b.iconSize &&
           a.labelWidth == b.labelWidth && a.labelHeight == b.labelHeight &&
           a.labelFontSize == b.labelFontSize && a.labelGap == b.labelGap && a.isSelected == b.isSelected &&
           a.isDropTarget == b.isDropTarget && a.materialOpacity == b.materialOpacity &&
           a.isDimmed == b.isDimmed && a.isEnabled == b.isEnabled && a.canActivate == b.canActivate &&
           a.canDrag == b.canDrag && a.frameEpoch == b.frameEpoch;
}

LauncherCellView::LauncherCellView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconScale.onChange = [this](const double&) { update(); };
    m_dropGlass.onChange = [this](const double&) { update(); };
}

bool LauncherCellView::setContent(const Content& content, double hoverScale) {
    const bool changed = apply(content, hoverScale);
    // A new epoch forgets the last report, so the frame is sent again even if it has not moved.
    if (content.frameEpoch != m_lastFrameEpoch) {
        m_lastFrameEpoch = content.frameEpoch;
        m_lastReportedFrame.reset();
    }
    reportFrame();
    return changed;
}

bool LauncherCellView::apply(const Content& content, double hoverScale) {
    const double scale = devicePixelRatioF();
    // The display scale takes part, so a move to a screen of another density repaints unchanged
    // content.
    if (scale == m_appliedScale && content == m_content && hoverScale == m_hoverScale)
        return false;
    // An applied scale of 0 means nothing was applied yet, so this has to run before the scale is
    // stored.
    animateMotion(content, hoverScale, m_appliedScale == 0);
    m_appliedScale = scale;
    m_content = content;
    m_hoverScale = hoverScale;
    setAttribute(Qt::WA_TransparentForMouseEvents, !content.isEnabled);
    update();
    return true;
}

void LauncherCellView::animateMotion(const Content& content, double hoverScale, bool isFirst) {
    const Motion target = restingMotion(content, hoverScale);
    if (isFirst) {
        m_iconScale.set(target.iconScale);
        m_dropGlass.set(target.dropGlass);
        return;
    }
    // Compared with the target, not the current value, so content set again midway does not
    // restart the animation.
    if (target.iconScale != m_iconScale.target())
        m_iconScale.animate(target.iconScale, AppMotion::selection);
    if (target.dropGlass != m_dropGlass.target())
        m_dropGlass.animate(target.dropGlass, AppMotion::reorder);
}

LauncherCellView::Motion LauncherCellView::restingMotion(const Content& content, double hoverScale) {
    return {content.isSelected ? hoverScale : 1, content.isDropTarget ? 1.0 : 0.0};
}

void LauncherCellView::setOverflow(const QMargins& overflow) {
    if (overflow == m_overflow)
        return;
    m_overflow = overflow;
    update();
}

QMarginsF LauncherCellView::overflow(const Content& content, QSizeF size, double hoverScale) {
    // paint() draws nothing for a dimmed cell, so it needs no room.
    if (content.isDimmed)
        return {};
    const double block = LauncherCellLayout::blockHeight(content.iconSize, content.labelGap,
                                                         content.labelHeight, content.reservesLabelSpace);
    const double top = (size.height() - block) * 0.5;
    QMarginsF result;
    // Icon and glass share a centre, so the larger growth covers both.
    const double grown =
        std::max(content.isSelected ? hoverScale : 1, content.isDropTarget ? dropGlassScale : 1);
    if (grown > 1) {
        // Example: a selected icon of side 64 at hover scale 1.1 grows 64 × 0.1 × 0.5 = 3.2 on
        // each side; with 2 above the block and a cell 68 wide, top and sides each need 1.2.
        const double growth = content.iconSize * (grown - 1) * 0.5;
        result.setTop(std::max(0.0, growth - top));
        const double side = std::max(0.0, growth + (content.iconSize - size.width()) * 0.5);
        result.setLeft(side);
        result.setRight(side);
    }
    if (content.showsLabel && content.label && !content.label->isNull()) {
        const QSizeF label = content.label->deviceIndependentSize();
        const double centreY = LauncherCellLayout::labelCentreY(top + content.iconSize + content.labelGap,
                                                                content.labelHeight, label.height());
        // The label bitmap is centred on its line, so half its height below that line may pass the
        // cell's bottom edge; the sides keep the larger of icon and label needs.
        result.setBottom(std::max(0.0, centreY + label.height() * 0.5 - size.height()));
        const double side = std::max(0.0, (label.width() - size.width()) * 0.5);
        result.setLeft(std::max(result.left(), side));
        result.setRight(std::max(result.right(), side));
    }
    return result;
}

// Without a label height, 1.4 times the font size rounded up: size 12 gives 16.8, so 17.
double LauncherCellView::textLabelHeight(const Content& content) {
    return content.labelHeight > 0 ? content.labelHeight : std::ceil(content.labelFontSize * 1.4);
}

void LauncherCellView::paint(QPainter& painter, const QRectF& bounds, const Content& content, Motion motion) {
    if (content.isDimmed)
        return;
    const double block = LauncherCellLayout::blockHeight(content.iconSize, content.labelGap,
                                                         content.labelHeight, content.reservesLabelSpace);
    const double top = bounds.top() + (bounds.height() - block) * 0.5;
    const double midX = bounds.center().x();
    // Drawn before the icon so the icon lies on top. Halfway through, its size factor is 0.85 +
    // 0.15 × 0.5 = 0.925.
    if (motion.dropGlass > 0) {
        // Centred on the icon; it fades in while growing from 0.85 of its size.
        const double appear = dropGlassAppearScale + (1 - dropGlassAppearScale) * motion.dropGlass;
        const double side = content.iconSize * dropGlassScale * appear;
        const QPointF centre(midX, top + content.iconSize * 0.5);
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(motion.dropGlass, 0.0, 1.0));
        FolderContainerView::paint(painter, QRectF(centre - QPointF(side, side) * 0.5, QSizeF(side, side)),
                                   {}, side, FolderContainerView::cornerRadiusRatio, false, 1,
                                   content.materialOpacity, painter.device()->devicePixelRatioF());
        painter.restore();
    }
    if (content.icon && !content.icon->isNull()) {
        const double iconScale = motion.iconScale;
        const double side = content.iconSize * iconScale;
        const QRectF iconRect(midX - side * 0.5, top + (content.iconSize - side) * 0.5, side, side);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, iconScale != 1);
        painter.drawImage(iconRect, *content.icon);
    }
    if (!content.showsLabel)
        return;
    const double bandTop = top + content.iconSize + content.labelGap;
    if (content.label && !content.label->isNull()) {
        // Placed as a folder tile places its label, so names in a row share one line.
        const QSizeF size = content.label->deviceIndependentSize();
        const double centreY = LauncherCellLayout::labelCentreY(bandTop, content.labelHeight, size.height());
        painter.drawImage(QRectF(QPointF(midX - size.width() * 0.5, centreY - size.height() * 0.5), size),
                          *content.label);
        return;
    }
    // No label bitmap yet: the name is drawn as text, in the warm-up's font and colour, centred on
    // the label band.
    const double lineY = bandTop + std::max(content.labelHeight, 0.0) * 0.5;
    const double height = textLabelHeight(content);
    const QFont font = GridBitmapWarmup::labelFont(content.labelFontSize);
    const QRectF textRect(midX - content.labelWidth * 0.5, lineY - height * 0.5, content.labelWidth, height);
    painter.setFont(font);
    painter.setPen(GridBitmapWarmup::labelColor());
    const QString text = QFontMetricsF(font).elidedText(content.itemName, Qt::ElideRight, content.labelWidth);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void LauncherCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, bounds(), m_content, motion());
}

QRectF LauncherCellView::frameInWindow() const {
    return QRectF(bounds().translated(mapTo(window(), QPoint(0, 0))));
}

void LauncherCellView::reportFrame() {
    // With no callback nothing is recorded, so one installed later still gets the frame at the
    // next report.
    if (!m_callbacks.onFrameChange)
        return;
    const QRectF frame = isVisible() ? frameInWindow() : QRectF();
    if (m_lastReportedFrame && *m_lastReportedFrame == frame)
        return;
    m_lastReportedFrame = frame;
    m_callbacks.onFrameChange(m_content.itemID, frame);
}

void LauncherCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !bounds().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // A dimmed cell takes the press but stores no start point, so it cannot be dragged.
    if (m_content.isEnabled && !m_content.isDimmed)
        m_pressInWindow = event->scenePosition();
}

void LauncherCellView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_content.isEnabled || !m_content.canDrag || !m_pressInWindow)
        return;
    // Window coordinates keep the distance right even if the cell moves under the pointer.
    const QPointF travel = event->scenePosition() - *m_pressInWindow;
    if (std::hypot(travel.x(), travel.y()) < dragThreshold)
        return;
    const QPointF press = *m_pressInWindow;
    // Cleared before the callback, so one press starts at most one drag.
    m_pressInWindow.reset();
    if (m_callbacks.onStartDrag)
        m_callbacks.onStartDrag(m_content.itemID, press, frameInWindow());
}

void LauncherCellView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressInWindow.reset();
    // As with any button, a press taken off the cell before the release is no click.
    if (!m_content.isEnabled || !m_content.canActivate || !bounds().contains(event->position().toPoint()))
        return;
    // The owner's last word: releasing over the cell after a drag began there also gets this far.
    if (m_callbacks.shouldSuppressClick && m_callbacks.shouldSuppressClick())
        return;
    if (m_callbacks.onActivate)
        m_callbacks.onActivate(m_content.itemID, frameInWindow());
}

// Only moves within the parent arrive here; when an ancestor moves, the next setContent() reports
// the new frame.
void LauncherCellView::moveEvent(QMoveEvent*) {
    reportFrame();
}

void LauncherCellView::resizeEvent(QResizeEvent*) {
    reportFrame();
}

void LauncherCellView::showEvent(QShowEvent*) {
    reportFrame();
}

// Qt has already marked the widget invisible here, so an empty frame goes out.
void LauncherCellView::hideEvent(QHideEvent*) {
    reportFrame();
}
