/*
 * Draws one grid tile and turns mouse input on it into a tap or the start of a drag. Props enter
 * through setProps(), which ignores those that change nothing, and otherwise steers two animated
 * values to the new resting state and asks for a repaint. The drawing itself is a static function
 * of props and motion, so it needs no widget, and overflow() repeats its layout to tell how far it
 * reaches past the tile. Press, move and release share the press state.
 */
#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"

#include "Features/Launcher/Domain/LauncherCellLayout.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Copies of one QImage share a cacheKey(), while images made separately differ even with equal
// pixels; such a pair only costs a repaint. Two absent images count as the same.
bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b) {
    return a.has_value() == b.has_value() && (!a || a->cacheKey() == b->cacheKey());
}

bool sameApp(const AppInfo& a, const AppInfo& b) {
    return a.url == b.url && a.name == b.name && a.icon == b.icon;
}

} // namespace

// Items match only within one kind; an app against a folder falls through to false. A folder's
// whole app list is compared in order, so a change in its twelfth app counts although
// folderTiles() takes at most nine.
bool LauncherItemButton::isVisuallySameItem(const LauncherItem& a, const LauncherItem& b) {
    if (a.appInfo() && b.appInfo())
        return sameApp(*a.appInfo(), *b.appInfo());
    if (a.folderInfo() && b.folderInfo()) {
        const FolderInfo& x = *a.folderInfo();
        const FolderInfo& y = *b.folderInfo();
        if (x.id != y.id || x.name != y.name || x.apps.size() != y.apps.size())
            return false;
        for (qsizetype i = 0; i < x.apps.size(); ++i) {
            if (!sameApp(x.apps[i], y.apps[i]))
                return false;
        }
        return true;
    }
    if (a.emptyToken() && b.emptyToken())
        return *a.emptyToken() == *b.emptyToken();
    return false;
}

// setProps() stops when this answers true, so a field added to Props has to be compared here too,
// or a change in it alone never reaches the tile.
bool operator==(const LauncherItemButton::Props& a, const LauncherItemButton::Props& b) {
    return LauncherItemButton::isVisuallySameItem(a.item, b.item) && a.iconSize == b.iconSize &&
           a.labelWidth == b.labelWidth && a.isSelected == b.isSelected &&
           a.showAppNameBelowIcon == b.showAppNameBelowIcon && a.isRenaming == b.isRenaming &&
           a.labelFontSize == b.labelFontSize && a.labelGap == b.labelGap && a.labelHeight == b.labelHeight &&
           a.contentPadding == b.contentPadding && a.isDropTarget == b.isDropTarget &&
           a.isCombineCandidate == b.isCombineCandidate && a.isDragging == b.isDragging &&
           a.canDrag == b.canDrag && sameImage(a.rasterizedIcon, b.rasterizedIcon) &&
           sameImage(a.rasterizedLabel, b.rasterizedLabel) && a.materialOpacity == b.materialOpacity;
}

LauncherItemButton::LauncherItemButton(QWidget* parent)
    : QWidget(parent) {
    m_slotScale.onChange = [this](const double&) { update(); };
    m_dropTarget.onChange = [this](const double&) { update(); };
}

bool LauncherItemButton::setProps(const Props& props) {
    const double scale = devicePixelRatioF();
    // The scale takes part because bitmaps are rasterized for it: a screen with another pixel
    // ratio needs a repaint with the same props. m_appliedScale starts at 0, so the first call
    // gets past this check even with default props.
    if (props == m_props && scale == m_appliedScale)
        return false;
    // Has to run before m_appliedScale is stored, since 0 there marks the first call.
    animateMotion(props, m_appliedScale == 0);
    m_props = props;
    m_appliedScale = scale;
    update();
    return true;
}

LauncherItemButton::Motion LauncherItemButton::restingMotion(const Props& props) {
    return {props.isSelected ? selectedScale : 1, props.isDropTarget ? 1.0 : 0.0};
}

void LauncherItemButton::animateMotion(const Props& props, bool isFirst) {
    const Motion target = restingMotion(props);
    // The first props take effect at once: a tile created already selected appears enlarged and
    // does not grow into it.
    if (isFirst) {
        m_slotScale.set(target.slotScale);
        m_dropTarget.set(target.dropTarget);
        return;
    }
    // Compared with the target, not the value on screen, so props that change for another reason
    // mid-animation leave the running motion alone.
    if (target.slotScale != m_slotScale.target())
        m_slotScale.animate(target.slotScale, AppMotion::selection);
    if (target.dropTarget != m_dropTarget.target())
        m_dropTarget.animate(target.dropTarget, AppMotion::reorder);
}

