#pragma once

#include "Host/MagnifyEventMonitor.h"

#include <QObject>

class QSocketNotifier;
struct xcb_connection_t;

// Touchpad pinch gestures of the X server (XInput 2.4), selected on the root window over a
// connection of its own, so the toolkit's input handling is left alone. The server sends them to the
// root only while the pointer is over windows whose clients did not select them themselves, so
// delivery is best effort. Main thread.
class X11PinchMonitor final : public QObject, public MagnifyEventMonitor {
    Q_OBJECT

public:
    X11PinchMonitor();
    ~X11PinchMonitor() override;

    // False off X11, when the server's XInput is older than 2.4, or without a display.
    bool install() override;

private:
    void readEvents();
    void handle(const void* genericEvent);

    xcb_connection_t* m_connection = nullptr;
    unsigned char m_opcode = 0;
    double m_previousScale = 1;
    QSocketNotifier* m_notifier = nullptr;
};
