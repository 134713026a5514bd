/*
 * Makes window-manager requests for Qt windows over Qt's own X connection. For state and desktop
 * there are two routes: a visible window sends a client message to the root, while a hidden one
 * has its property written directly for the manager to read when it is mapped. The native event
 * filter runs alongside, recording the time of the latest input for activate() to pass on. Without
 * an X11 connection the requests are skipped and the queries return empty values.
 */
#include "Host/X11WindowHost.h"

#include "Host/HostLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Lets the template argument be deduced, so a call's raw result can be wrapped without naming its
// type. A null reply is allowed and tests as false.
template <typename T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

// ICCCM WM_SIZE_HINTS: 18 32-bit fields; the flags and fields used here.
constexpr int sizeHintsLength = 18;
constexpr std::uint32_t programMinSize = 1u << 4;
constexpr std::uint32_t programAspect = 1u << 7;
// The values are word positions in the property. The unnumbered entries continue from 11, so
// minAspectY is 12, maxAspectX 13 and maxAspectY 14.
enum SizeHintField {
    flags = 0,
    minWidth = 5,
    minHeight = 6,
    minAspectX = 11,
    minAspectY,
    maxAspectX,
    maxAspectY
};

constexpr std::uint32_t stateRemove = 0;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t sourceApplication = 1;
constexpr std::uint32_t sourcePager = 2;
// The _NET_WM_DESKTOP value that puts a window on every desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

} // namespace

X11WindowHost::X11WindowHost() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        HostLog::info(QStringLiteral("x11: platform %1 is not X11; window-manager requests are skipped")
                          .arg(QGuiApplication::platformName()));
        // m_connection stays null from here on, which is what the other methods test before they
        // talk to the server.
        return;
    }
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowHost::~X11WindowHost() {
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Each name costs a round trip only the first time; after that it comes from m_atoms. Unlike a
// query for existing atoms only, this creates the atom when the server does not know it.
quint32 X11WindowHost::atom(const char* name) const {
    if (!m_connection)
        return quint32(XCB_ATOM_NONE);
    const QByteArray key(name);
    if (const auto found = m_atoms.constFind(key); found != m_atoms.constEnd())
        return *found;
    const auto answer = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, key.size(), key.constData()), nullptr));
    const quint32 value = answer ? answer->atom : quint32(XCB_ATOM_NONE);
    m_atoms.insert(key, value);
    return value;
}

std::optional<quint32> X11WindowHost::windowCardinal(quint32 window, const char* name) const {
    if (!m_connection)
        return std::nullopt;
    const auto answer = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A missing property comes back with format 0, and one of another type with no data, so both
    // end as no value. The length is in bytes: one 32-bit item is 4.
    if (!answer || answer->format != 32 || xcb_get_property_value_length(answer.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(answer.get()));
}

std::optional<quint32> X11WindowHost::rootCardinal(const char* name) const {
    return windowCardinal(m_root, name);
}

// Differs from rootCardinal in the requested type: the server returns data only when the
// property's type matches, and window ids are stored as WINDOW, not CARDINAL.
std::optional<quint32> X11WindowHost::rootWindowProperty(const char* name) const {
    if (!m_connection)
        return std::nullopt;
    const auto answer = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, atom(name), XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!answer || answer->format != 32 || xcb_get_property_value_length(answer.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(answer.get()));
}

// Reads at most 64 atoms. It does not test the connection itself, so callers must have done so. A
// missing property gives an empty list.
QList<quint32> X11WindowHost::atomListProperty(quint32 window, quint32 property) const {
    const auto answer = reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr));
    QList<quint32> atoms;
    if (!answer || answer->format != 32)
        return atoms;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(answer.get()));
    const int count = xcb_get_property_value_length(answer.get()) / 4;
    for (int i = 0; i < count; ++i)
        atoms.append(values[i]);
    return atoms;
}

void X11WindowHost::sendRootMessage(quint32 window, quint32 type, const std::uint32_t (&data)[5]) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // The message names the target window but is sent to the root, with the masks that a window
    // manager selects there. That is how it gets requests about windows it manages.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void X11WindowHost::setNetWmState(QWindow* window, NetWmState state, bool on) {
    if (!m_connection || !window)
        return;
    const quint32 id = window->winId();
    const quint32 netWmState = atom("_NET_WM_STATE");
    const quint32 value =
        atom(state == NetWmState::fullscreen ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_ABOVE");
    // Once a window is mapped, the window manager owns this property and expects to be asked;
    // before that, the client sets the initial state itself.
    if (window->isVisible()) {
        sendRootMessage(id, netWmState, {on ? stateAdd : stateRemove, value, 0, sourceApplication, 0});
        return;
    }
    // The whole list is read and written back, so other states already set on the window survive.
    QList<quint32> atoms = atomListProperty(id, netWmState);
    // True when the state is already as wanted: present and to be on, or absent and to be off.
    if (atoms.contains(value) == on)
        return;
    if (on)
        atoms.append(value);
    else
        atoms.removeAll(value);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, atoms.size(),
                        atoms.constData());
    xcb_flush(m_connection);
}

