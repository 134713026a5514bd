/*
 * Translates between Qt keys and virtual key codes, and turns Qt modifiers into flag bits. Two
 * hand-written tables, one for the main keys and one for keypad digits, are the only source; the
 * reverse table is derived from them on first use, so a new key is added in one place. The keypad
 * modifier tells apart keys that Qt gives the same key value.
 */
#include "Host/KeyCodeMap.h"

#include <QHash>

#include <algorithm>

namespace KeyCodeMap {

namespace {

// Tab and Backtab share a code, since Qt reports Shift+Tab as a key of its own. Every other code
// should stand for one key, or the reverse table would keep just one of them.
const QHash<int, quint16>& mainKeys() {
    static const QHash<int, quint16> keys = {
        {Qt::Key_A, 0},
        {Qt::Key_S, 1},
        {Qt::Key_D, 2},
        {Qt::Key_F, 3},
        {Qt::Key_H, 4},
        {Qt::Key_G, 5},
        {Qt::Key_Z, 6},
        {Qt::Key_X, 7},
        {Qt::Key_C, 8},
        {Qt::Key_V, 9},
        {Qt::Key_B, 11},
        {Qt::Key_Q, 12},
        {Qt::Key_W, 13},
        {Qt::Key_E, 14},
        {Qt::Key_R, 15},
        {Qt::Key_Y, 16},
        {Qt::Key_T, 17},
        {Qt::Key_1, 18},
        {Qt::Key_2, 19},
        {Qt::Key_3, 20},
        {Qt::Key_4, 21},
        {Qt::Key_6, 22},
        {Qt::Key_5, 23},
        {Qt::Key_9, 25},
        {Qt::Key_7, 26},
        {Qt::Key_8, 28},
        {Qt::Key_0, 29},
        {Qt::Key_O, 31},
        {Qt::Key_U, 32},
        {Qt::Key_I, 34},
        {Qt::Key_P, 35},
        {Qt::Key_Return, returnKey},
        {Qt::Key_L, 37},
        {Qt::Key_J, 38},
        {Qt::Key_K, 40},
        {Qt::Key_N, 45},
        {Qt::Key_M, 46},
        {Qt::Key_Tab, tab},
        {Qt::Key_Backtab, tab},
        {Qt::Key_Space, space},
        {Qt::Key_Backspace, deleteBackward},
        {Qt::Key_Escape, escape},
        {Qt::Key_Enter, keypadEnter},
        {Qt::Key_F5, 96},
        {Qt::Key_F6, 97},
        {Qt::Key_F7, 98},
        {Qt::Key_F3, 99},
        {Qt::Key_F8, 100},
        {Qt::Key_F9, 101},
        {Qt::Key_F11, 103},
        {Qt::Key_F10, 109},
        {Qt::Key_F12, 111},
        {Qt::Key_Home, 115},
        {Qt::Key_PageUp, 116},
        {Qt::Key_Delete, 117},
        {Qt::Key_F4, 118},
        {Qt::Key_End, 119},
        {Qt::Key_F2, 120},
        {Qt::Key_PageDown, 121},
        {Qt::Key_F1, 122},
        {Qt::Key_Left, leftArrow},
        {Qt::Key_Right, rightArrow},
        {Qt::Key_Down, downArrow},
        {Qt::Key_Up, upArrow},
    };
    return keys;
}

// The keypad's digits have key codes of their own.
const QHash<int, quint16>& keypadDigits() {
    // The codes are not consecutive: 7 is 89 but 8 is 91.
    static const QHash<int, quint16> keys = {
        {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85}, {Qt::Key_4, 86},
        {Qt::Key_5, 87}, {Qt::Key_6, 88}, {Qt::Key_7, 89}, {Qt::Key_8, 91}, {Qt::Key_9, 92},
    };
    return keys;
}

// Virtual key code → Qt key, the inverse of the two tables above.
const QHash<quint16, QKeyCombination>& qtKeys() {
    static const QHash<quint16, QKeyCombination> keys = [] {
        QHash<quint16, QKeyCombination> made;
        for (auto it = mainKeys().cbegin(); it != mainKeys().cend(); ++it) {
            // Left out so that the shared code reads back as Tab; otherwise the hash's iteration
            // order would decide.
            if (it.key() != Qt::Key_Backtab)
                made.insert(it.value(), QKeyCombination(Qt::Key(it.key())));
        }
        // Replaces the plain Enter entry inserted by the loop, so this code reads back with the
        // keypad modifier.
        made.insert(keypadEnter, QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter));
        for (auto it = keypadDigits().cbegin(); it != keypadDigits().cend(); ++it)
            made.insert(it.value(), QKeyCombination(Qt::KeypadModifier, Qt::Key(it.key())));
        return made;
    }();
    return keys;
}

} // namespace

std::optional<QKeyCombination> qtKey(qint64 keyCode) {
    // Checked before the cast, which would wrap: 65536 would become 0, the code of A.
    if (keyCode < 0 || keyCode > 0xffff)
        return std::nullopt;
    const auto key = qtKeys().constFind(quint16(keyCode));
    if (key == qtKeys().cend())
        return std::nullopt;
    return *key;
}

QList<quint16> keyCodes() {
    QList<quint16> codes = qtKeys().keys();
    // A hash has no fixed order, so sorting makes the result the same on each run.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Key_1 gives 83 with the keypad modifier and 18 without it. A keypad key that is not a digit,
// such as Enter or an arrow, falls through to the main table.
std::optional<quint16> keyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const auto digit = keypadDigits().constFind(qtKey);
        if (digit != keypadDigits().cend())
            return *digit;
    }
    const auto key = mainKeys().constFind(qtKey);
    if (key == mainKeys().cend())
        return std::nullopt;
    return *key;
}

// Control stays control and Meta becomes command. That holds for Qt's default meaning on Linux,
// where ControlModifier is the Ctrl key. Modifiers not tested here are dropped.
quint64 modifierFlags(Qt::KeyboardModifiers modifiers) {
    quint64 flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= shiftFlag;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= controlFlag;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= optionFlag;
    if (modifiers.testFlag(Qt::MetaModifier))
        flags |= commandFlag;
    if (modifiers.testFlag(Qt::KeypadModifier))
        flags |= numericPadFlag;
    return flags;
}

} // namespace KeyCodeMap
