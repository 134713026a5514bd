/*
 * Replays recorded touchpad input through the raw-touch provider and compares the callbacks and
 * log lines with tables. The recorder's factory builds a replay tap, start() connects the
 * callbacks, and play() feeds a fixture through the tap, filling a list of text lines. Two further
 * tables check the recognition policy's arithmetic on its own. Log checks count the matching lines
 * before acting and look only at those added since, because the log is shared by the tests in the
 * process.
 */
#include "Support/GestureRecorder.h"
#include "Support/LogText.h"
#include "Support/TouchReplay.h"

#include "Platform/Gestures/GestureRecognitionPolicy.h"
#include "Platform/Gestures/PublicGestureProvider.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A provider over a replay tap, with every callback written down as it comes.
struct RecordingProvider {
    // Borrowed from the unique_ptr that the factory returns, and set anew each time the factory
    // runs.
    ReplayTouchEventTap* tap = nullptr;
    QStringList events;
    // Last member, so the pointer and the list that its functions write to are built before it and
    // destroyed after it.
    PublicGestureProvider provider;

    explicit RecordingProvider(ActivationGestureKind kind, bool installs = true, bool granted = true)
        : provider(
              kind,
              [this, installs] {
                  auto replay = std::make_unique<ReplayTouchEventTap>(installs);
                  tap = replay.get();
                  return replay;
              },
              [granted] { return granted; }) {}

    // Separate from construction so that a test can start the same provider twice.
    void start() { provider.start(true, recordingGestureCallbacks(events)); }
    // Call start() first, since it supplies the callbacks that fill the list. A fixture that
    // cannot be read marks the test as failed, but the check returns only from this helper and the
    // calling test runs on.
    void play(const QString& fixture) {
        const std::optional<std::vector<input_event>> recorded =
            TouchReplay::read(TouchReplay::fixturePath(fixture));
        QVERIFY2(recorded, qPrintable(fixture));
        tap->play(*recorded);
    }
};

// Relies on new lines being added at the end: the first ones, as many as were counted before, are
// skipped.
QStringList newLines(const QString& text, qsizetype before) {
    return logLines(text).mid(before);
}

} // namespace

