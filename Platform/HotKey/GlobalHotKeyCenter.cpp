#include "Platform/HotKey/GlobalHotKeyCenter.h"

GlobalHotKeyCenter& GlobalHotKeyCenter::shared() {
    static GlobalHotKeyCenter instance;
    return instance;
}

void GlobalHotKeyCenter::update(qint64 keyCode, qint64 modifiers) {
    if (keyCode == m_keyCode && modifiers == m_modifiers)
        return;
    m_keyCode = keyCode;
    m_modifiers = modifiers;
}
