/*
 * Passes the wheel events of a view's native window through a phase synthesizer and hands the
 * resulting scroll events to onScroll. One filter serves two objects: on the view it notices
 * showing, reparenting and window id changes and attaches again, and on the window it reads the
 * wheel. Both paths return false, so events still reach their receivers.
 */
#include "Features/Launcher/Presentation/Navigation/ScrollEventCatcher.h"

#include <QWheelEvent>
#include <QWidget>

ScrollEventCatcher::ScrollEventCatcher(QWidget* view)
    : QObject(view)
    , m_view(view) {
    m_synthesizer.onScroll = [this](const ScrollEvent& event) {
        if (onScroll)
            onScroll(event);
    };
    view->installEventFilter(this);
    attach();
}

void ScrollEventCatcher::attach() {
    QWindow* window = m_view ? m_view->window()->windowHandle() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool ScrollEventCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        // The window handle exists once the view is shown, and changes with its parent.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
            event->type() == QEvent::WinIdChange)
            attach();
        return false;
    }
    if (watched == m_window && event->type() == QEvent::Wheel)
        m_synthesizer.feed(ScrollPhaseSynthesizer::Input::from(*static_cast<QWheelEvent*>(event)));
    return false;
}