void LauncherItemButton::setOverflow(const QMargins& overflow) {
    if (overflow == m_overflow)
        return;
    m_overflow = overflow;
    update();
}

// Works out how far paint() reaches past a tile of this size, never below 0 on a side. It uses the
// resting scale, not the animated one, and measures the label only when the props carry its
// bitmap.
QMarginsF LauncherItemButton::overflow(const Props& props, QSizeF size) {
    if (props.isDragging)
        return {};
    const QString name = props.item.name();
    const bool reservesLabel = LauncherCellLayout::reservesLabel(props.showAppNameBelowIcon, name);
    const double block =
        LauncherCellLayout::blockHeight(props.iconSize, props.labelGap, props.labelHeight, reservesLabel);
    // The same vertical centring as in paint(); the two have to change together, or the room no
    // longer fits the drawing.
    const double top = props.contentPadding + (size.height() - 2 * props.contentPadding - block) * 0.5;
    QMarginsF result;
    const double grown =
        (props.isSelected ? selectedScale : 1) * (props.isDropTarget ? dropTargetGlassScale : 1);
    if (grown > 1) {
        // Half the growth falls on each side. A selected 80 point icon gains 80 * 0.25 * 0.5 = 10:
        // with the slot 4 below the tile's top, 6 reach past it, and in a tile 90 wide 10 - 5 = 5
        // reach past left and right.
        const double growth = props.iconSize * (grown - 1) * 0.5;
        result.setTop(std::max(0.0, growth - top));
        const double side = std::max(0.0, growth + (props.iconSize - size.width()) * 0.5);
        result.setLeft(side);
        result.setRight(side);
    }
    const bool showsLabel =
        LauncherCellLayout::showsLabel(props.showAppNameBelowIcon, name, props.isRenaming);
    if (showsLabel && props.rasterizedLabel && !props.rasterizedLabel->isNull()) {
        const QSizeF label = props.rasterizedLabel->deviceIndependentSize();
        const double centreY = LauncherCellLayout::labelCentreY(top + props.iconSize + props.labelGap,
                                                                props.labelHeight, label.height());
        result.setBottom(std::max(0.0, centreY + label.height() * 0.5 - size.height()));
        const double side = std::max(0.0, (label.width() - size.width()) * 0.5);
        result.setLeft(std::max(result.left(), side));
        result.setRight(std::max(result.right(), side));
    }
    return result;
}

QList<FolderContainerView::FolderTile> LauncherItemButton::folderTiles(const LauncherItem& item) {
    QList<FolderContainerView::FolderTile> tiles;
    if (const FolderInfo* folder = item.folderInfo()) {
        for (qsizetype i = 0; i < std::min<qsizetype>(folder->apps.size(), maximumTiles); ++i)
            tiles.append({folder->apps[i].id(), IconSourceResolver::shared().displayIcon(folder->apps[i])});
    }
    return tiles;
}

