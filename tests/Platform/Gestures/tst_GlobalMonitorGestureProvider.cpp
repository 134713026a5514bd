/*
 * Plays pinch events into the monitor-based gesture provider and compares its callbacks, written
 * down as text, with a table of expected lines. A factory hands a fake monitor to the provider
 * while the test keeps a bare pointer to it, through which it sends the events. The recorder
 * starts the provider in its own constructor, so a test can check at once whether it runs. The
 * last test asks which kinds each distribution channel supports and which provider class it gets.
 */
#include "Support/GestureRecorder.h"
#include "Support/LogText.h"

#include "Platform/Gestures/ActivationGestureBackends.h"
#include "Platform/Gestures/GlobalMonitorGestureProvider.h"
#include "Platform/Gestures/PublicGestureProvider.h"

#include <QTest>

namespace {

// Pinch events played by the test.
class PlayedMonitor final : public MagnifyEventMonitor {
public:
    explicit PlayedMonitor(bool installs)
        : m_installs(installs) {}
    // The answer is fixed at construction; false plays a desktop on which the monitor cannot be
    // installed.
    bool install() override { return m_installs; }

private:
    bool m_installs;
};

struct RecordingMonitorProvider {
    // Borrowed: the factory gives ownership away, so this is good only while the provider keeps
    // the monitor. It stays null if the factory never runs, which one test relies on.
    PlayedMonitor* monitor = nullptr;
    QStringList events;
    // Declared last so that the pointer and the event list exist before the provider and outlive
    // it. The factory captures this, so the struct must stay where it was built.
    GlobalMonitorGestureProvider provider;

    explicit RecordingMonitorProvider(ActivationGestureKind kind = ActivationGestureKind::pinch,
                                      bool installs = true)
        : provider(kind, [this, installs] {
            auto played = std::make_unique<PlayedMonitor>(installs);
            monitor = played.get();
            return played;
        }) {
        provider.start(false, recordingGestureCallbacks(events));
    }
};

using Phase = MagnifyEvent::Phase;

} // namespace

// The magnify back-end over played pinch events.
class tst_GlobalMonitorGestureProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each value is a step added to the sum so far, and a sum of 0.18 is full progress. So -0.05
    // reports 0.05 / 0.18 = 0.28, and a further -0.04 makes 0.09 / 0.18 = 0.50. The sign picks the
    // direction, and 0.1 + 0.1 = 0.20 is capped at 1.00.
    void magnify_data() {
        QTest::addColumn<QList<double>>("magnifications");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("events");
        // The sum stays full for the last two events, yet the commit must not come again.
        QTest::newRow("closing to 0.18 commits once")
            << QList<double>{-0.09, -0.09, -0.03, 0.0} << false
            << QStringList{"in 0.50", "in 1.00", "commit in", "in 1.00", "in 1.00", "ended"};
        QTest::newRow("opening to 0.18 commits once")
            << QList<double>{0.1, 0.1, -0.01} << false
            << QStringList{"out 0.56", "out 1.00", "commit out", "out 1.00", "ended"};
        QTest::newRow("an uncommitted end still ends")
            << QList<double>{-0.05, -0.04} << false << QStringList{"in 0.28", "in 0.50", "ended"};
        QTest::newRow("a cancel ends")
            << QList<double>{-0.05, 0.0} << true << QStringList{"in 0.28", "in 0.28", "ended"};
    }
    void magnify() {
        QFETCH(QList<double>, magnifications);
        QFETCH(bool, cancelled);
        QFETCH(QStringList, events);
        RecordingMonitorProvider recording;
        QVERIFY(recording.provider.isRunning());
        // Two gestures in a row: the second starts from nothing again.
        for (int round = 0; round < 2; ++round) {
            recording.events.clear();
            // The first value is sent as began and the last as ended or cancelled, so a row needs
            // at least two values to finish its gesture.
            for (qsizetype i = 0; i < magnifications.size(); ++i) {
                const bool last = i == magnifications.size() - 1;
                const Phase phase = i == 0 ? Phase::began
                                    : last ? (cancelled ? Phase::cancelled : Phase::ended)
                                           : Phase::changed;
                recording.monitor->onMagnify({phase, magnifications[i]});
            }
            QCOMPARE(recording.events, events);
        }
    }

    void onlyThePinchIsMonitored() {
        const QString line =
            QStringLiteral("gesture.monitor: kind=fourFingerTap unsupported on this channel");
        const qsizetype before = logLines(line).size();
        RecordingMonitorProvider recording(ActivationGestureKind::fourFingerTap);
        QVERIFY(!recording.provider.isRunning());
        // A null pointer shows that the kind was turned down before a monitor was made.
        QVERIFY(!recording.monitor);
        QCOMPARE(logLines(line).size(), before + 1);
    }

    void aDesktopWithoutPinchEventsLeavesItStoppedSilently() {
        // Counts by the bare prefix, so a new line of any wording under it would fail the test.
        const qsizetype before = logLines(QStringLiteral("gesture.monitor:")).size();
        RecordingMonitorProvider recording(ActivationGestureKind::pinch, false);
        QVERIFY(!recording.provider.isRunning());
        QCOMPARE(logLines(QStringLiteral("gesture.monitor:")).size(), before);
    }

    void eachChannelMakesItsBackEnd() {
        QCOMPARE(ActivationGestureBackends::supportedKinds(DistributionChannel::direct),
                 (QList<ActivationGestureKind>{ActivationGestureKind::pinch,
                                               ActivationGestureKind::fourFingerTap}));
        QCOMPARE(ActivationGestureBackends::supportedKinds(DistributionChannel::appStore),
                 QList<ActivationGestureKind>{ActivationGestureKind::pinch});
        // The store channel lacks this kind, so the request falls back to a pinch provider instead
        // of returning null.
        const auto store = ActivationGestureBackends::make(ActivationGestureKind::fourFingerTap,
                                                           DistributionChannel::appStore);
        const auto* monitor = dynamic_cast<const GlobalMonitorGestureProvider*>(store.get());
        QVERIFY(monitor);
        QCOMPARE(monitor->kind(), ActivationGestureKind::pinch);
        const auto direct = ActivationGestureBackends::make(ActivationGestureKind::fourFingerTap,
                                                            DistributionChannel::direct);
        const auto* touch = dynamic_cast<const PublicGestureProvider*>(direct.get());
        QVERIFY(touch);
        QCOMPARE(touch->kind(), ActivationGestureKind::fourFingerTap);
    }
};

QTEST_GUILESS_MAIN(tst_GlobalMonitorGestureProvider)
#include "tst_GlobalMonitorGestureProvider.moc"
