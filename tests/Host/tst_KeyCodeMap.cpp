/*
 * Runs Qt keys and modifiers through KeyCodeMap and compares the results with fixed numeric key
 * codes and flag bits. Each function ending in _data fills a table, and Qt Test calls the function
 * of the same name once per row. Keys and modifiers travel as plain ints and are turned back into
 * Qt's types just before the call.
 */
#include "Host/KeyCodeMap.h"

#include <QTest>

class tst_KeyCodeMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code"); // -1: none
        const int none = Qt::NoModifier;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 36;
        QTest::newRow("keypad Enter is not Return") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 76;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 48;
        // Qt reports Shift+Tab as a key of its own, so both keys have to lead to code 48.
        QTest::newRow("Shift+Tab arrives as Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 48;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 53;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 123;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 124;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 125;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 126;
        // The keypad modifier changes the code for digits (8 gives 28, keypad 8 gives 91) but not
        // for arrows.
        QTest::newRow("keypad arrow keeps the arrow's code")
            << int(Qt::Key_Left) << int(Qt::KeypadModifier) << 123;
        // Zero is a real code, so callers have to test whether the optional holds a value, not
        // whether the code is nonzero.
        QTest::newRow("A") << int(Qt::Key_A) << none << 0;
        QTest::newRow("shifted L") << int(Qt::Key_L) << int(Qt::ShiftModifier) << 37;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 49;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 51;
        QTest::newRow("main-row 8") << int(Qt::Key_8) << none << 28;
        QTest::newRow("keypad 8") << int(Qt::Key_8) << int(Qt::KeypadModifier) << 91;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 122;
        QTest::newRow("a key outside the table") << int(Qt::Key_Exclam) << none << -1;
        QTest::newRow("a bare modifier") << int(Qt::Key_Control) << int(Qt::ControlModifier) << -1;
    }

    void keyCodes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        const std::optional<quint16> found = KeyCodeMap::keyCode(key, Qt::KeyboardModifiers(modifiers));
        // A quint16 is never -1, so a missing code cannot be mistaken for A's 0.
        QCOMPARE(found ? int(*found) : -1, code);
    }

    void modifierFlags_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint64>("flags");
        QTest::newRow("none") << int(Qt::NoModifier) << quint64(0);
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << quint64(0x20000);
        QTest::newRow("Control") << int(Qt::ControlModifier) << quint64(0x40000);
        QTest::newRow("Alt is option") << int(Qt::AltModifier) << quint64(0x80000);
        QTest::newRow("Super (Meta) is command") << int(Qt::MetaModifier) << quint64(0x100000);
        QTest::newRow("keypad") << int(Qt::KeypadModifier) << quint64(0x200000);
        // Flags combine by OR: 0x20000 | 0x40000 | 0x100000 = 0x160000.
        QTest::newRow("Control+Shift+Meta")
            << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier) << quint64(0x160000);
    }

    void modifierFlags() {
        QFETCH(int, modifiers);
        QFETCH(quint64, flags);
        QCOMPARE(KeyCodeMap::modifierFlags(Qt::KeyboardModifiers(modifiers)), flags);
    }
};

QTEST_GUILESS_MAIN(tst_KeyCodeMap)
#include "tst_KeyCodeMap.moc"