void LauncherItemButton::paint(QPainter& painter, const QRectF& bounds, const Props& props, double scale,
                               Motion motion) {
    if (props.isDragging)
        return;
    const QString name = props.item.name();
    const bool showsLabel =
        LauncherCellLayout::showsLabel(props.showAppNameBelowIcon, name, props.isRenaming);
    const bool reservesLabel = LauncherCellLayout::reservesLabel(props.showAppNameBelowIcon, name);
    const QRectF inner = bounds.adjusted(props.contentPadding, props.contentPadding, -props.contentPadding,
                                         -props.contentPadding);
    const double block =
        LauncherCellLayout::blockHeight(props.iconSize, props.labelGap, props.labelHeight, reservesLabel);
    const double top = inner.top() + (inner.height() - block) * 0.5;
    const double midX = inner.center().x();
    const QRectF slot(midX - props.iconSize * 0.5, top, props.iconSize, props.iconSize);
    const double slotScale = motion.slotScale;
    // Scaled about the slot's centre, while the label is placed from the unscaled slot and so
    // stays still as the icon springs.
    const QRectF scaledSlot(slot.center().x() - slot.width() * slotScale * 0.5,
                            slot.center().y() - slot.height() * slotScale * 0.5, slot.width() * slotScale,
                            slot.height() * slotScale);
    // Limited for use as an opacity; the glass sizes below take the raw value, so a motion running
    // past 1 still shows in them.
    const double dropTarget = std::clamp(motion.dropTarget, 0.0, 1.0);
    if (props.item.isFolder()) {
        const double glassScale = 1 + (dropTargetGlassScale - 1) * motion.dropTarget;
        FolderContainerView::paint(painter, scaledSlot, folderTiles(props.item), props.iconSize * slotScale,
                                   FolderContainerView::cornerRadiusRatio, false, glassScale,
                                   props.materialOpacity, scale);
    } else {
        if (dropTarget > 0) {
            // Behind an app the glass fades in while growing from 0.85 of its size.
            const double appear = LauncherCellView::dropGlassAppearScale +
                                  (1 - LauncherCellView::dropGlassAppearScale) * motion.dropTarget;
            painter.save();
            painter.setOpacity(painter.opacity() * dropTarget);
            FolderContainerView::paint(
                painter, scaledSlot, {}, props.iconSize * dropTargetGlassScale * appear * slotScale,
                FolderContainerView::cornerRadiusRatio, false, 1, props.materialOpacity, scale);
            painter.restore();
        }
        QImage icon;
        // A bitmap handed in wins; without one an app's icon is rasterized here, during the paint.
        if (props.rasterizedIcon)
            icon = *props.rasterizedIcon;
        else if (const AppInfo* app = props.item.appInfo())
            icon = IconRasterizer::shared().rasterized(IconSourceResolver::shared().displayIcon(*app),
                                                       app->id(), props.iconSize, scale);
        if (!icon.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(scaledSlot, icon);
        }
    }
    if (!showsLabel)
        return;
    std::optional<QImage> label = props.rasterizedLabel;
    // Only an absent label is rasterized here; a null image counts as given and draws nothing.
    if (!label)
        label = FolderLabelRasterizer::shared().label(name, GridBitmapWarmup::labelFont(props.labelFontSize),
                                                      GridBitmapWarmup::labelColor(),
                                                      QSizeF(props.labelWidth, props.labelHeight), scale);
    if (!label)
        return;
    // The label stands under the icon slot; a bitmap taller than the band extends equally both ways.
    const QSizeF size = label->deviceIndependentSize();
    const double centreY = LauncherCellLayout::labelCentreY(top + props.iconSize + props.labelGap,
                                                            props.labelHeight, size.height());
    painter.drawImage(QRectF(QPointF(midX - size.width() * 0.5, centreY - size.height() * 0.5), size),
                      *label);
}

void LauncherItemButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, bounds(), m_props, devicePixelRatioF(), motion());
}

void LauncherItemButton::mousePressEvent(QMouseEvent* event) {
    // A press in the overflow margin, with another button or during a rename stays unaccepted, so
    // Qt offers it to the parent widget.
    m_pressed = event->button() == Qt::LeftButton && !m_props.isRenaming &&
                bounds().contains(event->position().toPoint());
    if (m_pressed)
        m_pressInWindow = event->scenePosition();
    event->setAccepted(m_pressed);
}

void LauncherItemButton::mouseMoveEvent(QMouseEvent* event) {
    // Without canDrag the press is kept, so a release inside the tile still counts as a click
    // however far the pointer wandered.
    if (!m_pressInWindow || !m_props.canDrag)
        return;
    const QPointF travel = event->scenePosition() - *m_pressInWindow;
    if (std::hypot(travel.x(), travel.y()) < LauncherCellView::dragThreshold)
        return;
    // The press state is cleared before the callback runs: later moves cannot start a second drag,
    // and the release that ends this one is no click.
    const QPointF press = *std::exchange(m_pressInWindow, std::nullopt);
    m_pressed = false;
    onStartDrag(m_props.item, press, frameInWindow());
}

void LauncherItemButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked =
        m_pressed && event->button() == Qt::LeftButton && bounds().contains(event->position().toPoint());
    m_pressed = false;
    m_pressInWindow.reset();
    if (clicked)
        onTap(m_props.item, frameInWindow());
}

QRectF LauncherItemButton::frameInWindow() const {
    // mapTo() gives the widget's corner in the window; bounds() adds the tile's offset inside the
    // overflow margin.
    return QRectF(bounds().translated(mapTo(window(), QPoint(0, 0))));
}
