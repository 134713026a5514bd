/*
 * Shows one content widget shifted sideways by the coordinator's presented offset. The
 * coordinator's signals, new content, a new content size and a resize all end in place(), which
 * computes the whole geometry afresh from the current values. The coordinator is held by reference
 * and must outlive the view.
 */
#include "Features/Launcher/Presentation/Navigation/PagedOffsetView.h"

#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"

#include <algorithm>
#include <cmath>

PagedOffsetView::PagedOffsetView(ScrollInteractionState& coordinator, QWidget* parent)
    : QWidget(parent)
    , m_coordinator(coordinator) {
    connect(&coordinator, &ScrollInteractionState::presentedOffsetChanged, this, &PagedOffsetView::place);
    connect(&coordinator, &ScrollInteractionState::pageBaseChanged, this, &PagedOffsetView::place);
}

double PagedOffsetView::alignedOffset(double offset, double scale) {
    if (!std::isfinite(offset))
        return 0;
    // At scale 2 an offset of 10.3 becomes 20.6, rounds to 21 and returns 10.5. A scale below 1 or
    // not finite counts as 1.
    const double s = std::isfinite(scale) ? std::max(scale, 1.0) : 1.0;
    return std::round(offset * s) / s;
}

void PagedOffsetView::setContent(QWidget* content) {
    if (content == m_content)
        return;
    m_content = content;
    if (content) {
        // QWidget::setParent() hides the widget, so it has to be shown again.
        content->setParent(this);
        content->show();
    }
    place();
}

void PagedOffsetView::setContentSize(QSizeF size) {
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    place();
}

void PagedOffsetView::resizeEvent(QResizeEvent*) {
    place();
}

void PagedOffsetView::place() {
    if (!m_content)
        return;
    const double x = alignedOffset(m_coordinator.presentedOffset(), devicePixelRatioF());
    // Height and width fall back to the view's own size separately, so a content size may fix just
    // one of them.
    const double height = m_contentSize.height() > 0 ? m_contentSize.height() : double(this->height());
    const double width = m_contentSize.width() > 0 ? m_contentSize.width() : double(this->width());
    // Widgets sit on whole points; a fraction left at scale 2 rounds to the nearest point.
    m_content->setGeometry(QRectF(x, 0, width, height).toRect());
}
