/*
 * Reads pinch gestures from a private X connection and reports each as a change in scale.
 * install() builds the connection, checks what the server supports, selects the events and ties
 * the socket to Qt's event loop. From then on readEvents drains the queue and handle converts each
 * event. m_connection is set only once every step has succeeded, so it also marks the monitor as
 * installed, and a failed install can be tried again.
 */
#include "Host/X11PinchMonitor.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// The wire format is 16.16 fixed point: 98304 / 65536 is a scale of 1.5.
double fixedToDouble(xcb_input_fp1616_t value) {
    return double(value) / 65536.0;
}

} // namespace

X11PinchMonitor::X11PinchMonitor() = default;

X11PinchMonitor::~X11PinchMonitor() {
    // The notifier goes first, because it watches the file descriptor that xcb_disconnect closes.
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11PinchMonitor::install() {
    if (m_connection)
        return true;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an error state, not a null pointer, and even a failed
    // connection has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    // The version request also announces this client's XInput version to the server, so it has to
    // come before events are selected.
    xcb_input_xi_query_version_reply_t* version =
        extension && extension->present
            ? xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 4),
                                               nullptr)
            : nullptr;
    const bool supported = version && (version->major_version > 2 ||
                                       (version->major_version == 2 && version->minor_version >= 4));
    free(version);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen the display name selected, which need not be the first. If the list runs
    // out, rem is 0 and install fails.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!supported || !screens.rem) {
        xcb_disconnect(connection);
        return false;
    }
    // The request expects the mask words directly behind the header, so both sit in one struct;
    // the 1 is the mask length in 32-bit words.
    struct {
        xcb_input_event_mask_t header;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           (1u << XCB_INPUT_GESTURE_PINCH_BEGIN) | (1u << XCB_INPUT_GESTURE_PINCH_UPDATE) |
               (1u << XCB_INPUT_GESTURE_PINCH_END)};
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, screens.data->root, 1, &mask.header));
    if (error) {
        free(error);
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    // The extension data belongs to xcb's cache and is not freed. It cannot be null here, since
    // supported would then be false.
    m_opcode = extension->major_opcode;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, &X11PinchMonitor::readEvents);
    return true;
}

void X11PinchMonitor::readEvents() {
    // One wake-up of the socket may bring several events, so the queue is emptied each time.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handle(event);
        free(event);
    }
}

void X11PinchMonitor::handle(const void* genericEvent) {
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(genericEvent);
    // Generic events of all extensions share one type; the opcode picks out those of XInput.
    if ((ge->response_type & 0x7f) != XCB_GE_GENERIC || ge->extension != m_opcode)
        return;
    // Begin, update and end events have the same layout, so one struct type serves for all three.
    const auto* pinch = static_cast<const xcb_input_gesture_pinch_begin_event_t*>(genericEvent);
    const double scale = fixedToDouble(pinch->scale);
    MagnifyEvent report;
    switch (ge->event_type) {
    case XCB_INPUT_GESTURE_PINCH_BEGIN:
        m_previousScale = 1;
        report.phase = MagnifyEvent::Phase::began;
        break;
    case XCB_INPUT_GESTURE_PINCH_UPDATE:
        report.phase = MagnifyEvent::Phase::changed;
        break;
    case XCB_INPUT_GESTURE_PINCH_END:
        report.phase = pinch->flags & XCB_INPUT_GESTURE_PINCH_EVENT_FLAGS_GESTURE_PINCH_CANCELLED
                           ? MagnifyEvent::Phase::cancelled
                           : MagnifyEvent::Phase::ended;
        break;
    default:
        return;
    }
    // The server sends the scale relative to the start of the gesture, while a report carries the
    // step since the last event. Scales of 1, 1.2 and 1.5 give 0, 0.2 and 0.3.
    report.magnification = scale - m_previousScale;
    m_previousScale = scale;
    onMagnify(report);
}
