#pragma once

#include "Host/HotKeyRegistrar.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// A global shortcut as a passive key grab on the X root window. The grab covers the shortcut with
// and without Caps Lock and Num Lock, so it fires whatever the lock state; it is all or nothing: when
// one of the variants is refused (another client holds it) the others are released again.
class X11HotKeyGrabber : public HotKeyRegistrar, public QAbstractNativeEventFilter {
public:
    // Grabs on the first screen's root of `connection`. Events reach it through handleEvent, which
    // the filter of the application's own connection calls.
    explicit X11HotKeyGrabber(xcb_connection_t* connection);
    ~X11HotKeyGrabber() override;

    int registerHotKey(qint64 keyCode, qint64 modifiers) override;
    void unregisterHotKey() override;

    // True when the event belonged to the grab (it is then consumed).
    bool handleEvent(const void* xcbEvent);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    bool canRegisterKey(qint64 keyCode) const override;

    // The X keysym of a virtual key code in the key-code map; none for any other code.
    static std::optional<std::uint32_t> keysym(qint64 keyCode);
    // The X key code that carries the key's keysym in the server's keyboard mapping, read afresh so a
    // changed layout counts; none when the server's keyboard has no such key.
    std::optional<std::uint8_t> x11KeyCode(qint64 keyCode) const;
    // The X modifier bits of a stored mask; bits other than the four modifiers are dropped.
    static std::uint16_t x11Modifiers(qint64 modifiers);

private:
    struct Grab {
        std::uint8_t keyCode = 0;
        std::uint16_t modifiers = 0;
        std::uint16_t lockBits = 0;
    };

    std::uint16_t numLockMask() const;
    QList<std::uint16_t> lockVariants(std::uint16_t lockBits) const;
    void ungrab(const Grab& grab, const QList<std::uint16_t>& variants);

    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    std::optional<Grab> m_grab;
    bool m_isDown = false;
    std::uint32_t m_lastReleaseTime = 0;
};
