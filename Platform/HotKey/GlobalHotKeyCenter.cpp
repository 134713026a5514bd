/*
 * Holds at most one shortcut registration and remembers the pair it stands for. update() drops the
 * old registration, asks the registrar for the new one and records the outcome; presses come back
 * through the registrar's onPressed to onTrigger. The registrar is made on first need, by update()
 * or availability().
 */
#include "Platform/HotKey/GlobalHotKeyCenter.h"

#include "Host/HotKeyRegistrar.h"
#include "Host/NotificationCenter.h"
#include "Platform/Logging/AppLog.h"

GlobalHotKeyCenter& GlobalHotKeyCenter::shared() {
    static GlobalHotKeyCenter instance(&HotKeyRegistrar::makeForSession);
    return instance;
}

GlobalHotKeyCenter::GlobalHotKeyCenter(RegistrarFactory makeRegistrar)
    : m_makeRegistrar(std::move(makeRegistrar)) {}

GlobalHotKeyCenter::~GlobalHotKeyCenter() = default;

HotKeyRegistrar* GlobalHotKeyCenter::registrar() {
    if (!m_didMakeRegistrar) {
        // Set before the factory runs and kept even when it returns null, so the factory is called
        // once at most.
        m_didMakeRegistrar = true;
        m_registrar = m_makeRegistrar();
        if (m_registrar) {
            m_registrar->onPressed = [this] {
                // Looked up at each press, so onTrigger may be set or replaced after registration.
                if (onTrigger)
                    onTrigger();
            };
        }
    }
    return m_registrar.get();
}

void GlobalHotKeyCenter::update(qint64 keyCode, qint64 modifiers) {
    if (keyCode == m_keyCode && modifiers == m_modifiers)
        return;
    // m_isRegistered is true only after a registrar accepted a pair, so m_registrar is not null
    // here.
    if (m_isRegistered) {
        m_registrar->unregisterHotKey();
        m_isRegistered = false;
    }
    if (keyCode < 0 || modifiers == 0) {
        m_keyCode = keyCode;
        m_modifiers = modifiers;
        return;
    }
    // Without a registrar the session has no global shortcuts (logged when the registrar was made):
    // the shortcut asked for fails as a refused one does.
    if (HotKeyRegistrar* target = registrar()) {
        const int status = target->registerHotKey(keyCode, modifiers);
        AppLog::info(QStringLiteral("hotkey: register status=%1 keyCode=%2 modifiers=%3")
                         .arg(status)
                         .arg(keyCode)
                         .arg(modifiers));
        m_isRegistered = status == HotKeyRegistrar::success;
    }
    // The outcome is stored before the notification is posted, so an observer reading keyCode()
    // finds -1.
    m_keyCode = m_isRegistered ? keyCode : -1;
    m_modifiers = m_isRegistered ? modifiers : 0;
    if (!m_isRegistered)
        NotificationCenter::defaultCenter().post(registrationFailedNotification);
}

GlobalHotKeyCenter::KeyAvailability GlobalHotKeyCenter::availability(qint64 keyCode) {
    const HotKeyRegistrar* target = registrar();
    if (!target)
        return KeyAvailability::noGlobalShortcuts;
    return target->canRegisterKey(keyCode) ? KeyAvailability::available : KeyAvailability::noSuchKey;
}
