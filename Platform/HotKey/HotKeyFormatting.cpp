#include "Platform/HotKey/HotKeyFormatting.h"

#include "Host/Bundle.h"

#include <climits>

namespace HotKeyFormatting {

const QHash<int, QString>& keyNames() {
    static const QHash<int, QString> names = {
        {0, QStringLiteral("A")},   {11, QStringLiteral("B")},  {8, QStringLiteral("C")},
        {2, QStringLiteral("D")},   {14, QStringLiteral("E")},  {3, QStringLiteral("F")},
        {5, QStringLiteral("G")},   {4, QStringLiteral("H")},   {34, QStringLiteral("I")},
        {38, QStringLiteral("J")},  {40, QStringLiteral("K")},  {37, QStringLiteral("L")},
        {46, QStringLiteral("M")},  {45, QStringLiteral("N")},  {31, QStringLiteral("O")},
        {35, QStringLiteral("P")},  {12, QStringLiteral("Q")},  {15, QStringLiteral("R")},
        {1, QStringLiteral("S")},   {17, QStringLiteral("T")},  {32, QStringLiteral("U")},
        {9, QStringLiteral("V")},   {13, QStringLiteral("W")},  {7, QStringLiteral("X")},
        {16, QStringLiteral("Y")},  {6, QStringLiteral("Z")},   {18, QStringLiteral("1")},
        {19, QStringLiteral("2")},  {20, QStringLiteral("3")},  {21, QStringLiteral("4")},
        {23, QStringLiteral("5")},  {22, QStringLiteral("6")},  {26, QStringLiteral("7")},
        {28, QStringLiteral("8")},  {25, QStringLiteral("9")},  {29, QStringLiteral("0")},
        {36, QStringLiteral("↩")},  {48, QStringLiteral("⇥")},  {49, QStringLiteral("Space")},
        {51, QStringLiteral("⌫")},  {53, QStringLiteral("⎋")},  {123, QStringLiteral("←")},
        {124, QStringLiteral("→")}, {125, QStringLiteral("↓")}, {126, QStringLiteral("↑")},
    };
    return names;
}

QString displayString(qint64 keyCode, qint64 modifiers) {
    if (keyCode < 0 || modifiers == 0)
        return Bundle::main().localizedString(QStringLiteral("HotKeyNotSet"));
    QString text;
    if (modifiers & controlMask)
        text += QStringLiteral("⌃");
    if (modifiers & optionMask)
        text += QStringLiteral("⌥");
    if (modifiers & shiftMask)
        text += QStringLiteral("⇧");
    if (modifiers & commandMask)
        text += QStringLiteral("⌘");
    const QString name = keyCode <= INT_MAX ? keyNames().value(int(keyCode)) : QString();
    return text + (name.isEmpty() ? QStringLiteral("#%1").arg(keyCode) : name);
}

int carbonModifiers(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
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