void X11WindowHost::moveToCurrentDesktop(QWindow* window) {
    if (!m_connection || !window)
        return;
    // If the window manager does not publish a current desktop, the window stays where it is.
    if (const std::optional<quint32> desktop = rootCardinal("_NET_CURRENT_DESKTOP"))
        setDesktop(window, *desktop);
}

void X11WindowHost::showOnAllDesktops(QWindow* window) {
    if (m_connection && window)
        setDesktop(window, allDesktops);
}

void X11WindowHost::setDesktop(QWindow* window, quint32 desktop) {
    const quint32 id = window->winId();
    const quint32 netWmDesktop = atom("_NET_WM_DESKTOP");
    if (window->isVisible()) {
        // The second value names the source of the request. Pager stands for a direct user action,
        // which window managers tend to honour more readily than an application's own request.
        sendRootMessage(id, netWmDesktop, {desktop, sourcePager, 0, 0, 0});
        return;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                        &desktop);
    xcb_flush(m_connection);
}

void X11WindowHost::activate(QWindow* window) {
    if (!window)
        return;
    // Window managers compare this time with the latest user activity to prevent focus stealing,
    // so the time of the last recorded input goes along with the request.
    if (m_connection)
        sendRootMessage(window->winId(), atom("_NET_ACTIVE_WINDOW"), {sourcePager, m_lastInputTime, 0, 0, 0});
    // Runs on every platform; without an X11 connection it is the only step taken.
    window->requestActivate();
}

void X11WindowHost::setNormalWindowType(QWindow* window) {
    if (!m_connection || !window)
        return;
    // Qt's xcb window puts the types named by this property (1: normal) before the ones it derives
    // from the window flags whenever it rewrites _NET_WM_WINDOW_TYPE.
    window->setProperty("_q_xcb_wm_window_type", 1);
    // The property is an ordered list, most preferred type first. Writing it here makes the type
    // apply at once, while the Qt property above keeps it through later rewrites.
    const quint32 types[] = {atom("_NET_WM_WINDOW_TYPE_NORMAL"), atom("_KDE_NET_WM_WINDOW_TYPE_OVERRIDE")};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window->winId(), atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(m_connection);
}

bool X11WindowHost::isCompositing() const {
    if (!m_connection)
        return false;
    // The manager of screen 0 owns this selection for as long as it runs, so having an owner means
    // compositing is on.
    const auto answer = reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom("_NET_WM_CM_S0")), nullptr));
    return answer && answer->owner != XCB_WINDOW_NONE;
}

void X11WindowHost::setSizeHints(QWindow* window, QSize minimumSize, std::optional<QSize> aspectRatio) {
    if (!m_connection || !window)
        return;
    const quint32 id = window->winId();
    // Starts from zeros, which the existing hints replace only when they have the full size of 18
    // * 4 = 72 bytes. Hints not touched below, such as position or resize steps, are thereby kept.
    std::uint32_t hints[sizeHintsLength] = {};
    const auto answer =
        reply(xcb_get_property_reply(m_connection,
                                     xcb_get_property(m_connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                      XCB_ATOM_WM_SIZE_HINTS, 0, sizeHintsLength),
                                     nullptr));
    if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == int(sizeof hints))
        std::memcpy(hints, xcb_get_property_value(answer.get()), sizeof hints);
    // Qt sizes are device independent, X sizes are pixels: a minimum of 400 by 300 at a ratio of
    // 1.5 is written as 600 by 450.
    const qreal ratio = window->devicePixelRatio();
    hints[flags] |= programMinSize;
    hints[minWidth] = std::uint32_t(qRound(minimumSize.width() * ratio));
    hints[minHeight] = std::uint32_t(qRound(minimumSize.height() * ratio));
    if (aspectRatio) {
        hints[flags] |= programAspect;
        // Equal minimum and maximum aspects pin the window to a single ratio. The values are not
        // scaled, since only their quotient counts: 16 and 9 mean the same at any pixel ratio.
        hints[minAspectX] = hints[maxAspectX] = std::uint32_t(aspectRatio->width());
        hints[minAspectY] = hints[maxAspectY] = std::uint32_t(aspectRatio->height());
    } else {
        // Clearing the flag is enough to lift an earlier restriction; aspect numbers left in the
        // fields are ignored without it.
        hints[flags] &= ~programAspect;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, sizeHintsLength, hints);
    xcb_flush(m_connection);
}

bool X11WindowHost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        // These five core events share the layout up to the time field, so one cast serves them
        // all. The time is the server's clock in milliseconds, not the local one.
        m_lastInputTime = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
        break;
    default:
        break;
    }
    // Input is only observed here and goes on to Qt unchanged.
    return false;
}
