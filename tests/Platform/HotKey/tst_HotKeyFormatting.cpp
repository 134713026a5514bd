#include "Host/X11HotKeyGrabber.h"
#include "Platform/HotKey/HotKeyFormatting.h"
#include "Platform/Localization/AppLocalization.h"

#include <QTest>

class tst_HotKeyFormatting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displayString_data() {
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<qint64>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("option command space") << qint64(49) << qint64(2304) << QStringLiteral("⌥⌘Space");
        QTest::newRow("shift command L") << qint64(37) << qint64(768) << QStringLiteral("⇧⌘L");
        QTest::newRow("all four, fixed order")
            << qint64(0) << qint64(256 + 512 + 2048 + 4096) << QStringLiteral("⌃⌥⇧⌘A");
        QTest::newRow("key outside the table") << qint64(122) << qint64(256) << QStringLiteral("⌘#122");
        QTest::newRow("arrow") << qint64(126) << qint64(4096) << QStringLiteral("⌃↑");
        QTest::newRow("unknown bits only") << qint64(53) << qint64(1024) << QStringLiteral("⎋");
        QTest::newRow("not set") << qint64(-1) << qint64(0) << QStringLiteral("Shortcut not set");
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
        AppLocalization::apply(std::nullopt);
    }

    void carbonModifiers_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("mask");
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

    // Every key the settings can name must be one the window system can grab.
    void everyNamedKeyHasAnX11KeyCode() {
        QSet<std::uint8_t> codes;
        for (auto it = HotKeyFormatting::keyNames().cbegin(); it != HotKeyFormatting::keyNames().cend();
             ++it) {
            const auto code = X11HotKeyGrabber::x11KeyCode(it.key());
            QVERIFY2(code.has_value(), qPrintable(it.value()));
            codes.insert(*code);
        }
        QCOMPARE(codes.size(), HotKeyFormatting::keyNames().size());
        QCOMPARE(HotKeyFormatting::keyNames().size(), 45);
    }

    void x11KeyCodes_data() {
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<int>("x11");
        // X key codes of the evdev rules: evdev code + 8.
        QTest::newRow("space") << qint64(49) << 65;
        QTest::newRow("A") << qint64(0) << 38;
        QTest::newRow("return") << qint64(36) << 36;
        QTest::newRow("escape") << qint64(53) << 9;
        QTest::newRow("up") << qint64(126) << 111;
        QTest::newRow("outside the table") << qint64(122) << -1;
        QTest::newRow("negative") << qint64(-1) << -1;
        QTest::newRow("beyond 32 bits") << qint64(0x100000031) << -1;
    }
    void x11KeyCodes() {
        QFETCH(qint64, keyCode);
        QFETCH(int, x11);
        const auto code = X11HotKeyGrabber::x11KeyCode(keyCode);
        QCOMPARE(code ? int(*code) : -1, x11);
    }

    void x11Modifiers() {
        // Mod4 is 64, Shift 1, Mod1 8, Control 4.
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(256), 64);
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(2304), 64 | 8);
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(512 + 4096), 1 | 4);
        QCOMPARE(X11HotKeyGrabber::x11Modifiers(1024 + 1), 0);
    }
};

QTEST_GUILESS_MAIN(tst_HotKeyFormatting)
#include "tst_HotKeyFormatting.moc"
