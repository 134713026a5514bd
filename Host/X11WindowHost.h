#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>

#include <cstdint>
#include <optional>

class QWindow;
struct xcb_connection_t;

// What the launcher asks of the window manager for its own top-level windows, spoken as EWMH and
// ICCCM on an X11 session: window states, the current desktop, activation, size hints and whether a
// compositor runs. On any other platform (offscreen, Wayland) every request does nothing; that is
// logged once. It also remembers the time of the last input event, which activation requests carry.
// Tests derive from it to record the requests. Main thread.
class X11WindowHost : public QAbstractNativeEventFilter {
public:
    enum class NetWmState { fullscreen, above };

    X11WindowHost();
    ~X11WindowHost() override;

    X11WindowHost(const X11WindowHost&) = delete;
    X11WindowHost& operator=(const X11WindowHost&) = delete;

    // True on an X11 session.
    bool isAvailable() const { return m_connection != nullptr; }

    // Adds or removes a _NET_WM_STATE atom: asks the window manager once Qt has asked to map the
    // window (the request reaches the manager after the map), edits the property itself while the
    // window is withdrawn.
    virtual void setNetWmState(QWindow* window, NetWmState state, bool on);
    // Puts the window on the desktop the user is on.
    virtual void moveToCurrentDesktop(QWindow* window);
    // Shows the window on every desktop. The window manager drops this when the window is
    // withdrawn, so it is asked again before each show.
    virtual void showOnAllDesktops(QWindow* window);
    // Asks the window manager to activate the window (as a pager would, with the time of the input
    // event that led here), then asks Qt to activate it.
    virtual void activate(QWindow* window);
    // Types the window as a normal one for the window manager, which gives a tool window (a utility
    // window to it) no full-screen state. Qt keeps the type first when it rewrites the list.
    virtual void setNormalWindowType(QWindow* window);
    // Whether a compositing manager owns the _NET_WM_CM_S0 selection.
    virtual bool isCompositing() const;
    // The minimum size and the fixed aspect ratio (none when absent) in WM_NORMAL_HINTS. Qt rewrites
    // those hints whenever it moves or resizes the window, so callers apply them after doing so.
    virtual void setSizeHints(QWindow* window, QSize minimumSize, std::optional<QSize> aspectRatio);

    // The root window's CARDINAL property, and a window's; absent when missing.
    std::optional<quint32> rootCardinal(const char* name) const;
    std::optional<quint32> windowCardinal(quint32 window, const char* name) const;
    // The root window's WINDOW property; absent when missing.
    std::optional<quint32> rootWindowProperty(const char* name) const;
    quint32 atom(const char* name) const;
    quint32 root() const { return m_root; }
    xcb_connection_t* connection() const { return m_connection; }
    quint32 lastInputTime() const { return m_lastInputTime; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QList<quint32> atomListProperty(quint32 window, quint32 property) const;
    void sendRootMessage(quint32 window, quint32 type, const std::uint32_t (&data)[5]) const;
    void setDesktop(QWindow* window, quint32 desktop);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint32 m_lastInputTime = 0;
    mutable QHash<QByteArray, quint32> m_atoms;
};
