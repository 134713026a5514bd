/*
 * Turns a stream of touch frames into progress, pinch, tap and end callbacks. start() stores the
 * callbacks and installs a tap whose frames enter handleTouches(), which updates the session
 * record and, for kinds other than the four-finger tap, moves the pinch through idle, settling and
 * tracking. The first frame that no longer qualifies closes the session: a tap is judged there,
 * and a tracked pinch is reported as ended. resetRecognitionState() clears session and pinch
 * fields together, while the clock and the last commit time outlive a session.
 */
#include "Platform/Gestures/PublicGestureProvider.h"

#include "Host/ListenEventAccess.h"
#include "Host/TouchEventTap/EvdevTouchEventTap.h"
#include "Platform/Gestures/GestureRecognitionPolicy.h"
#include "Platform/Logging/AppLog.h"

#include <QLineF>

#include <algorithm>

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PublicGestureProvider::PublicGestureProvider(ActivationGestureKind kind, TapFactory makeTap,
                                             std::function<bool()> preflight)
    : m_kind(kind)
    , m_makeTap(makeTap ? std::move(makeTap) : [] { return std::make_unique<EvdevTouchEventTap>(); })
    , m_preflight(preflight ? std::move(preflight) : &ListenEventAccess::preflight) {}

PublicGestureProvider::~PublicGestureProvider() = default;

// The preflight result is only logged, and installation is attempted whatever it says. Calling
// this while a tap is held just replaces the callbacks.
void PublicGestureProvider::start(bool promptForPermission, ActivationGestureCallbacks callbacks) {
    m_callbacks = std::move(callbacks);
    // There is no prompt for device access: the request only reports what it found.
    if (promptForPermission)
        AppLog::info(QStringLiteral("gesture.public: inputMonitoring granted=") + boolText(m_preflight()));
    installTap();
}

// Drops a gesture in progress silently: a pinch being tracked gets no onGestureEnded.
void PublicGestureProvider::stop() {
    m_callbacks = {};
    resetRecognitionState();
    m_tap.reset();
    m_isRunning = false;
}

void PublicGestureProvider::installTap() {
    if (m_tap)
        return;
    std::unique_ptr<TouchEventTap> tap = m_makeTap();
    // The handlers are set before install(), and m_tap takes the tap only on success, so after a
    // failure m_tap is still null and a later start() tries again.
    tap->onFrame = [this](const TouchFrame& frame) { handleTouches(frame); };
    tap->onResync = [] { AppLog::info(QStringLiteral("gesture.public: tap disabled -> re-enabled")); };
    if (!tap->install()) {
        AppLog::error(QStringLiteral("gesture.public: tapCreate failed（输入监控未授权或沙盒阻止）"));
        return;
    }
    m_tap = std::move(tap);
    m_isRunning = true;
    AppLog::info(QStringLiteral("gesture.public: installed kind=") + m_kind.rawValue());
}

void PublicGestureProvider::handleTouches(const TouchFrame& frame) {
    // Time never runs backwards here, which keeps durations from going negative: after 5.20, a
    // frame stamped 5.10 is handled as 5.20.
    const double now = std::max(frame.time, m_lastTime);
    m_lastTime = now;
    const std::optional<FingerSample>& sample = frame.sample;
    // Going from five fingers to four keeps the session, while the first frame with three ends it.
    // So does a spread of 0.02 or less.
    if (!sample || sample->count < 4 || sample->radius <= minimumRadius) {
        endGestureSession(now);
        return;
    }
    trackSession(*sample, now);
    if (m_kind == ActivationGestureKind::fourFingerTap)
        return;
    trackPinch(*sample, now);
}

