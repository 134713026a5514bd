// The shortcut recorder against a shortcut another program already holds: the page on its own X
// server, with the real hub passing the recorded shortcut to the program's X11 grab, and a second
// X client holding Super+Space before the user records it.
#include "Features/Settings/Presentation/HotKeyRecorder.h"
#include "Features/Settings/Presentation/KeyboardSettingsView.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/HotKey/HotKeyFormatting.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/OtherX11Client.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

namespace {

// Super+Space as stored (the space key's code, the command mask) and as X grabs it.
constexpr qint64 spaceKey = 49;
constexpr qint64 superMask = 256;
constexpr std::uint8_t x11Space = 65;

} // namespace

class tst_HotKeyConflict : public QObject {
    Q_OBJECT

public:
    explicit tst_HotKeyConflict(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;

    static void record(KeyboardSettingsView& view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        view.recorder()->shortcutButton()->click();
        QVERIFY(view.recorder()->isRecording());
        QTest::keyClick(&view, key, modifiers);
        QVERIFY(!view.recorder()->isRecording());
    }

private Q_SLOTS:
    void aShortcutAnotherProgramHoldsShowsUnavailableUntilAnotherKeyIsRecorded() {
        OtherX11Client other(m_display.display(), x11Space);
        QVERIFY(other.grab(XCB_MOD_MASK_4));
        QTemporaryDir dir;
        HubFixture fixture(dir.filePath(QStringLiteral("Data.store")));
        fixture.appStore.configure();
        KeyboardSettingsView view(SettingsContext{fixture.preferences});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.unavailableNote()->isHidden());

        record(view, Qt::Key_Space, Qt::MetaModifier);
        QCOMPARE(fixture.preferences.hotKeyKeyCode(), spaceKey);
        QCOMPARE(fixture.preferences.hotKeyModifiers(), superMask);
        // The hub registers the pair on a later turn; the server refuses it, the page says so.
        QTRY_VERIFY_WITH_TIMEOUT(!view.unavailableNote()->isHidden(), XvfbDisplay::timeoutMs);
        QVERIFY(!GlobalHotKeyCenter::shared().isRegistered());
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=10 keyCode=49 modifiers=256")).size(), 1);
        // Nothing is taken back: the refused shortcut stays stored and shown.
        QCOMPARE(fixture.preferences.hotKeyKeyCode(), spaceKey);
        QCOMPARE(view.recorder()->shortcutButton()->text(),
                 HotKeyFormatting::displayString(spaceKey, superMask));

        // Another key, free on this server: registered, and the note goes at once.
        record(view, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(view.unavailableNote()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(GlobalHotKeyCenter::shared().isRegistered(), XvfbDisplay::timeoutMs);
        QCoreApplication::processEvents();
        QVERIFY(view.unavailableNote()->isHidden());
        QCOMPARE(fixture.preferences.hotKeyModifiers(), 6144);
        other.ungrab(XCB_MOD_MASK_4);
        GlobalHotKeyCenter::shared().update(-1, 0);
    }
};

// The program's grab lives on the application's own X connection, so the application runs on the
// test's display; no window manager is needed for a grab.
KORVEL_XVFB_TEST_MAIN(tst_HotKeyConflict, QApplication, false)
#include "tst_HotKeyConflict.moc"
