/*
 * Turns left-button drags on a watched widget into begin, update and finish calls on the paging
 * controller. An event filter routes press, move and release: the press position opens tracking,
 * moves past the threshold set the recognized flag and feed the velocity tracker, and the release
 * reads both before clearing them. Presses and moves pass on to the widget, and only the release
 * of a recognized drag is consumed.
 */
#include "Features/Launcher/Presentation/Navigation/PointerPagingGesture.h"

#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

PointerPagingGesture::PointerPagingGesture(QWidget* surface, LauncherPagingController& paging,
                                           std::function<bool()> isFolderOpen)
    : QObject(surface)
    , m_surface(surface)
    , m_paging(paging)
    , m_isFolderOpen(std::move(isFolderOpen)) {
    surface->installEventFilter(this);
}

bool PointerPagingGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_surface)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(*static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseMove:
        move(*static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        return release(*static_cast<QMouseEvent*>(event));
    case QEvent::Hide:
        if (m_paging.pointerDragActive())
            m_paging.cancelInteractive();
        // No release may reach a hidden surface, so tracking is cleared here; otherwise the next
        // move could continue a drag that is over.
        reset();
        return false;
    default:
        return false;
    }
}

void PointerPagingGesture::press(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return;
    reset();
    m_pressAt = event.globalPosition();
}

void PointerPagingGesture::move(const QMouseEvent& event) {
    if (!m_pressAt || !(event.buttons() & Qt::LeftButton))
        return;
    const QPointF translation = event.globalPosition() - *m_pressAt;
    if (!m_recognized) {
        if (std::hypot(translation.x(), translation.y()) < minimumDistance)
            return;
        m_recognized = true;
    }
    const double t = event.timestamp() / 1000.0;
    // The tracker gets the change since the last recorded move, not the whole translation. The
    // first sample covers everything since the press, because m_lastTranslationX is still 0.
    // Recording before the checks below keeps the velocity current while paging is held back.
    m_velocity.record(translation.x() - m_lastTranslationX, t);
    m_lastTranslationX = translation.x();
    if ((m_isFolderOpen && m_isFolderOpen()) || m_paging.isPagingSuspended())
        return;
    // A drag more vertical than horizontal leaves the pages alone for that move.
    if (std::abs(translation.x()) < std::abs(translation.y()))
        return;
    m_paging.beginPointerPagingIfNeeded();
    m_paging.updatePointerPaging(translation.x());
}

bool PointerPagingGesture::release(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || !m_pressAt)
        return false;
    // Copied out first, because reset() clears the flag, the press position and the velocity
    // samples.
    const bool recognized = m_recognized;
    const double translationX = (event.globalPosition() - *m_pressAt).x();
    const double velocity = m_velocity.velocity(event.timestamp() / 1000.0);
    reset();
    if (recognized && m_paging.pointerDragActive()) {
        if (m_paging.isPagingSuspended())
            m_paging.cancelInteractive();
        else
            m_paging.finishPointerPaging(translationX, translationX + velocity * predictionInterval);
    }
    return recognized;
}

void PointerPagingGesture::reset() {
    m_pressAt.reset();
    m_recognized = false;
    m_lastTranslationX = 0;
    m_velocity.reset();
}
