#include "Support/XvfbDisplay.h"

#include "Host/X11PinchMonitor.h"

#include <QGuiApplication>
#include <QTest>

// The desktop's pinch gestures on a real X server (Xvfb offers XInput 2.4; it has no touchpad to
// make them with).
class tst_X11PinchMonitor : public QObject {
    Q_OBJECT

public:
    explicit tst_X11PinchMonitor(XvfbDisplay&) {}

private Q_SLOTS:
    void selectsPinchesOnTheRootOverAConnectionOfItsOwn() {
        X11PinchMonitor monitor;
        QVERIFY(monitor.install());
    }
};

KORVEL_XVFB_TEST_MAIN(tst_X11PinchMonitor, QGuiApplication, false)
#include "tst_X11PinchMonitor.moc"
