#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class HotKeyRegistrar;

// The process-wide global shortcut: registers the stored key code and modifier mask with the
// window system, runs `onTrigger` on each press and reports a shortcut the system refuses by posting
// "KorvelHotKeyRegistrationFailed". Main thread only.
class GlobalHotKeyCenter {
public:
    using RegistrarFactory = std::function<std::unique_ptr<HotKeyRegistrar>()>;

    static inline const QString registrationFailedNotification =
        QStringLiteral("KorvelHotKeyRegistrationFailed");

    // Whether a key can be a shortcut in this session, known before registering: a shortcut another
    // program holds shows only when it is registered.
    enum class KeyAvailability {
        available,
        noSuchKey,         // the window system's keyboard has no such key
        noGlobalShortcuts, // the window system offers no global shortcuts
    };

    static GlobalHotKeyCenter& shared();

    // The registrar is made by `makeRegistrar` at the first registration; the shared centre uses
    // the session's (none where the window system has no global shortcuts).
    explicit GlobalHotKeyCenter(RegistrarFactory makeRegistrar);
    ~GlobalHotKeyCenter();

    std::function<void()> onTrigger;

    // Makes the pair the registered shortcut. The pair already held does nothing; a key code below 0
    // or an empty mask leaves no shortcut registered. A refused pair, or any pair in a session without
    // global shortcuts, leaves none registered and holds (-1, 0), so a later update with the previous
    // pair registers that one again.
    void update(qint64 keyCode, qint64 modifiers);

    KeyAvailability availability(qint64 keyCode);

    qint64 keyCode() const { return m_keyCode; }
    qint64 modifiers() const { return m_modifiers; }
    bool isRegistered() const { return m_isRegistered; }

private:
    HotKeyRegistrar* registrar();

    RegistrarFactory m_makeRegistrar;
    std::unique_ptr<HotKeyRegistrar> m_registrar;
    bool m_didMakeRegistrar = false;
    bool m_isRegistered = false;
    qint64 m_keyCode = -1;
    qint64 m_modifiers = 0;
};
