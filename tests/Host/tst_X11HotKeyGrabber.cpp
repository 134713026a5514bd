#include "Host/HotKeyRegistrar.h"
#include "Host/KeyCodeMap.h"
#include "Host/NotificationCenter.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Support/LogText.h"
#include "Support/OtherX11Client.h"
#include "Support/X11Sentinel.h"
#include "Support/XvfbDisplay.h"

#include <QGuiApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

// Option + command + space, as stored, and as X sees it: Mod1 | Mod4 on the space key (65).
constexpr qint64 spaceKey = 49;
constexpr qint64 optionCommand = 2304;
constexpr std::uint16_t altSuper = XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr std::uint8_t x11Space = 65;

} // namespace

// The shortcut as a user presses it, on a real X server, through the program's own connection.
class tst_X11HotKeyGrabber : public QObject {
    Q_OBJECT

public:
    explicit tst_X11HotKeyGrabber(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    // What the presses before it caused has been read once it passes.
    X11Sentinel m_sentinel;
    int m_triggers = 0;
    int m_failures = 0;

    GlobalHotKeyCenter& center() { return GlobalHotKeyCenter::shared(); }
    void press(const QStringList& steps) {
        m_xvfb.run(QStringLiteral("xdotool"), steps);
        // The grab's events arrive on the main loop; the round trip makes sure they were sent.
        m_xvfb.run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
    }

private Q_SLOTS:
    void initTestCase() {
        center().onTrigger = [this] { ++m_triggers; };
        NotificationCenter::defaultCenter().addObserver(GlobalHotKeyCenter::registrationFailedNotification,
                                                        this, [this](const Notification&) { ++m_failures; });
    }
    void init() {
        m_triggers = 0;
        m_failures = 0;
        center().update(-1, 0);
    }

    void aPressTriggersOnce() {
        center().update(spaceKey, optionCommand);
        QVERIFY(center().isRegistered());
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=0 keyCode=49 modifiers=2304")).size(), 1);
        press({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QTRY_COMPARE(m_triggers, 1);
        press({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QTRY_COMPARE(m_triggers, 2);
        // Another modifier set is not the shortcut.
        press({QStringLiteral("key"), QStringLiteral("super+space")});
        QVERIFY(m_sentinel.pass());
        QCOMPARE(m_triggers, 2);
    }

    // A key held for a second repeats; it still counts as one press, also with Num Lock on.
    void aHeldKeyTriggersOnce_data() {
        QTest::addColumn<bool>("numLock");
        QTest::newRow("plain") << false;
        QTest::newRow("num lock on") << true;
    }
    void aHeldKeyTriggersOnce() {
        QFETCH(bool, numLock);
        center().update(spaceKey, optionCommand);
        if (numLock)
            press({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        press({QStringLiteral("keydown"), QStringLiteral("super+alt+space"), QStringLiteral("sleep"),
               QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("super+alt+space")});
        QTRY_COMPARE(m_triggers, 1);
        QVERIFY(m_sentinel.pass());
        QCOMPARE(m_triggers, 1);
        if (numLock)
            press({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    }

    void aShortcutHeldByAnotherProgramIsRefused() {
        OtherX11Client other(m_xvfb.display(), x11Space);
        QVERIFY(other.grab(altSuper));
        center().update(spaceKey, optionCommand);
        QVERIFY(!center().isRegistered());
        QCOMPARE(m_failures, 1);
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=10 keyCode=49 modifiers=2304")).size(), 1);
        other.ungrab(altSuper);
        // Nothing is remembered of the refused pair: asking again registers it.
        center().update(spaceKey, optionCommand);
        QVERIFY(center().isRegistered());
    }

    // When only one lock variant is taken, the variants already grabbed are released again.
    void aPartlyRefusedGrabHoldsNothing() {
        OtherX11Client other(m_xvfb.display(), x11Space);
        QVERIFY(other.grab(altSuper | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2));
        center().update(spaceKey, optionCommand);
        QVERIFY(!center().isRegistered());
        QVERIFY(other.grab(altSuper));
        QVERIFY(other.grab(altSuper | XCB_MOD_MASK_LOCK));
        other.ungrab(altSuper);
        other.ungrab(altSuper | XCB_MOD_MASK_LOCK);
        other.ungrab(altSuper | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    }

    void unregisteringReleasesTheGrab() {
        center().update(spaceKey, optionCommand);
        center().update(spaceKey, 0);
        OtherX11Client other(m_xvfb.display(), x11Space);
        QVERIFY(other.grab(altSuper));
        other.ungrab(altSuper);
        press({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QVERIFY(m_sentinel.pass());
        QCOMPARE(m_triggers, 0);
    }

    void aKeyOutsideTheKeyCodeMapIsABadValue() {
        QCOMPARE(center().availability(10), GlobalHotKeyCenter::KeyAvailability::noSuchKey);
        center().update(10, 256);
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=2 keyCode=10 modifiers=256")).size(), 1);
        QCOMPARE(m_failures, 1);
    }

    // Every key the recorder takes is found in the server's keyboard mapping and can be pressed as
    // the shortcut: function keys, the editing keys, the keypad.
    void everyRecordableKeyIsGrabbedThroughTheServersMapping_data() {
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<QString>("xdotoolKey");
        QTest::newRow("F1") << qint64(122) << "F1";
        QTest::newRow("F12") << qint64(111) << "F12";
        QTest::newRow("Home") << qint64(115) << "Home";
        QTest::newRow("End") << qint64(119) << "End";
        QTest::newRow("Page Up") << qint64(116) << "Prior";
        QTest::newRow("Page Down") << qint64(121) << "Next";
        QTest::newRow("forward Delete") << qint64(117) << "Delete";
        QTest::newRow("keypad 5") << qint64(87) << "KP_Begin";
        QTest::newRow("keypad Enter") << qint64(76) << "KP_Enter";
        QTest::newRow("letter") << qint64(40) << "k";
    }
    void everyRecordableKeyIsGrabbedThroughTheServersMapping() {
        QFETCH(qint64, keyCode);
        QFETCH(QString, xdotoolKey);
        QCOMPARE(center().availability(keyCode), GlobalHotKeyCenter::KeyAvailability::available);
        center().update(keyCode, 256);
        QVERIFY(center().isRegistered());
        press({QStringLiteral("key"), QStringLiteral("super+") + xdotoolKey});
        QTRY_COMPARE(m_triggers, 1);
    }

    void everyKeyOfTheKeyCodeMapIsOnTheServersKeyboard() {
        for (const quint16 code : KeyCodeMap::keyCodes())
            QVERIFY2(center().availability(code) == GlobalHotKeyCenter::KeyAvailability::available,
                     qPrintable(QString::number(code)));
    }

    // A key the server's layout lacks is known before registering; once the layout has it, it can
    // be the shortcut.
    void aKeyMissingFromTheServersLayoutIsKnownBeforeRegistering() {
        OtherX11Client other(m_xvfb.display(), 0);
        const std::uint8_t f1 = 67;
        const QList<std::uint32_t> before = other.keysyms(f1);
        QVERIFY(before.contains(0xffbe));
        other.setKeysyms(f1, QList<std::uint32_t>(before.size(), 0));
        QCOMPARE(center().availability(122), GlobalHotKeyCenter::KeyAvailability::noSuchKey);
        other.setKeysyms(f1, before);
        QCOMPARE(center().availability(122), GlobalHotKeyCenter::KeyAvailability::available);
    }
};

// The grab lives on the application's own X connection, so the application runs on the test's display.
KORVEL_XVFB_TEST_MAIN(tst_X11HotKeyGrabber, QGuiApplication, false)
#include "tst_X11HotKeyGrabber.moc"
