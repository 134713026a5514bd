/*
 * Turns magnification events into pinch progress and at most one commit per gesture. A started
 * recogniser owns a monitor whose events go to handleMagnify, which keeps a running sum and a
 * committed flag. Both are reset when a gesture begins, when it ends and on stop.
 */
#include "Platform/Gestures/GlobalMonitorGestureProvider.h"

#include "Host/X11PinchMonitor.h"
#include "Platform/Logging/AppLog.h"

#include <algorithm>
#include <cmath>

GlobalMonitorGestureProvider::GlobalMonitorGestureProvider(ActivationGestureKind kind,
                                                           MonitorFactory makeMonitor)
    : m_kind(kind)
    , m_makeMonitor(makeMonitor ? std::move(makeMonitor)
                                : [] { return std::make_unique<X11PinchMonitor>(); }) {}

GlobalMonitorGestureProvider::~GlobalMonitorGestureProvider() = default;

void GlobalMonitorGestureProvider::start(bool, ActivationGestureCallbacks callbacks) {
    // Stored before the early returns, so a second start swaps the callbacks and keeps the
    // installed monitor.
    m_callbacks = std::move(callbacks);
    if (m_kind != ActivationGestureKind::pinch) {
        AppLog::info(QStringLiteral("gesture.monitor: kind=") + m_kind.rawValue() +
                     QStringLiteral(" unsupported on this channel"));
        return;
    }
    if (m_monitor)
        return;
    std::unique_ptr<MagnifyEventMonitor> monitor = m_makeMonitor();
    // Set before install, so an event that arrives during installation already has a handler.
    monitor->onMagnify = [this](const MagnifyEvent& event) { handleMagnify(event); };
    // A desktop that cannot deliver pinches leaves the recogniser not running, silently.
    if (!monitor->install())
        return;
    // Kept only after a successful install, so a later start can try again after a failure.
    m_monitor = std::move(monitor);
    m_isRunning = true;
    AppLog::info(QStringLiteral("gesture.monitor: installed kind=pinch"));
}

void GlobalMonitorGestureProvider::stop() {
    // The default callbacks do nothing, so they can be called without a null check.
    m_callbacks = {};
    m_monitor.reset();
    m_accumulated = 0;
    m_committed = false;
    m_isRunning = false;
}

void GlobalMonitorGestureProvider::handleMagnify(const MagnifyEvent& event) {
    if (event.phase == MagnifyEvent::Phase::began) {
        m_accumulated = 0;
        m_committed = false;
    }
    // Two events of -0.1 report progress of about 0.56 and then 1, and the second one calls
    // onPinchIn.
    m_accumulated += event.magnification;
    const bool closing = m_accumulated < 0;
    m_callbacks.onProgress(closing ? ActivationGestureDirection::pinchIn
                                   : ActivationGestureDirection::pinchOut,
                           std::min(1.0, std::abs(m_accumulated) / commitThreshold));
    // Once committed, further events of the gesture only report progress, even if the sum swings
    // the other way.
    if (!m_committed && std::abs(m_accumulated) >= commitThreshold) {
        m_committed = true;
        if (closing)
            m_callbacks.onPinchIn();
        else
            m_callbacks.onPinchOut();
    }
    if (event.phase == MagnifyEvent::Phase::ended || event.phase == MagnifyEvent::Phase::cancelled) {
        m_accumulated = 0;
        m_committed = false;
        m_callbacks.onGestureEnded();
    }
}
