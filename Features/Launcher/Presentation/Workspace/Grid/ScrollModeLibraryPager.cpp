/*
 * Lays the grid and the library side by side in one row and turns left-button drags into page
 * drags on the model. An application-wide event filter feeds press, move and release, which share
 * the press point and the axis latched for the drag. A horizontal drag begins, updates and ends a
 * pointer drag on the model; a vertical one stays latched and does nothing here. The filter
 * returns false on every path, so it never takes an event from the cells.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPager.h"

#include "Features/Launcher/Presentation/Navigation/PagedOffsetView.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

ScrollModeLibraryPager::ScrollModeLibraryPager(ScrollModeLibraryPagerModel& model, QWidget* grid,
                                               QWidget* library, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_offsetView(new PagedOffsetView(model.scrollState(), this))
    , m_row(new QWidget)
    , m_grid(grid)
    , m_library(library) {
    m_offsetView->setContent(m_row);
    if (grid)
        grid->setParent(m_row);
    if (library)
        library->setParent(m_row);
    connect(&model, &ScrollModeLibraryPagerModel::isEnabledChanged, this,
            &ScrollModeLibraryPager::layoutPages);
    connect(&model, &ScrollModeLibraryPagerModel::blockedChanged, this, [this](bool blocked) {
        if (!blocked)
            return;
        // A drag that loses the input settles back rather than leaving the pages where it held them.
        if (m_dragAxis == Qt::Horizontal)
            m_model.cancelPointerDrag();
        // The press point is kept: if the block ends with the button still down, the next move
        // latches an axis again from the original press.
        m_dragAxis.reset();
    });
    // Presses reach the cells first; the pager watches them on the way.
    qApp->installEventFilter(this);
}

ScrollModeLibraryPager::~ScrollModeLibraryPager() {
    qApp->removeEventFilter(this);
}

void ScrollModeLibraryPager::resizeEvent(QResizeEvent*) {
    layoutPages();
}

void ScrollModeLibraryPager::layoutPages() {
    const int w = std::max(width(), 1);
    const int h = height();
    const bool enabled = m_model.isEnabled();
    m_offsetView->setGeometry(rect());
    // At 800 wide with the library enabled the row is 1600 wide and the library starts at x = 800.
    m_offsetView->setContentSize(QSizeF(enabled ? 2 * w : w, h));
    if (m_grid)
        m_grid->setGeometry(0, 0, w, h);
    if (m_library) {
        m_library->setGeometry(w, 0, w, h);
        m_library->setVisible(enabled);
    }
    m_model.setPageWidth(w);
}

bool ScrollModeLibraryPager::isInside(QObject* object) const {
    // The application filter also sees objects that are not widgets, such as windows, so the type
    // test must come before the cast.
    return object->isWidgetType() && (object == this || isAncestorOf(static_cast<QWidget*>(object)));
}

bool ScrollModeLibraryPager::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (!isInside(watched))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        press(mouse->globalPosition());
    else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        move(mouse->globalPosition());
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        release(mouse->globalPosition());
    return false;
}

void ScrollModeLibraryPager::press(QPointF globalPosition) {
    // A press that propagates to the parents is seen once per parent: the first one counts.
    if (m_pressAt && *m_pressAt == globalPosition && !m_dragAxis)
        return;
    m_pressAt = globalPosition;
    m_dragAxis.reset();
}

void ScrollModeLibraryPager::move(QPointF globalPosition) {
    if (!m_pressAt || m_model.pageCount() <= 1 || m_model.isBlocked())
        return;
    // Measured from the press, not the last move, so a move seen again at a parent gives the same
    // offset.
    const QPointF translation = globalPosition - *m_pressAt;
    if (!m_dragAxis) {
        // The longer side must exceed 6: (5, 6) still waits, (7, 3) latches horizontal, and a tie
        // such as (7, 7) counts as horizontal.
        if (std::max(std::abs(translation.x()), std::abs(translation.y())) <= minimumDistance)
            return;
        m_dragAxis = std::abs(translation.x()) >= std::abs(translation.y()) ? Qt::Horizontal : Qt::Vertical;
        if (m_dragAxis == Qt::Horizontal)
            m_model.beginPointerDrag();
    }
    if (m_dragAxis == Qt::Horizontal)
        m_model.updatePointerDrag(translation.x());
}

void ScrollModeLibraryPager::release(QPointF globalPosition) {
    // A release that propagates to the parents finds the press already cleared, so the drag ends
    // once.
    if (!m_pressAt)
        return;
    const QPointF translation = globalPosition - *m_pressAt;
    if (m_model.pageCount() > 1 && !m_model.isBlocked() && m_dragAxis == Qt::Horizontal)
        m_model.endPointerDrag(translation.x());
    m_pressAt.reset();
    m_dragAxis.reset();
}
