/*
 * Checks how the input monitoring controller asks for access, remembers that it asked and then
 * polls for the grant. A fake supplies the three access functions and counts their calls, while a
 * defaults file in a temporary directory holds the remembered flag. That flag decides whether a
 * request prompts the user or opens the settings. One test waits in real time, and the polling
 * test steps a manual clock to pin down the exact schedule.
 */
#include "Host/UserDefaults.h"
#include "Platform/Gestures/InputMonitoringController.h"
#include "Support/ManualClock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class tst_InputMonitoringController : public QObject {
    Q_OBJECT

    struct Fake {
        bool granted = false;
        int requests = 0;
        int settingsOpened = 0;
        int preflights = 0;
        // The three functions capture this, so the fake must outlive the controller; the tests
        // declare it first for that reason.
        InputMonitoringController::Access access() {
            return {[this] {
                        ++preflights;
                        return granted;
                    },
                    [this] { ++requests; }, [this] { ++settingsOpened; }};
        }
    };

private Q_SLOTS:
    void firstRequestAsksAndRecordsThenPolls() {
        QTemporaryDir dir;
        // A directory of its own for each test keeps the remembered flag from leaking into the
        // next one.
        UserDefaults defaults(dir.filePath(QStringLiteral("d.json")));
        Fake fake;
        InputMonitoringController controller(fake.access(), defaults);
        QVERIFY(!controller.didRequest());
        int granted = 0;
        controller.requestIfNeeded([&] { ++granted; });
        QCOMPARE(fake.requests, 1);
        QCOMPARE(fake.settingsOpened, 0);
        QVERIFY(controller.didRequest());
        // Reads through a second object on the same path, which proves that the flag reached the
        // file and not just memory.
        QCOMPARE(UserDefaults(defaults.filePath()).boolValue(QStringLiteral("inputMonitoringRequested")),
                 std::optional<bool>(true));

        // A grant that arrives while polling is seen, and reported once.
        fake.granted = true;
        // This macro runs the event loop while it waits, which lets the controller's polling go
        // on.
        QTRY_COMPARE_WITH_TIMEOUT(granted, 1, 10000);
        QVERIFY(controller.isGranted());
    }

    void laterRequestOpensSettingsInstead() {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("d.json")));
        // Stands in for an earlier run that has already asked.
        defaults.setBool(QStringLiteral("inputMonitoringRequested"), true);
        Fake fake;
        InputMonitoringController controller(fake.access(), defaults);
        QVERIFY(controller.didRequest());
        controller.requestIfNeeded([] {});
        QCOMPARE(fake.requests, 0);
        QCOMPARE(fake.settingsOpened, 1);
    }

    void grantedRequestCallsBackAtOnce() {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("d.json")));
        Fake fake;
        fake.granted = true;
        InputMonitoringController controller(fake.access(), defaults);
        bool granted = false;
        controller.requestIfNeeded([&] { granted = true; });
        // No event loop runs between the request and this check, so the callback must have come
        // from within the call.
        QVERIFY(granted);
        QCOMPARE(fake.requests, 0);
        QCOMPARE(fake.settingsOpened, 0);
    }

    void pollingStopsAfterTwelveChecksOrWithItsOwner() {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("d.json")));
        Fake fake;
        ManualClock clock;
        auto controller = std::make_unique<InputMonitoringController>(fake.access(), defaults);
        controller->requestIfNeeded([] { QFAIL("never granted"); });
        // Taken as a base because the request itself may read the access; only the reads after it
        // are counted.
        const int afterRequest = fake.preflights;
        // Twelve polls half a second apart, each reading the access once, then silence.
        for (int poll = 1; poll <= 12; ++poll) {
            // Stopping 1 ms short of the half second shows that a poll is not early; the next
            // millisecond shows that it is not late.
            clock.advance(499ms);
            QCOMPARE(fake.preflights, afterRequest + poll - 1);
            clock.advance(1ms);
            QCOMPARE(fake.preflights, afterRequest + poll);
        }
        clock.advance(10s);
        QCOMPARE(fake.preflights, afterRequest + 12);

        // The first controller is still alive but has used up its polls, so a further read could
        // only come from this one.
        auto second = std::make_unique<InputMonitoringController>(fake.access(), defaults);
        second->requestIfNeeded([] { QFAIL("owner gone"); });
        const int before = fake.preflights;
        second.reset();
        clock.advance(10s);
        QCOMPARE(fake.preflights, before);
    }
};

QTEST_GUILESS_MAIN(tst_InputMonitoringController)
#include "tst_InputMonitoringController.moc"
