/*
 * Checks how raw multi-touch input events turn into touch frames, and how a tap behaves on folders
 * that hold no touchpad. Events are built in memory and pushed one by one into a decoder, which
 * keeps the slots' state between calls and answers once a SYN_REPORT closes the group. The cases
 * then compare the finger count, centre, radius, time and resync mark of that answer. No real
 * device is needed, as the folders are temporary too.
 */
#include "Host/TouchEventTap/EvdevTouchEventTap.h"
#include "Host/TouchEventTap/MultitouchFrameDecoder.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

input_event inputEvent(double time, int type, int code, int value) {
    input_event e{};
    e.input_event_sec = decltype(e.input_event_sec)(time);
    // The fraction is rounded, not cut, because a product such as 0.1 * 1e6 need not be exact in
    // binary. A time of 1.5 becomes 1 second and 500000 microseconds.
    e.input_event_usec = decltype(e.input_event_usec)(qRound((time - double(e.input_event_sec)) * 1e6));
    e.type = quint16(type);
    e.code = quint16(code);
    e.value = value;
    return e;
}

// Feeds one finger's events and returns what the decoder made of the report.
std::optional<MultitouchFrameDecoder::Output> report(MultitouchFrameDecoder& decoder,
                                                     const std::vector<input_event>& events) {
    // Each feed overwrites the output, so the answer to the last event is what comes back: a
    // sequence has to end with its SYN_REPORT. An empty list gives no output.
    std::optional<MultitouchFrameDecoder::Output> output;
    for (const input_event& e : events)
        output = decoder.feed(e);
    return output;
}

} // namespace

