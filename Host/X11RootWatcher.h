#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class X11WindowHost;

// Follows the window manager's root properties: another client's window becoming active
// (_NET_ACTIVE_WINDOW names a window that is neither one of ours nor owned by our process) and the
// user switching desktops (_NET_CURRENT_DESKTOP). Off an X11 session it never reports anything;
// that is logged once. Main thread.
class X11RootWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11RootWatcher(X11WindowHost& host, QObject* parent = nullptr);
    ~X11RootWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void foreignWindowActivated();
    void currentDesktopChanged();

private:
    void activeWindowChanged();
    bool isOurs(quint32 window) const;

    X11WindowHost& m_host;
    quint32 m_activeWindowAtom = 0;
    quint32 m_currentDesktopAtom = 0;
};
