/*
 * Builds the shortcut registrar for the running session from the X11 connection that Qt holds. The
 * grabber receives its events as a native event filter of the application for as long as it lives;
 * without an application object or an X11 connection the caller gets null.
 */
#include "Host/HotKeyRegistrar.h"

#include "Host/HostLog.h"
#include "Host/X11HotKeyGrabber.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace {

// Installs the grabber on the application's own connection, where Qt reads its events.
class SessionGrabber : public X11HotKeyGrabber {
public:
    explicit SessionGrabber(xcb_connection_t* connection)
        : X11HotKeyGrabber(connection) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~SessionGrabber() override {
        // The application object may be gone before the registrar is, so it is tested first.
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }
};

} // namespace

std::unique_ptr<HotKeyRegistrar> HotKeyRegistrar::makeForSession() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        HostLog::info(QStringLiteral("hotkey: no X11 display (platform=%1); global shortcut unavailable")
                          .arg(qGuiApp ? QGuiApplication::platformName() : QStringLiteral("none")));
        return nullptr;
    }
    return std::make_unique<SessionGrabber>(x11->connection());
}
