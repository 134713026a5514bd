/*
 * Converts between Qt's modifiers, the stored mask and readable shortcut text. displayString()
 * builds on keyName(), and carbonModifiers() produces the mask that displayString() reads.
 */
#include "Platform/HotKey/HotKeyFormatting.h"

#include "Host/Bundle.h"
#include "Host/KeyCodeMap.h"

#include <QKeySequence>
#include <QStringList>

namespace HotKeyFormatting {

QString keyName(qint64 keyCode) {
    const std::optional<QKeyCombination> key = KeyCodeMap::qtKey(keyCode);
    if (!key)
        return QStringLiteral("#%1").arg(keyCode);
    return QKeySequence(*key).toString(QKeySequence::NativeText);
}

QString displayString(qint64 keyCode, qint64 modifiers) {
    // Key code 0 counts as a real key; only negative codes mean none.
    if (keyCode < 0 || modifiers == 0)
        return Bundle::main().localizedString(QStringLiteral("HotKeyNotSet"));
    QStringList parts;
    if (modifiers & commandMask)
        parts << QStringLiteral("Super");
    if (modifiers & controlMask)
        parts << QStringLiteral("Ctrl");
    if (modifiers & optionMask)
        parts << QStringLiteral("Alt");
    if (modifiers & shiftMask)
        parts << QStringLiteral("Shift");
    parts << keyName(keyCode);
    return parts.join(QLatin1Char('+'));
}

int carbonModifiers(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    // Each mask is added at most once, so the sum equals a bitwise or: Meta with Alt gives 256 +
    // 2048 = 2304, which displayString() shows as "Super+Alt+" and the key.
    if (modifiers & Qt::MetaModifier)
        mask += commandMask;
    if (modifiers & Qt::AltModifier)
        mask += optionMask;
    if (modifiers & Qt::ControlModifier)
        mask += controlMask;
    if (modifiers & Qt::ShiftModifier)
        mask += shiftMask;
    return mask;
}

} // namespace HotKeyFormatting
