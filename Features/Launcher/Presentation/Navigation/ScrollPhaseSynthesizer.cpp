/*
 * Converts each wheel input into a scroll event with deltas in points and a gesture phase. feed()
 * takes one of three paths: platform phases are translated directly, whole notches go out without
 * a phase, and precise input without phases opens or continues a gesture. That open gesture is
 * closed by endGesture(), either from the idle timer, which each such event restarts, or when
 * input of another kind arrives.
 */
#include "Features/Launcher/Presentation/Navigation/ScrollPhaseSynthesizer.h"

#include <QInputDevice>
#include <QPointer>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace {

using Phase = ScrollEvent::Phase;

constexpr int notch = 120;

} // namespace

ScrollPhaseSynthesizer::Input ScrollPhaseSynthesizer::Input::from(const QWheelEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    return {event.pixelDelta(), event.angleDelta(), event.phase(),
            device && device->type() == QInputDevice::DeviceType::TouchPad, event.timestamp() / 1000.0};
}

ScrollPhaseSynthesizer::ScrollPhaseSynthesizer(QObject* parent)
    : QObject(parent) {}

bool ScrollPhaseSynthesizer::isPrecise(const Input& input) {
    // Angles of 120 or -240 are whole notches, while 30 leaves a remainder and counts as precise.
    return input.isTouchpad || !input.pixelDelta.isNull() || input.angleDelta.x() % notch != 0 ||
           input.angleDelta.y() % notch != 0;
}

void ScrollPhaseSynthesizer::feed(const Input& input) {
    ScrollEvent event;
    if (!input.pixelDelta.isNull()) {
        event.deltaX = input.pixelDelta.x();
        event.deltaY = input.pixelDelta.y();
    } else {
        // A step that is not finite or lies below 1 becomes 1. With a step of 16, an angle of -240
        // gives -32 points.
        const double step = std::isfinite(notchStep) && notchStep >= 1 ? notchStep : 1;
        event.deltaX = input.angleDelta.x() / double(notch) * step;
        event.deltaY = input.angleDelta.y() / double(notch) * step;
    }
    event.timestamp = input.timestamp;

    if (input.phase != Qt::NoScrollPhase) {
        // The platform's own phases; a gesture of ours still open ends first.
        if (m_gestureOpen)
            endGesture();
        event.isPrecise = true;
        switch (input.phase) {
        case Qt::ScrollBegin:
            event.phase = Phase::began;
            break;
        case Qt::ScrollUpdate:
            event.phase = Phase::changed;
            break;
        case Qt::ScrollEnd:
            event.phase = Phase::ended;
            break;
        case Qt::ScrollMomentum:
            event.phase = Phase::changed;
            event.isMomentum = true;
            break;
        case Qt::NoScrollPhase:
            break;
        }
        emitEvent(event);
        return;
    }

    // Checked only after the platform phases, whose begin and end events may carry no deltas. Here
    // an empty event neither opens a gesture nor restarts the timer.
    if (event.deltaX == 0 && event.deltaY == 0)
        return;
    if (!isPrecise(input)) {
        if (m_gestureOpen)
            endGesture();
        emitEvent(event);
        return;
    }
    event.isPrecise = true;
    // Reads the flag before the next line sets it, so only the first event of a gesture is
    // `began`.
    event.phase = m_gestureOpen ? Phase::changed : Phase::began;
    m_gestureOpen = true;
    m_lastTimestamp = input.timestamp;
    armIdleTimer();
    emitEvent(event);
}

void ScrollPhaseSynthesizer::emitEvent(const ScrollEvent& event) {
    if (onScroll)
        onScroll(event);
}

void ScrollPhaseSynthesizer::armIdleTimer() {
    if (m_idle)
        m_idle->cancel();
    // The timer holds a weak pointer, so a late call does nothing once the synthesizer is
    // destroyed.
    m_idle = DispatchWorkItem::make([self = QPointer(this)] {
        if (self)
            self->endGesture();
    });
    const double timeout = std::isfinite(idleTimeout) && idleTimeout > 0 ? idleTimeout : 0;
    DispatchQueue::main().asyncAfter(
        std::chrono::duration_cast<DispatchQueue::Duration>(std::chrono::duration<double>(timeout)), this,
        m_idle);
}

void ScrollPhaseSynthesizer::endGesture() {
    if (m_idle) {
        m_idle->cancel();
        m_idle.reset();
    }
    if (!m_gestureOpen)
        return;
    // Cleared before the event goes out, so a handler that feeds new input from it opens a fresh
    // gesture.
    m_gestureOpen = false;
    ScrollEvent ended;
    ended.phase = Phase::ended;
    ended.isPrecise = true;
    ended.timestamp = m_lastTimestamp;
    emitEvent(ended);
}
