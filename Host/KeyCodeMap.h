#pragma once

#include <QKeyCombination>
#include <QList>
#include <Qt>

#include <optional>

// The keyboard in the launcher's own terms: layout-independent virtual key codes (key positions of
// the ANSI keyboard, the codes the stored shortcut and the key handling use) and the modifier flags
// of a key event. The one translation from Qt's keys; every keyboard handler of the program goes
// through it.
namespace KeyCodeMap {

inline constexpr quint16 returnKey = 36;
inline constexpr quint16 tab = 48;
inline constexpr quint16 space = 49;
inline constexpr quint16 deleteBackward = 51;
inline constexpr quint16 escape = 53;
inline constexpr quint16 keypadEnter = 76;
inline constexpr quint16 leftArrow = 123;
inline constexpr quint16 rightArrow = 124;
inline constexpr quint16 downArrow = 125;
inline constexpr quint16 upArrow = 126;

// Modifier flags of a key event. Caps Lock and Function are never reported by this window system;
// their bits are kept so masks read as they are written.
inline constexpr quint64 capsLockFlag = 0x10000;
inline constexpr quint64 shiftFlag = 0x20000;
inline constexpr quint64 controlFlag = 0x40000;
inline constexpr quint64 optionFlag = 0x80000;
inline constexpr quint64 commandFlag = 0x100000;
inline constexpr quint64 numericPadFlag = 0x200000;
inline constexpr quint64 functionFlag = 0x800000;

// The virtual key code of a Qt key (`Qt::Key`), or none for a key outside the table: letters,
// digits (the keypad's own codes with the keypad modifier), Return, keypad Enter (76, not Return),
// Tab and Backtab (Shift+Tab arrives as Backtab: both 48), Space, Backspace, forward Delete, Escape,
// Home, End, Page Up, Page Down, F1 to F12 and the arrows.
std::optional<quint16> keyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The Qt key of a virtual key code in the table, with the keypad modifier for the keypad's keys;
// Tab for 48. None for a code outside the table.
std::optional<QKeyCombination> qtKey(qint64 keyCode);

// Every virtual key code in the table, ascending.
QList<quint16> keyCodes();

// Shift, Control, Alt (option), Meta (the Super key: command) and the keypad as modifier flags.
quint64 modifierFlags(Qt::KeyboardModifiers modifiers);

} // namespace KeyCodeMap