void PublicGestureProvider::trackPinch(const FingerSample& sample, double now) {
    switch (m_pinchPhase) {
    case PinchPhase::idle:
        m_pinchPhase = PinchPhase::settling;
        m_pinchPhaseStartedAt = now;
        m_baselineRadius = sample.radius;
        return;
    case PinchPhase::settling:
        // The baseline follows the spread while the fingers land, so landing does not count as
        // pinching. With the first frame at 5.00, frames at 5.05 and 5.10 only move the baseline;
        // one at 5.13 fixes it and starts tracking.
        m_baselineRadius = sample.radius;
        if (now - m_pinchPhaseStartedAt < settleDuration)
            return;
        m_pinchPhase = PinchPhase::tracking;
        m_lockedFingers = sample.count;
        m_smoothedProgress = 0;
        m_pendingDirection.reset();
        m_pendingFrames = 0;
        return;
    case PinchPhase::tracking:
        break;
    }
    if (sample.count != m_lockedFingers) {
        // A finger added or lifted: measure from the new spread.
        m_lockedFingers = sample.count;
        m_baselineRadius = sample.radius;
        return;
    }
    if (m_baselineRadius <= minimumRadius)
        return;
    const std::optional<GestureRecognitionPolicy::PinchProgress> reading =
        GestureRecognitionPolicy::pinchProgress(sample.radius / m_baselineRadius);
    if (!reading)
        return;
    // Each reading closes half of the remaining gap: 0.6 and then 0.8 are reported as 0.3 and then
    // 0.55. Only the reported value is smoothed; the commit below tests the raw reading.
    m_smoothedProgress += (reading->progress - m_smoothedProgress) * ratioSmoothing;
    m_callbacks.onProgress(reading->direction, m_smoothedProgress);
    if (reading->progress < 1) {
        m_pendingDirection.reset();
        m_pendingFrames = 0;
        return;
    }
    if (m_pendingDirection != reading->direction) {
        m_pendingDirection = reading->direction;
        m_pendingFrames = 1;
        return;
    }
    ++m_pendingFrames;
    // A commit needs two consecutive full readings in one direction. The count keeps growing
    // during the cool-down, so a pinch held that long commits on the first full reading once 0.3 s
    // have passed.
    if (m_pendingFrames < confirmFrames || now - m_lastCommitAt < pinchCooldown)
        return;
    m_lastCommitAt = now;
    m_pendingDirection.reset();
    m_pendingFrames = 0;
    // Measuring restarts from the present spread, so another commit needs a whole further pinch,
    // not just fingers held still.
    m_baselineRadius = sample.radius;
    m_smoothedProgress = 0;
    if (reading->direction == ActivationGestureDirection::pinchOut)
        m_callbacks.onPinchOut();
    else
        m_callbacks.onPinchIn();
}

void PublicGestureProvider::trackSession(const FingerSample& sample, double now) {
    if (!m_sessionStartedAt) {
        m_sessionStartedAt = now;
        m_sessionMaxFingers = sample.count;
        m_sessionRadiusMin = m_sessionRadiusMax = sample.radius;
        m_sessionStartCentroid = sample.centroid;
        m_sessionMaxCentroidDrift = 0;
        return;
    }
    m_sessionMaxFingers = std::max(m_sessionMaxFingers, sample.count);
    m_sessionRadiusMin = std::min(m_sessionRadiusMin, sample.radius);
    m_sessionRadiusMax = std::max(m_sessionRadiusMax, sample.radius);
    // Keeps the farthest distance from the starting centroid, so fingers that wander off and come
    // back still show the movement.
    m_sessionMaxCentroidDrift =
        std::max(m_sessionMaxCentroidDrift, QLineF(sample.centroid, m_sessionStartCentroid).length());
}

void PublicGestureProvider::endGestureSession(double now) {
    if (m_pinchPhase == PinchPhase::idle && !m_sessionStartedAt)
        return;
    // The values are copied out because the reset wipes them, and the callbacks then run with the
    // recogniser already idle. The duration runs from the first qualifying frame to this one:
    // 10.00 to 10.18 gives 0.18 s.
    const PinchPhase phase = m_pinchPhase;
    const double duration = m_sessionStartedAt ? now - *m_sessionStartedAt : 0;
    const double range = m_sessionRadiusMax - m_sessionRadiusMin;
    const int fingers = m_sessionMaxFingers;
    const double drift = m_sessionMaxCentroidDrift;
    resetRecognitionState();
    if (m_kind == ActivationGestureKind::fourFingerTap &&
        GestureRecognitionPolicy::isTap(fingers, duration, range, drift)) {
        AppLog::info(QStringLiteral("gesture.public: tap fingers=%1 dur=%2")
                         .arg(fingers)
                         .arg(QString::asprintf("%.3f", duration)));
        m_callbacks.onTap();
    }
    // Only a pinch that got past settling is reported as ended. The tap kind never leaves idle, so
    // it never gets this callback.
    if (phase == PinchPhase::tracking)
        m_callbacks.onGestureEnded();
}

void PublicGestureProvider::resetRecognitionState() {
    m_pinchPhase = PinchPhase::idle;
    m_pinchPhaseStartedAt = distantPast;
    m_lockedFingers = 0;
    m_baselineRadius = 0;
    m_smoothedProgress = 0;
    m_pendingDirection.reset();
    m_pendingFrames = 0;
    m_sessionStartedAt.reset();
    m_sessionMaxFingers = 0;
    m_sessionRadiusMin = std::numeric_limits<double>::max();
    m_sessionRadiusMax = 0;
    m_sessionMaxCentroidDrift = 0;
}