// The decoder of the slotted multi-touch protocol, on hand-written event sequences.
class tst_MultitouchFrameDecoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void axesNeedARangeAndASlot_data() {
        QTest::addColumn<int>("minX");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("minY");
        QTest::addColumn<int>("maxY");
        QTest::addColumn<int>("slots");
        QTest::addColumn<bool>("usable");
        QTest::newRow("a touchpad") << 1266 << 5676 << 1096 << 4758 << 5 << true;
        QTest::newRow("x without range") << 100 << 100 << 0 << 10 << 5 << false;
        QTest::newRow("y without range") << 0 << 10 << 7 << 7 << 5 << false;
        QTest::newRow("inverted") << 10 << 0 << 0 << 10 << 5 << false;
        QTest::newRow("no slot") << 0 << 10 << 0 << 10 << 0 << false;
    }
    void axesNeedARangeAndASlot() {
        QFETCH(int, minX);
        QFETCH(int, maxX);
        QFETCH(int, minY);
        QFETCH(int, maxY);
        QFETCH(int, slots);
        QFETCH(bool, usable);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((TouchpadAxes{minX, maxX, minY, maxY, slots}.isUsable()), usable);
    }

    void positionsAreNormalisedByTheAxes() {
        // The axes span 2000 units in x and 1000 in y. The first finger lands at ((1500 - 1000) /
        // 2000, 0) = (0.25, 0), the second at (0.75, 1), so their centre is (0.5, 0.5).
        MultitouchFrameDecoder decoder({1000, 3000, 500, 1500, 2});
        const auto output = report(
            decoder,
            {inputEvent(1.5, EV_ABS, ABS_MT_SLOT, 0), inputEvent(1.5, EV_ABS, ABS_MT_TRACKING_ID, 10),
             inputEvent(1.5, EV_ABS, ABS_MT_POSITION_X, 1500),
             inputEvent(1.5, EV_ABS, ABS_MT_POSITION_Y, 500), inputEvent(1.5, EV_ABS, ABS_MT_SLOT, 1),
             inputEvent(1.5, EV_ABS, ABS_MT_TRACKING_ID, 11),
             inputEvent(1.5, EV_ABS, ABS_MT_POSITION_X, 2500),
             inputEvent(1.5, EV_ABS, ABS_MT_POSITION_Y, 1500), inputEvent(1.5, EV_SYN, SYN_REPORT, 0)});
        QVERIFY(output && output->frame.sample);
        QCOMPARE(output->frame.time, 1.5);
        QCOMPARE(output->frame.sample->count, 2);
        QCOMPARE(output->frame.sample->centroid, QPointF(0.5, 0.5));
        // Each finger is (0.25, 0.5) from the centre.
        QVERIFY(qAbs(output->frame.sample->radius - std::hypot(0.25, 0.5)) < 1e-12);
        QVERIFY(!output->resynced);
    }

    void liftedFingersLeaveAReportWithoutSample() {
        MultitouchFrameDecoder decoder({0, 100, 0, 100, 1});
        // Puts a finger into slot 0 without events. The lift below names no slot and so applies to
        // slot 0, where a tracking id of -1 frees it.
        decoder.setSlot(0, 4, 50, 50);
        QCOMPARE(report(decoder, {inputEvent(0, EV_SYN, SYN_REPORT, 0)})->frame.sample->count, 1);
        const auto output = report(decoder, {inputEvent(0.1, EV_ABS, ABS_MT_TRACKING_ID, -1),
                                             inputEvent(0.1, EV_SYN, SYN_REPORT, 0)});
        QVERIFY(output && !output->frame.sample);
    }

    void slotsBeyondTheDeviceAreIgnored() {
        MultitouchFrameDecoder decoder({0, 100, 0, 100, 2});
        // With two slots the valid numbers are 0 and 1. The tracking ids sent after slot 2 and
        // slot -1 must be dropped, not land in a neighbouring slot, or the report would count a
        // finger.
        const auto output = report(
            decoder, {inputEvent(0, EV_ABS, ABS_MT_SLOT, 2), inputEvent(0, EV_ABS, ABS_MT_TRACKING_ID, 3),
                      inputEvent(0, EV_ABS, ABS_MT_SLOT, -1), inputEvent(0, EV_ABS, ABS_MT_TRACKING_ID, 4),
                      inputEvent(0, EV_SYN, SYN_REPORT, 0)});
        QVERIFY(output && !output->frame.sample);
    }

    void lostReportsMarkTheFrameThatBringsTheSlotsBack() {
        MultitouchFrameDecoder decoder({0, 100, 0, 100, 1});
        decoder.setSlot(0, 4, 50, 50);
        QVERIFY(!decoder.feed(inputEvent(0, EV_ABS, ABS_MT_POSITION_X, 10)));
        QVERIFY(!decoder.feed(inputEvent(0, EV_SYN, SYN_DROPPED, 0)));
        // This position comes between the drop and the next report and still counts: x ends at 60
        // of 100, while y keeps the 50 it was seeded with, hence the centre (0.6, 0.5).
        QVERIFY(!decoder.feed(inputEvent(0, EV_ABS, ABS_MT_POSITION_X, 60)));
        const auto resynced = decoder.feed(inputEvent(0.2, EV_SYN, SYN_REPORT, 0));
        QVERIFY(resynced && resynced->resynced);
        QCOMPARE(resynced->frame.sample->centroid, QPointF(0.6, 0.5));
        // The mark belongs to one frame, so the following report is an ordinary one again.
        QVERIFY(!decoder.feed(inputEvent(0.3, EV_SYN, SYN_REPORT, 0))->resynced);
    }

    // Regular files and folders are no input devices; with none readable the tap opens nothing and
    // watches for touchpads to come, also in a folder that does not exist yet.
    void aFolderWithoutTouchpadsOpensNothingAndWatches() {
        QTemporaryDir folder;
        // The file bears the name of an event device, so its name alone must not get it opened as
        // a touchpad.
        QFile file(folder.filePath(QStringLiteral("event0")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        EvdevTouchEventTap tap(folder.path());
        QVERIFY(tap.install());
        QCOMPARE(tap.openDeviceCount(), 0);
        // This folder is missing but its parent exists, which is enough to wait for it.
        EvdevTouchEventTap missing(folder.filePath(QStringLiteral("input")));
        QVERIFY(missing.install());
        QCOMPARE(missing.openDeviceCount(), 0);
        // Without a folder to watch nor a parent, nothing can come: not installed.
        EvdevTouchEventTap nowhere(folder.filePath(QStringLiteral("no/such/input")));
        QVERIFY(!nowhere.install());
    }
};

QTEST_GUILESS_MAIN(tst_MultitouchFrameDecoder)
#include "tst_MultitouchFrameDecoder.moc"
