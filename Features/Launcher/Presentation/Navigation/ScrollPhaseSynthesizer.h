#pragma once

#include "Features/Launcher/Presentation/Navigation/ScrollEvent.h"
#include "Host/Dispatch.h"

#include <QObject>
#include <QPoint>
#include <QPointF>

#include <functional>

class QWheelEvent;

// Gives the window's wheel events the gesture phases the paging engines expect. Where the platform
// reports phases (Qt's ScrollBegin, ScrollUpdate, ScrollEnd, ScrollMomentum) they are used as they
// come. X11 reports none: a precise event (a touchpad, a pixel delta, or an angle that is not a whole
// notch) opens a gesture with `began`, continues it with `changed`, and the gesture ends with a
// synthesised `ended` (no deltas, the last event's time) once no event came for `idleTimeout`
// seconds on the main clock. A wheel notch has no phase. Main thread only.
class ScrollPhaseSynthesizer : public QObject {
    Q_OBJECT

public:
    // What the synthesiser reads of one wheel event.
    struct Input {
        QPointF pixelDelta;
        QPoint angleDelta; // eighths of a degree; 120 is one notch
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        bool isTouchpad = false;
        double timestamp = 0; // seconds

        static Input from(const QWheelEvent& event);
    };

    explicit ScrollPhaseSynthesizer(QObject* parent = nullptr);

    // Seconds of silence that end a precise gesture without phases.
    double idleTimeout = 0.08;
    // Points per wheel notch where an event has no pixel delta; one notch moves at least 1 point, so
    // an axis locks on it.
    double notchStep = 16;

    std::function<void(const ScrollEvent&)> onScroll = [](const ScrollEvent&) {};

    void feed(const Input& input);
    bool isGestureOpen() const { return m_gestureOpen; }

    static bool isPrecise(const Input& input);

private:
    void emitEvent(const ScrollEvent& event);
    void armIdleTimer();
    void endGesture();

    bool m_gestureOpen = false;
    double m_lastTimestamp = 0;
    DispatchWorkItemRef m_idle;
};
