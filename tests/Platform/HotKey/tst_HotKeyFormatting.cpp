/*
 * Checks the translations of a stored shortcut, which is a key code with a modifier mask: into
 * display text, from Qt modifiers, and into X11 keysyms and modifier bits. Most tests are tables
 * of fixed pairs. One walks through the whole key map instead, so that a key added there without a
 * usable name or keysym is caught. The mask bits are 256 for Super, 512 for Shift, 2048 for Alt
 * and 4096 for Ctrl.
 */
#include "Host/KeyCodeMap.h"
#include "Host/X11HotKeyGrabber.h"
#include "Platform/HotKey/HotKeyFormatting.h"
#include "Platform/Localization/AppLocalization.h"

#include <QSet>
#include <QTest>

class tst_HotKeyFormatting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The mask is a sum of bits: 2304 is 256 + 2048, hence Super and Alt. The text has a fixed
    // order of Super, Ctrl, Alt, Shift and then the key, whatever the order of the sum.
    void displayString_data() {
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<qint64>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("option command space")
            << qint64(49) << qint64(2304) << QStringLiteral("Super+Alt+Space");
        QTest::newRow("shift command L") << qint64(37) << qint64(768) << QStringLiteral("Super+Shift+L");
        QTest::newRow("all four, fixed order")
            << qint64(0) << qint64(256 + 512 + 2048 + 4096) << QStringLiteral("Super+Ctrl+Alt+Shift+A");
        QTest::newRow("F1") << qint64(122) << qint64(256) << QStringLiteral("Super+F1");
        QTest::newRow("F12") << qint64(111) << qint64(4096) << QStringLiteral("Ctrl+F12");
        QTest::newRow("arrow") << qint64(126) << qint64(4096) << QStringLiteral("Ctrl+Up");
        QTest::newRow("return") << qint64(36) << qint64(2048) << QStringLiteral("Alt+Return");
        QTest::newRow("page down") << qint64(121) << qint64(256) << QStringLiteral("Super+PgDown");
        QTest::newRow("forward delete")
            << qint64(117) << qint64(4096 + 2048) << QStringLiteral("Ctrl+Alt+Del");
        QTest::newRow("backspace") << qint64(51) << qint64(256) << QStringLiteral("Super+Backspace");
        // The "Num+" part keeps the keypad's 5 apart from the 5 in the digit row, as the
        // uniqueness test below requires.
        QTest::newRow("keypad digit") << qint64(87) << qint64(256) << QStringLiteral("Super+Num+5");
        QTest::newRow("keypad enter") << qint64(76) << qint64(256) << QStringLiteral("Super+Num+Enter");
        // A code that the map lacks still gets a text, made of "#" and its number.
        QTest::newRow("key outside the map") << qint64(10) << qint64(256) << QStringLiteral("Super+#10");
        // The mask is not zero, so the shortcut counts as set, but the unknown bit 1024 adds no
        // modifier name.
        QTest::newRow("unknown bits only") << qint64(53) << qint64(1024) << QStringLiteral("Esc");
        QTest::newRow("not set") << qint64(-1) << qint64(0) << QStringLiteral("Shortcut not set");
        // Compare the key code 0 above, which is a valid key: only a negative code or an empty
        // mask means not set.
        QTest::newRow("no modifiers") << qint64(49) << qint64(0) << QStringLiteral("Shortcut not set");
        QTest::newRow("negative key") << qint64(-5) << qint64(256) << QStringLiteral("Shortcut not set");
    }
    void displayString() {
        QFETCH(qint64, keyCode);
        QFETCH(qint64, modifiers);
        QFETCH(QString, text);
        QCOMPARE(HotKeyFormatting::displayString(keyCode, modifiers), text);
    }

    void notSetIsLocalised() {
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        QCOMPARE(HotKeyFormatting::displayString(-1, 0), QStringLiteral("未设置快捷键"));
        // The language applies to the whole process, so the choice is cleared again; the table
        // above expects English text.
        AppLocalization::apply(std::nullopt);
    }

    void carbonModifiers_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("mask");
        // The explicit type is needed because a single enumerator is not a Qt::KeyboardModifiers,
        // and a table cell must have exactly its column's type. The combined values below already
        // have it.
        QTest::newRow("meta is command") << Qt::KeyboardModifiers(Qt::MetaModifier) << 256;
        QTest::newRow("alt meta") << (Qt::AltModifier | Qt::MetaModifier) << 2304;
        QTest::newRow("control shift") << (Qt::ControlModifier | Qt::ShiftModifier) << 4608;
        QTest::newRow("keypad and group switch dropped")
            << (Qt::KeypadModifier | Qt::GroupSwitchModifier) << 0;
        QTest::newRow("none") << Qt::KeyboardModifiers() << 0;
    }
    void carbonModifiers() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, mask);
        QCOMPARE(HotKeyFormatting::carbonModifiers(modifiers), mask);
    }

    // Every key the recorder takes has a name of its own and a keysym the grab looks up in the
    // server's keyboard mapping.
    void everyRecordableKeyHasANameAndAKeysym() {
        const QList<quint16> codes = KeyCodeMap::keyCodes();
        // A set drops duplicates, so a size equal to the number of codes proves that no two keys
        // share a name. The keysyms are checked in the same way.
        QSet<QString> names;
        QSet<std::uint32_t> keysyms;
        for (const quint16 code : codes) {
            const QString name = HotKeyFormatting::keyName(code);
            // A leading "#" would mean that the name is the fallback for unknown codes.
            QVERIFY2(!name.isEmpty() && !name.startsWith(QLatin1Char('#')),
                     qPrintable(QString::number(code)));
            names.insert(name);
            const auto keysym = X11HotKeyGrabber::keysym(code);
            QVERIFY2(keysym.has_value(), qPrintable(name));
            keysyms.insert(*keysym);
        }
        QCOMPARE(names.size(), codes.size());
        QCOMPARE(keysyms.size(), codes.size());
        // The 45 keys of the letters, digits, Return, Tab, Space, Backspace, Escape and arrows, then
        // keypad Enter, the keypad's digits, F1 to F12, Home, End, Page Up and Down and forward Delete.
        QCOMPARE(codes.size(), 45 + 1 + 10 + 12 + 5);
    }

    // The expected value -1 stands for no keysym. It cannot clash with a real one, since those are
    // unsigned 32-bit numbers widened to 64 bits.
    void keysyms_data() {
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<qint64>("keysym");
        // Shift belongs to the modifier mask, so the key is named by its unshifted letter.
        QTest::newRow("A is the small letter") << qint64(0) << qint64(0x61);
        QTest::newRow("digit 1") << qint64(18) << qint64(0x31);
        QTest::newRow("space") << qint64(49) << qint64(0x20);
        QTest::newRow("return") << qint64(36) << qint64(0xff0d);
        QTest::newRow("F1") << qint64(122) << qint64(0xffbe);
        QTest::newRow("F12") << qint64(111) << qint64(0xffc9);
        QTest::newRow("forward delete") << qint64(117) << qint64(0xffff);
        QTest::newRow("page up") << qint64(116) << qint64(0xff55);
        QTest::newRow("keypad 0") << qint64(82) << qint64(0xffb0);
        QTest::newRow("keypad enter") << qint64(76) << qint64(0xff8d);
        QTest::newRow("outside the map") << qint64(10) << qint64(-1);
        QTest::newRow("negative") << qint64(-1) << qint64(-1);
        // Cut down to 32 or 16 bits this would be 0x31, which is 49, the code for Space. The range
        // must therefore be checked before the number is narrowed.
        QTest::newRow("beyond 32 bits") << qint64(0x100000031) << qint64(-1);
    }
    void keysyms() {
        QFETCH(qint64, keyCode);
        QFETCH(qint64, keysym);
        const auto found = X11HotKeyGrabber::keysym(keyCode);
        QCOMPARE(found ? qint64(*found) : -1, keysym);
    }

    void x11Modifiers() {
        // Mod4 is 64, Shift 1, Mod1 8, Control 4.
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(256), 64);
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(2304), 64 | 8);
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(512 + 4096), 1 | 4);
        // Bits with no X11 counterpart in the mapping are dropped rather than passed on.
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(1024 + 1), 0);
    }
};

QTEST_GUILESS_MAIN(tst_HotKeyFormatting)
#include "tst_HotKeyFormatting.moc"
