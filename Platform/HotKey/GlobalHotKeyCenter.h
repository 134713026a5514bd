#pragma once

#include <QtGlobal>

#include <functional>

// The process-wide global shortcut. This build has no system hot-key registrar yet: the centre
// keeps the shortcut it was given, so that callers and later registration see one consistent
// value, and never fires `onTrigger`. Main thread only.
class GlobalHotKeyCenter {
public:
    static GlobalHotKeyCenter& shared();

    std::function<void()> onTrigger;

    // Does nothing for the shortcut already held; otherwise holds the new key code and modifiers
    // (a key code below 0 or no modifiers means no shortcut).
    void update(qint64 keyCode, qint64 modifiers);

    qint64 keyCode() const { return m_keyCode; }
    qint64 modifiers() const { return m_modifiers; }

private:
    GlobalHotKeyCenter() = default;
    qint64 m_keyCode = -1;
    qint64 m_modifiers = 0;
};
