/*
 * Animates an icon along a straight line by one progress value from 0 to 1, from which centre,
 * scale and opacity are all derived. The first show event starts the animation; each change of
 * progress moves the widget and repaints it. The widget stays in place at the end, fully
 * transparent, until its owner deletes it.
 */
#include "Features/Launcher/Presentation/Drag/CombineFlyIcon.h"

#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CombineFlyIcon::CombineFlyIcon(const LauncherItem& item, QPointF fromCenter, QPointF toCenter,
                               double iconSize, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_from(fromCenter)
    , m_to(toCenter)
    , m_iconSize(iconSize) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Moving alone is not enough: scale and opacity change too, so the contents need a repaint.
    m_progress.onChange = [this](const double&) {
        place();
        update();
    };
    place();
}

QPointF CombineFlyIcon::currentCenter() const {
    const double t = m_progress.value();
    return m_from + (m_to - m_from) * t;
}

double CombineFlyIcon::currentScale() const {
    // Halfway, at 0.5, this gives 1 + (0.4 - 1) * 0.5 = 0.7.
    return 1 + (endScale - 1) * m_progress.value();
}

double CombineFlyIcon::currentOpacity() const {
    return std::clamp(1 - m_progress.value(), 0.0, 1.0);
}

void CombineFlyIcon::place() {
    // The full-size square around the current centre: the icon only shrinks from there.
    const QPointF centre = currentCenter();
    // The 2 spare points absorb the rounding down of the position. An icon of 72 gives a side of
    // 74; centred at 100.5 the widget starts at 63 and the icon spans 1.5 to 73.5 inside it.
    const int side = int(std::ceil(m_iconSize)) + 2;
    setGeometry(
        QRect(QPoint(int(std::floor(centre.x() - side * 0.5)), int(std::floor(centre.y() - side * 0.5))),
              QSize(side, side)));
}

void CombineFlyIcon::showEvent(QShowEvent*) {
    // A widget hidden and shown again gets another show event, which must not start the flight
    // anew.
    if (m_started)
        return;
    m_started = true;
    m_progress.animate(1, AppMotion::overlayDismiss);
}

void CombineFlyIcon::paintEvent(QPaintEvent*) {
    const AppInfo* app = m_item.appInfo();
    const double opacity = currentOpacity();
    if (!app || opacity <= 0)
        return;
    // Requested at full size for each frame; the painter does the shrinking, so the raster size
    // stays the same throughout.
    const QImage icon = IconRasterizer::shared().rasterized(IconSourceResolver::shared().displayIcon(*app),
                                                            app->id(), m_iconSize, devicePixelRatioF());
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity);
    const double side = m_iconSize * currentScale();
    // From the parent's coordinates to the widget's own. This also restores the fraction that
    // place() rounded away, which keeps the motion smooth.
    const QPointF centre = currentCenter() - QPointF(pos());
    painter.drawImage(QRectF(centre.x() - side * 0.5, centre.y() - side * 0.5, side, side), icon);
}
