#pragma once

#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Host/TouchEventTap/TouchEventTap.h"
#include "Platform/Gestures/ActivationGestureProviding.h"

#include <QPointF>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

// The raw-touch recogniser: reads the touchpads' finger reports through a listen-only tap and
// recognises a four- or five-finger pinch (after the fingers settle, with smoothing, confirmation and
// a cool-down between commits) or a four-finger tap, by its kind. Its clock is the reports' own
// times, so a recorded sequence replays exactly; a time earlier than the last one counts as no time
// passed. Main thread.
class PublicGestureProvider final : public ActivationGestureProviding {
public:
    using TapFactory = std::function<std::unique_ptr<TouchEventTap>()>;

    // The default tap reads every touchpad under /dev/input; `preflight` is the listen-access check.
    explicit PublicGestureProvider(ActivationGestureKind kind, TapFactory makeTap = {},
                                   std::function<bool()> preflight = {});
    ~PublicGestureProvider() override;

    bool isRunning() const override { return m_isRunning; }
    void start(bool promptForPermission, ActivationGestureCallbacks callbacks) override;
    void stop() override;

    ActivationGestureKind kind() const { return m_kind; }

private:
    enum class PinchPhase { idle, settling, tracking };

    void installTap();
    void handleTouches(const TouchFrame& frame);
    void trackPinch(const FingerSample& sample, double now);
    void trackSession(const FingerSample& sample, double now);
    void endGestureSession(double now);
    void resetRecognitionState();

    static constexpr double minimumRadius = 0.02;
    static constexpr double settleDuration = 0.12;
    static constexpr int confirmFrames = 2;
    static constexpr double pinchCooldown = 0.3;
    static constexpr double ratioSmoothing = 0.5;
    static constexpr double distantPast = -std::numeric_limits<double>::max();

    ActivationGestureKind m_kind;
    TapFactory m_makeTap;
    std::function<bool()> m_preflight;
    bool m_isRunning = false;
    ActivationGestureCallbacks m_callbacks;
    std::unique_ptr<TouchEventTap> m_tap;
    double m_lastTime = distantPast;

    PinchPhase m_pinchPhase = PinchPhase::idle;
    double m_pinchPhaseStartedAt = distantPast;
    int m_lockedFingers = 0;
    double m_baselineRadius = 0;
    double m_smoothedProgress = 0;
    std::optional<ActivationGestureDirection> m_pendingDirection;
    int m_pendingFrames = 0;
    double m_lastCommitAt = distantPast;
    std::optional<double> m_sessionStartedAt;
    int m_sessionMaxFingers = 0;
    double m_sessionRadiusMin = std::numeric_limits<double>::max();
    double m_sessionRadiusMax = 0;
    QPointF m_sessionStartCentroid;
    double m_sessionMaxCentroidDrift = 0;
};
