/*
 * Listens for property changes on the root window and turns two of them into signals. The
 * constructor looks up the atoms, selects the events and installs the filter; the filter then
 * compares atoms, and for the active window the current value is read back through the host. The
 * host is held by reference and used in the destructor too, so it must outlive the watcher.
 */
#include "Host/X11RootWatcher.h"

#include "Host/HostLog.h"
#include "Host/X11WindowHost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <unistd.h>

X11RootWatcher::X11RootWatcher(X11WindowHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host) {
    xcb_connection_t* connection = host.connection();
    if (!connection) {
        HostLog::info(QStringLiteral("x11: no root window to watch; activation and desktop changes are "
                                     "not followed"));
        return;
    }
    m_activeWindowAtom = host.atom("_NET_ACTIVE_WINDOW");
    m_currentDesktopAtom = host.atom("_NET_CURRENT_DESKTOP");
    // Add property changes to what this client already selects on the root window.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, host.root()),
                                        nullptr),
        &std::free);
    // Setting an event mask replaces the client's previous one on that window. Qt shares this
    // connection, so its own root events would stop arriving if the old bits were not kept.
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, host.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11RootWatcher::~X11RootWatcher() {
    // Mirrors the constructor, which installs the filter only when there is a connection. The
    // application object may already be gone at shutdown.
    if (m_host.connection() && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11RootWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window != m_host.root())
        return false;
    if (change->atom == m_activeWindowAtom)
        activeWindowChanged();
    else if (change->atom == m_currentDesktopAtom)
        Q_EMIT currentDesktopChanged();
    // The event is only observed, so Qt and other filters still get it.
    return false;
}

void X11RootWatcher::activeWindowChanged() {
    // The notification says which property changed but not its value, so the value is fetched with
    // a round trip.
    const std::optional<quint32> window = m_host.rootWindowProperty("_NET_ACTIVE_WINDOW");
    // No active window (focus on the desktop) is not another application coming forward.
    if (!window || *window == XCB_WINDOW_NONE || isOurs(*window))
        return;
    Q_EMIT foreignWindowActivated();
}

bool X11RootWatcher::isOurs(quint32 window) const {
    for (const QWindow* ours : QGuiApplication::allWindows()) {
        // The handle is tested first because winId() would create a native window for a QWindow
        // that has none yet.
        if (ours->handle() && quint32(ours->winId()) == window)
            return true;
    }
    // Catches windows of this process that are not QWindows. A window without the property counts
    // as foreign.
    const std::optional<quint32> pid = m_host.windowCardinal(window, "_NET_WM_PID");
    return pid && *pid == quint32(::getpid());
}
