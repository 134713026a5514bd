#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Registers one system-wide shortcut with the window system. The shortcut is given as stored: a
// virtual key code and a modifier mask (command 256, shift 512, option 2048, control 4096); the
// registrar translates it into the window system's own terms. Main thread only.
class HotKeyRegistrar {
public:
    // Status codes of a registration.
    static constexpr int success = 0;
    static constexpr int badValue = 2;
    static constexpr int badAccess = 10;

    // Bits of the stored modifier mask.
    static constexpr int commandMask = 256;
    static constexpr int shiftMask = 512;
    static constexpr int optionMask = 2048;
    static constexpr int controlMask = 4096;

    virtual ~HotKeyRegistrar() = default;

    // Replaces nothing: the caller unregisters first. Returns `success` when the shortcut is held,
    // otherwise the window system's error code; a refused shortcut leaves nothing registered.
    virtual int registerHotKey(qint64 keyCode, qint64 modifiers) = 0;
    virtual void unregisterHotKey() = 0;
    // Whether the window system's keyboard has the key of this virtual key code, so a shortcut on it
    // can be registered at all (whether another program holds it shows only when registering).
    virtual bool canRegisterKey(qint64 keyCode) const = 0;

    // Runs once per press of the registered shortcut; held keys that repeat do not run it again.
    std::function<void()> onPressed;

    // The registrar of the running GUI session; none (and one log line) when its window system offers
    // no global shortcuts, for example on Wayland or the offscreen platform.
    static std::unique_ptr<HotKeyRegistrar> makeForSession();
};
