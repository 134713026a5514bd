#pragma once

#include "Host/HotKeyRegistrar.h"

#include <QString>
#include <Qt>

// Shortcut text for the settings and the conversion of keyboard modifiers into the stored mask.
// A shortcut is stored as a virtual key code and a modifier mask: command 256, shift 512,
// option 2048, control 4096. The text is written the way this desktop writes shortcuts: command is
// the Super key, option the Alt key, and "Super+Alt+Space" reads as the menus' "Ctrl+," does.
namespace HotKeyFormatting {

inline constexpr int commandMask = HotKeyRegistrar::commandMask;
inline constexpr int shiftMask = HotKeyRegistrar::shiftMask;
inline constexpr int optionMask = HotKeyRegistrar::optionMask;
inline constexpr int controlMask = HotKeyRegistrar::controlMask;

// The key's name as the desktop's menus write it ("Space", "F1", "PgUp", "Num+5"); "#<code>" for a
// code outside the key-code map.
QString keyName(qint64 keyCode);

// "Shortcut not set" (localised) for a negative key code or an empty mask; otherwise the modifiers
// in the order Super, Ctrl, Alt, Shift and then the key, joined by "+".
QString displayString(qint64 keyCode, qint64 modifiers);

// The stored mask of the Meta (command), Alt (option), Control and Shift modifiers; every other
// modifier is dropped.
int carbonModifiers(Qt::KeyboardModifiers modifiers);

} // namespace HotKeyFormatting