// The raw-touch recogniser over recorded touchpad streams, decoded by the real decoder.
class tst_PublicGestureProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ratio is the current spread against the starting one, and a change of 0.30 is full
    // progress. So 0.85 gives 0.15 / 0.30 = 0.5 inwards, while 0.5 would give 1.67 and is capped
    // at 1.0. A change of 0.005 either way is too small to report.
    void pinchProgress_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("pinchIn");
        QTest::addColumn<double>("progress");
        QTest::newRow("dead zone") << 0.995 << false << false << 0.0;
        QTest::newRow("dead zone outwards") << 1.005 << false << false << 0.0;
        QTest::newRow("closing by 15 %") << 0.85 << true << true << 0.5;
        QTest::newRow("opening by 15 %") << 1.15 << true << false << 0.5;
        QTest::newRow("closing past 30 % is full") << 0.5 << true << true << 1.0;
    }
    void pinchProgress() {
        QFETCH(double, ratio);
        QFETCH(bool, reports);
        QFETCH(bool, pinchIn);
        QFETCH(double, progress);
        const auto result = GestureRecognitionPolicy::pinchProgress(ratio);
        QCOMPARE(result.has_value(), reports);
        // Dead-zone rows end here, so their direction and progress columns are mere fillers.
        if (!result)
            return;
        QCOMPARE(result->direction == ActivationGestureDirection::pinchIn, pinchIn);
        // A tolerance is needed because values such as 1 - 0.85 are not exact in binary.
        QVERIFY(qAbs(result->progress - progress) < 1e-9);
    }

    // The first row sits right on the limits of 0.25, 0.03 and 0.03 and still passes, so they are
    // inclusive. The other rows each break one condition, by as little as 0.001 for the spread and
    // the drift.
    void isTap_data() {
        QTest::addColumn<int>("fingers");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("drift");
        QTest::addColumn<bool>("tap");
        QTest::newRow("four quick still fingers") << 4 << 0.25 << 0.03 << 0.03 << true;
        QTest::newRow("three fingers") << 3 << 0.1 << 0.0 << 0.0 << false;
        QTest::newRow("too long") << 4 << 0.26 << 0.0 << 0.0 << false;
        QTest::newRow("spread changed") << 5 << 0.1 << 0.031 << 0.0 << false;
        QTest::newRow("moved") << 4 << 0.1 << 0.0 << 0.031 << false;
    }
    void isTap() {
        QFETCH(int, fingers);
        QFETCH(double, duration);
        QFETCH(double, range);
        QFETCH(double, drift);
        QFETCH(bool, tap);
        QCOMPARE(GestureRecognitionPolicy::isTap(fingers, duration, range, drift), tap);
    }

    // An "ended" shows that the fingers were being tracked, even if no progress was reported; with
    // three fingers tracking never begins, so the list is empty. In the tap kind neither progress
    // nor "ended" is expected.
    void replay_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("logged");
        const QString pinch = QStringLiteral("pinch");
        const QString tap = QStringLiteral("fourFingerTap");
        QTest::newRow("three fingers start nothing")
            << "three-fingers" << pinch << QStringList() << QStringList();
        QTest::newRow("resting fingers track but report nothing")
            << "resting" << pinch << QStringList{"ended"} << QStringList();
        // The expected values go half-way to 1.00 at each step: 0.25, then 0.625, then 0.8125,
        // printed with two digits. After the commit they start low again at 0.20 and climb through
        // 0.60 and 0.80.
        QTest::newRow("pinch in: commit on the second full sample, then after the cool-down")
            << "pinch-in" << pinch
            << QStringList{"in 0.25", "in 0.62", "in 0.81", "commit in", "in 0.20",   "in 0.60",
                           "in 0.80", "in 0.90", "in 0.95", "in 0.97",   "commit in", "ended"}
            << QStringList();
        // The inward sample does not count towards the outward commit, which needs two outward
        // samples of its own. The progress itself carries over: 0.50 is followed by 0.75, not by a
        // fresh start.
        QTest::newRow("reversal restarts the confirmation")
            << "reversal" << pinch << QStringList{"in 0.50", "out 0.75", "out 0.88", "commit out", "ended"}
            << QStringList();
        QTest::newRow("a fifth finger re-bases silently")
            << "fifth-finger" << pinch << QStringList{"in 0.17", "ended"} << QStringList();
        QTest::newRow("slots beyond the device are ignored")
            << "beyond-slots" << pinch << QStringList{"in 0.25", "ended"} << QStringList();
        QTest::newRow("lost reports: resync, the partial report never counts")
            << "dropped" << pinch << QStringList{"in 0.25", "in 0.62", "ended"}
            << QStringList{"gesture.public: tap disabled -> re-enabled"};
        QTest::newRow("tap of 0.2 s")
            << "tap" << tap << QStringList{"tap"} << QStringList{"gesture.public: tap fingers=4 dur=0.200"};
        QTest::newRow("a 0.3 s touch is no tap") << "long-touch" << tap << QStringList() << QStringList();
        QTest::newRow("the pinch kind never taps") << "tap" << pinch << QStringList{"ended"} << QStringList();
        QTest::newRow("the tap kind never pinches") << "pinch-in" << tap << QStringList() << QStringList();
        QTest::newRow("times running backwards count as no time")
            << "backwards" << tap << QStringList{"tap"}
            << QStringList{"gesture.public: tap fingers=4 dur=0.000"};
        QTest::newRow("times running backwards never settle a pinch")
            << "backwards" << pinch << QStringList() << QStringList();
    }
    void replay() {
        QFETCH(QString, fixture);
        QFETCH(QString, kind);
        QFETCH(QStringList, events);
        QFETCH(QStringList, logged);
        // The trailing space matters: it takes in both the "tap fingers" and the "tap disabled"
        // lines but leaves out "tapCreate".
        const QString prefix = QStringLiteral("gesture.public: tap ");
        const qsizetype before = logLines(prefix).size();
        // The optional is read without a check, so the kind column must hold a valid raw value.
        RecordingProvider recording(*ActivationGestureKind::fromRawValue(kind));
        recording.start();
        recording.play(fixture);
        QCOMPARE(recording.events, events);
        QStringList lines;
        // Cuts off whatever the log puts before the prefix, so that the rest can be compared word
        // for word.
        for (const QString& line : newLines(prefix, before))
            lines << line.mid(line.indexOf(prefix));
        QCOMPARE(lines, logged);
    }

    void startReportsTheGrantAndTheInstalledTap() {
        const qsizetype granted =
            logLines(QStringLiteral("gesture.public: inputMonitoring granted=false")).size();
        const qsizetype installed =
            logLines(QStringLiteral("gesture.public: installed kind=fourFingerTap")).size();
        // Access is refused here but the tap installs: the refusal is only logged and the provider
        // still runs.
        RecordingProvider recording(ActivationGestureKind::fourFingerTap, true, false);
        recording.start();
        QVERIFY(recording.provider.isRunning());
        QCOMPARE(newLines(QStringLiteral("gesture.public: inputMonitoring granted=false"), granted).size(),
                 1);
        QCOMPARE(newLines(QStringLiteral("gesture.public: installed kind=fourFingerTap"), installed).size(),
                 1);
    }

    void withoutATouchpadItFailsAndStaysStopped() {
        const QString failure =
            QStringLiteral("ERROR gesture.public: tapCreate failed（输入监控未授权或沙盒阻止）");
        const qsizetype before = logLines(failure).size();
        RecordingProvider recording(ActivationGestureKind::pinch, false);
        recording.start();
        QVERIFY(!recording.provider.isRunning());
        QCOMPARE(newLines(failure, before).size(), 1);
        // Nothing retries: a second start fails again, once.
        recording.start();
        QCOMPARE(newLines(failure, before).size(), 2);
    }

    void aFixtureOfPartRecordsIsRejected() {
        const QString path = QDir::temp().filePath(QStringLiteral("korvel-part-record.events"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One whole record plus a single byte. The reader must refuse the file altogether rather
        // than return the record that is complete.
        file.write(QByteArray(sizeof(input_event) + 1, '\0'));
        // Closing writes out the buffered bytes before the reader opens the same path.
        file.close();
        QVERIFY(!TouchReplay::read(path));
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(tst_PublicGestureProvider)
#include "tst_PublicGestureProvider.moc"
