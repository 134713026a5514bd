/*
 * Drives the global shortcut centre against a fake window system and checks what it registers,
 * releases, logs and reports. The centre gets its registrar from a factory; the fake registrar
 * writes into a desktop record that belongs to the test object, so the test can inspect it and
 * press the key. Refusals arrive as notifications, which an observer counts. The record, the
 * counter and the observer are renewed around each test. The first two tests check absolute log
 * counts and so depend on their place in the order.
 */
#include "Host/HotKeyRegistrar.h"
#include "Host/NotificationCenter.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Support/LogText.h"

#include <QSet>
#include <QTest>

namespace {

using Shortcut = QPair<qint64, qint64>;

// A window system whose taken shortcuts are listed; it records what is held.
struct Desktop {
    QSet<QPair<qint64, qint64>> taken;
    QSet<qint64> missingKeys;
    // Holds refused attempts as well as successful ones, in the order they were made.
    QList<QPair<qint64, qint64>> registrations;
    std::optional<QPair<qint64, qint64>> held;
    // Set by the registrar's constructor, so it stays null until the centre has called its
    // factory. It does not own the registrar.
    HotKeyRegistrar* registrar = nullptr;
};

class DesktopRegistrar : public HotKeyRegistrar {
public:
    explicit DesktopRegistrar(Desktop& desktop)
        : m_desktop(desktop) {
        desktop.registrar = this;
    }
    int registerHotKey(qint64 keyCode, qint64 modifiers) override {
        // Only one shortcut may be held at a time: the centre has to release the old one before it
        // asks for the next.
        Q_ASSERT(!m_desktop.held);
        m_desktop.registrations.append({keyCode, modifiers});
        if (m_desktop.taken.contains({keyCode, modifiers}))
            return badAccess;
        m_desktop.held = QPair(keyCode, modifiers);
        return success;
    }
    void unregisterHotKey() override { m_desktop.held.reset(); }
    bool canRegisterKey(qint64 keyCode) const override { return !m_desktop.missingKeys.contains(keyCode); }

private:
    Desktop& m_desktop;
};

} // namespace

class tst_GlobalHotKeyCenter : public QObject {
    Q_OBJECT

    Desktop m_desktop;
    int m_failures = 0;
    NotificationCenter::Token m_observer = 0;

    GlobalHotKeyCenter makeCenter() {
        // The returned object is built directly in the caller's variable, so the centre is not
        // moved. The factory captures the test object, which outlives each centre.
        return GlobalHotKeyCenter([this] { return std::make_unique<DesktopRegistrar>(m_desktop); });
    }

private Q_SLOTS:
    void init() {
        m_desktop = Desktop{};
        m_failures = 0;
        m_observer = NotificationCenter::defaultCenter().addObserver(
            GlobalHotKeyCenter::registrationFailedNotification, nullptr,
            [this](const Notification&) { ++m_failures; });
    }
    // The notification centre is shared by the whole process; an observer left behind would count
    // the next test's failures too.
    void cleanup() { NotificationCenter::defaultCenter().removeObserver(m_observer); }

    void defaultsRegisterNothingAndLogNothing() {
        auto center = makeCenter();
        center.update(-1, 0);
        QVERIFY(m_desktop.registrations.isEmpty());
        // Looks at the whole log, not at a difference, so this test must stay ahead of those that
        // register something. Qt Test runs slots in the order they are declared.
        QVERIFY(logLines(QStringLiteral("hotkey: register")).isEmpty());
    }

    void samePairRegistersOnceAndLogsOnce() {
        auto center = makeCenter();
        center.update(49, 2304);
        center.update(49, 2304);
        QCOMPARE(m_desktop.registrations.size(), 1);
        QCOMPARE(m_desktop.held.value_or(Shortcut{}), (Shortcut{49, 2304}));
        QVERIFY(center.isRegistered());
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=0 keyCode=49 modifiers=2304")).size(), 1);
    }

    void noModifiersUnregistersWithoutFailure() {
        auto center = makeCenter();
        center.update(49, 2304);
        // A key without modifiers counts as no shortcut, so the held one is released and no
        // failure is posted.
        center.update(49, 0);
        QVERIFY(!m_desktop.held);
        QCOMPARE(m_failures, 0);
        QCOMPARE(center.modifiers(), 0);
        // The reverse case, modifiers without a key, adds no registration either.
        center.update(-1, 256);
        QCOMPARE(m_desktop.registrations.size(), 1);
    }

    // After a refusal nothing is held, so asking for the previous shortcut again registers it again.
    void refusedPairPostsAndLetsThePreviousPairRegisterAgain() {
        auto center = makeCenter();
        m_desktop.taken.insert({0, 256});
        center.update(49, 2304);
        // The old shortcut is released before the new one is tried, so the refusal leaves neither.
        center.update(0, 256);
        QCOMPARE(m_failures, 1);
        QVERIFY(!m_desktop.held);
        QVERIFY(!center.isRegistered());
        // Minus one means no key, because 0 is a real key code, as the refused pair itself shows.
        QCOMPARE(center.keyCode(), -1);
        QCOMPARE(center.modifiers(), 0);
        QCOMPARE(logLines(QStringLiteral("hotkey: register status=10 keyCode=0 modifiers=256")).size(), 1);
        center.update(49, 2304);
        QCOMPARE(m_desktop.held.value_or(Shortcut{}), (Shortcut{49, 2304}));
        center.update(0, 256);
        QCOMPARE(m_failures, 2);
    }

    void pressRunsTheCurrentTrigger() {
        auto center = makeCenter();
        int first = 0, second = 0;
        center.onTrigger = [&] { ++first; };
        center.update(49, 2304);
        m_desktop.registrar->onPressed();
        // Replaced after registering: the handler has to be looked up at each press, not copied
        // when the shortcut is registered.
        center.onTrigger = [&] { ++second; };
        m_desktop.registrar->onPressed();
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
    }

    // Without a window system that has global shortcuts a shortcut fails as a refused one does, so
    // the keyboard page says so; having none stays a normal state.
    void sessionWithoutRegistrarFailsEveryShortcut() {
        GlobalHotKeyCenter center([] { return std::unique_ptr<HotKeyRegistrar>(); });
        center.update(49, 2304);
        QCOMPARE(center.keyCode(), -1);
        QVERIFY(!center.isRegistered());
        QCOMPARE(m_failures, 1);
        // The failed pair was not kept as the current one, so repeating it is a new attempt and a
        // second failure, not an unchanged value to be skipped.
        center.update(49, 2304);
        QCOMPARE(m_failures, 2);
        center.update(-1, 0);
        QCOMPARE(m_failures, 2);
        QCOMPARE(center.availability(49), GlobalHotKeyCenter::KeyAvailability::noGlobalShortcuts);
    }

    void availabilityAsksTheWindowSystemsKeyboard() {
        m_desktop.missingKeys = {122};
        auto center = makeCenter();
        QCOMPARE(center.availability(49), GlobalHotKeyCenter::KeyAvailability::available);
        QCOMPARE(center.availability(122), GlobalHotKeyCenter::KeyAvailability::noSuchKey);
        // Asking registers nothing.
        QVERIFY(m_desktop.registrations.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_GlobalHotKeyCenter)
#include "tst_GlobalHotKeyCenter.moc"
