/*
 * Moves a scroll area's vertical bar by one step when a window point lies in the band at its top
 * or bottom edge.
 */
#include "Features/Launcher/Presentation/Navigation/ScrollViewScroller.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

bool ScrollViewScroller::autoScroll(QPointF windowPoint, double step) const {
    if (!m_scrollArea || !std::isfinite(step) || !std::isfinite(windowPoint.y()))
        return false;
    QWidget* viewport = m_scrollArea->viewport();
    const QRectF area(viewport->mapTo(viewport->window(), QPointF(0, 0)), QSizeF(viewport->size()));
    if (area.height() <= 0)
        return false;
    // A viewport 90 points high gets bands of 30, leaving a neutral middle; from 144 points up
    // they stay at 48.
    const double edge = std::min(area.height() / 3, 48.0);
    double delta = 0;
    if (windowPoint.y() < area.top() + edge)
        delta = -step;
    else if (windowPoint.y() > area.bottom() - edge)
        delta = step;
    else
        return false;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int before = bar->value();
    const int proposed = int(std::lround(before + delta));
    bar->setValue(std::clamp(proposed, bar->minimum(), bar->maximum()));
    // False at the end of the range, and for a step that rounds to no change.
    return bar->value() != before;
}
