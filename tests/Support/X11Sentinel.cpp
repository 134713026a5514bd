/*
 * Sends a property change through the X server and waits for its event to come back through Qt's
 * native event filter. The constructor prepares the atom, the event selection and the filter;
 * `pass()` raises m_sent, and the filter brings m_seen level with it, which ends the wait. Without
 * an X11 connection nothing is set up and `pass()` returns false.
 */
#include "Support/X11Sentinel.h"

#include "Support/XvfbDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* applicationConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace

X11Sentinel::X11Sentinel() {
    xcb_connection_t* connection = applicationConnection();
    if (!connection)
        return;
    static constexpr char name[] = "_KORVEL_TEST_SENTINEL";
    // The 0 lets the server create the atom when it does not exist yet. A failed reply leaves
    // m_atom at 0, which `pass()` refuses.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    m_atom = atom ? atom->atom : 0;
    std::free(atom);
    // Adds property changes to what the application hears of the root window.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, rootOf(connection)), nullptr);
    // The new mask replaces this client's whole selection on the window, so the events Qt already
    // selected have to be kept in it.
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, rootOf(connection), XCB_CW_EVENT_MASK, &mask);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Sentinel::~X11Sentinel() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Sentinel::pass() {
    xcb_connection_t* connection = applicationConnection();
    if (!connection || !m_atom)
        return false;
    const std::uint32_t value = ++m_sent;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, rootOf(connection), m_atom, XCB_ATOM_CARDINAL, 32,
                        1, &value);
    // xcb buffers requests; the wait below needs this one to be on its way.
    xcb_flush(connection);
    return QTest::qWaitFor([this] { return m_seen == m_sent; }, XvfbDisplay::timeoutMs);
}

bool X11Sentinel::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events made with SendEvent.
    if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
        reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == m_atom)
        m_seen = m_sent;
    return false;
}
