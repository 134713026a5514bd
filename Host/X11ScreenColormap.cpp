/*
 * An application-wide event filter waits for each native window to be created and then changes its
 * colormap over Qt's connection. One filter object is made on the first successful install() and
 * kept; later calls do nothing.
 */
#include "Host/X11ScreenColormap.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Points the window at the default colormap when it shows the root visual; before it is mapped, so
// no reader ever sees it with its own.
void useDefaultColormap(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    // A colormap must belong to the window's visual; setting the default one on a window with a
    // different visual would be a BadMatch error.
    if (!attributes || attributes->visual != screen->root_visual ||
        attributes->colormap == screen->default_colormap)
        return;
    const uint32_t colormap = screen->default_colormap;
    // No flush is needed for the order: the map request follows on the same connection, and the
    // server handles requests in sequence.
    xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
}

} // namespace

void X11ScreenColormap::install() {
    static X11ScreenColormap* installed = nullptr;
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    installed = new X11ScreenColormap;
    qGuiApp->installEventFilter(installed);
}

bool X11ScreenColormap::eventFilter(QObject* watched, QEvent* event) {
    // Once the surface is created the native window exists, so winId() below only reads its id.
    if (event->type() != QEvent::PlatformSurface ||
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() !=
            QPlatformSurfaceEvent::SurfaceCreated)
        return false;
    auto* window = qobject_cast<QWindow*>(watched);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (window && x11 && x11->connection())
        useDefaultColormap(x11->connection(), xcb_window_t(window->winId()));
    return false;
}
