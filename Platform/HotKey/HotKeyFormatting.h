#pragma once

#include "Host/HotKeyRegistrar.h"

#include <QHash>
#include <QString>
#include <Qt>

// Shortcut text for the settings and the conversion of keyboard modifiers into the stored mask.
// A shortcut is stored as a virtual key code and a modifier mask: command 256, shift 512,
// option 2048, control 4096.
namespace HotKeyFormatting {

inline constexpr int commandMask = HotKeyRegistrar::commandMask;
inline constexpr int shiftMask = HotKeyRegistrar::shiftMask;
inline constexpr int optionMask = HotKeyRegistrar::optionMask;
inline constexpr int controlMask = HotKeyRegistrar::controlMask;

// Key code → key name: the 26 letters, the ten digits of the main row, Return, Tab, Space, Delete,
// Escape and the four arrow keys.
const QHash<int, QString>& keyNames();

// "Shortcut not set" (localised) for a negative key code or an empty mask; otherwise the modifier
// glyphs in the order ⌃⌥⇧⌘ followed by the key name ("#<code>" for a key outside the table).
QString displayString(qint64 keyCode, qint64 modifiers);

// The stored mask of the Meta (command), Alt (option), Control and Shift modifiers; every other
// modifier is dropped.
int carbonModifiers(Qt::KeyboardModifiers modifiers);

} // namespace HotKeyFormatting
