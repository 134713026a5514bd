#pragma once

#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Host/MagnifyEventMonitor.h"
#include "Platform/Gestures/ActivationGestureProviding.h"

#include <functional>
#include <memory>

// The pinch recogniser over the desktop's own pinch events: it sums their magnification over a
// gesture, reports the sum's extent (a change of 0.18 is a full pinch), commits once per gesture when
// it reaches 0.18 either way, and reports the end of every gesture, committed or not, so a preview
// that followed it always completes or rolls back. Recognises the pinch only. Main thread.
class GlobalMonitorGestureProvider final : public ActivationGestureProviding {
public:
    using MonitorFactory = std::function<std::unique_ptr<MagnifyEventMonitor>()>;

    // The default monitor is the X server's pinch gestures.
    explicit GlobalMonitorGestureProvider(ActivationGestureKind kind, MonitorFactory makeMonitor = {});
    ~GlobalMonitorGestureProvider() override;

    bool isRunning() const override { return m_isRunning; }
    void start(bool promptForPermission, ActivationGestureCallbacks callbacks) override;
    void stop() override;

    ActivationGestureKind kind() const { return m_kind; }

private:
    void handleMagnify(const MagnifyEvent& event);

    static constexpr double commitThreshold = 0.18;

    ActivationGestureKind m_kind;
    MonitorFactory m_makeMonitor;
    bool m_isRunning = false;
    ActivationGestureCallbacks m_callbacks;
    std::unique_ptr<MagnifyEventMonitor> m_monitor;
    double m_accumulated = 0;
    bool m_committed = false;
};
