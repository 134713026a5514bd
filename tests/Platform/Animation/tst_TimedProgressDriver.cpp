/*
 * The tests run a timed animation driver against a clock and a tick source that move only when
 * told to, so each value can be worked out by hand. A started animation hands its tick function to
 * the source; the test advances the clock, calls that function, which posts a step to the main
 * queue, and then delivers the queue. Value, update callback and completion change at delivery,
 * not at the tick, and several tests interrupt the driver between the two. The last test uses the
 * driver's own tick source and real time instead.
 */
#include "Support/ManualFrameLink.h"

#include "Platform/Animation/TimedProgressDriver.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Ticks fired by hand on the main thread; each posts its step to the main queue like a real tick.
struct ManualTicks final : ProgressTickSource {
    void start(std::function<void()> tick) override { this->tick = std::move(tick); }
    // Dropping the function is what makes isRunning() false, so the tests can see that the driver
    // stopped its source.
    void stop() override { tick = nullptr; }
    bool isRunning() const { return bool(tick); }

    std::function<void()> tick;
};

// Delivers what is already posted without waiting for more, so a test decides exactly when a
// computed step takes effect.
void deliverPosted() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

class tst_TimedProgressDriver : public QObject {
    Q_OBJECT

    // A driver on hand-fired ticks and the manual clock.
    struct Rig {
        ManualFrameLink link;
        // The driver's unique_ptr owns this object; the raw pointer only lets the test reach it
        // and dangles once the driver is gone. It has to be declared before driver, whose
        // initialiser reads it.
        ManualTicks* ticks = new ManualTicks;
        TimedProgressDriver driver{0, std::unique_ptr<ProgressTickSource>(ticks)};
        QList<double> updates;
        int completions = 0;

        Rig() {
            driver.onUpdate = [this](double value) { updates.append(value); };
        }
        std::function<void()> counting() {
            return [this] { ++completions; };
        }
        // Moves the clock, computes a tick and delivers it.
        void tickAfter(double seconds) {
            // The clock moves first because the step is computed from the time at which the tick
            // is called. A failing QVERIFY below returns from this helper only; the calling test
            // goes on.
            link.advance(seconds);
            QVERIFY(ticks->isRunning());
            ticks->tick();
            deliverPosted();
        }
    };

private Q_SLOTS:
    void followsTheSmoothCurveAndEndsExactlyOnTheTarget() {
        Rig rig;
        rig.driver.animate(1, 0.28, rig.counting());
        QVERIFY(rig.driver.isAnimating());
        // 0.07 of 0.28 s is a quarter of the time. The next tick reaches 0.14 s, where the
        // symmetric curve gives 0.5, and the last reaches 0.34 s, past the end, where the value
        // must be exactly 1 and not beyond it.
        rig.tickAfter(0.07);
        QCOMPARE(rig.driver.value(), TimedProgressDriver::smoothCurve(0.25));
        rig.tickAfter(0.07);
        QCOMPARE(rig.driver.value(), 0.5);
        QCOMPARE(rig.completions, 0);
        rig.tickAfter(0.2);
        QCOMPARE(rig.driver.value(), 1.0);
        QCOMPARE(rig.updates.last(), 1.0);
        QCOMPARE(rig.completions, 1);
        QVERIFY(!rig.driver.isAnimating());
        QVERIFY(!rig.ticks->isRunning());
    }

    // Elapsed time is measured from the start, so ticks that come late do not slow the animation.
    void lateTicksDoNotSlowItDown() {
        Rig rig;
        rig.driver.animate(2, 1);
        rig.tickAfter(0.9);
        // A single tick at 0.9 s of 1 s lands where many small ones would: the distance 2 times
        // the curve at 0.9.
        QCOMPARE(rig.driver.value(), 2 * TimedProgressDriver::smoothCurve(0.9));
    }

    void aTargetWithinReachCompletesAtOnce() {
        Rig rig;
        rig.driver.assign(0.5);
        // Removes anything assign reported, so the list compared below holds only what animate
        // sends.
        rig.updates.clear();
        // The target is 0.00005 away. The value, one update and the completion all arrive inside
        // this call, with no tick and no event delivery.
        rig.driver.animate(0.50005, 1, rig.counting());
        QCOMPARE(rig.driver.value(), 0.50005);
        QCOMPARE(rig.updates, QList<double>{0.50005});
        QCOMPARE(rig.completions, 1);
        QVERIFY(!rig.ticks->isRunning());
    }

    void durations_data() {
        QTest::addColumn<double>("duration");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    // All four unusable durations behave like 0.01 s: the tick at 0.005 s is half way and gives
    // 0.5, and the one at 0.01 s completes.
    void durations() {
        QFETCH(double, duration);
        Rig rig;
        rig.driver.animate(1, duration, rig.counting());
        rig.tickAfter(0.005);
        QCOMPARE(rig.driver.value(), 0.5);
        rig.tickAfter(0.005);
        QCOMPARE(rig.completions, 1);
    }

    void aNewAnimationDropsTheEarlierCompletion() {
        Rig rig;
        int first = 0;
        rig.driver.animate(1, 0.28, [&] { ++first; });
        rig.tickAfter(0.14);
        // The second animation starts from the current 0.5 and measures time from now, so the 0.14
        // s already spent do not count. Replacing the first one discards its callback for good
        // rather than calling it early.
        rig.driver.animate(0, 0.28, rig.counting());
        rig.tickAfter(0.14);
        QCOMPARE(rig.driver.value(), 0.25); // from 0.5 half way to 0
        rig.tickAfter(0.2);
        QCOMPARE(rig.driver.value(), 0.0);
        QCOMPARE(first, 0);
        QCOMPARE(rig.completions, 1);
    }

    void cancelNeverCompletes() {
        Rig rig;
        rig.driver.animate(1, 0.28, rig.counting());
        rig.tickAfter(0.14);
        rig.driver.cancel();
        QVERIFY(!rig.ticks->isRunning());
        // Cancelling leaves the value where the last delivered step put it; it neither jumps to
        // the target nor returns to the start.
        QCOMPARE(rig.driver.value(), 0.5);
        QCOMPARE(rig.completions, 0);
    }

    // A step computed before cancel, animate or assign but delivered after them changes nothing.
    void staleStepsChangeNothing_data() {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("cancel") << QStringLiteral("cancel");
        QTest::newRow("animate") << QStringLiteral("animate");
        QTest::newRow("assign") << QStringLiteral("assign");
    }
    void staleStepsChangeNothing() {
        QFETCH(QString, interruption);
        Rig rig;
        rig.driver.animate(1, 0.28, rig.counting());
        // 0.3 s is past the 0.28 s duration, so the pending step would set 1 and complete if it
        // were still accepted.
        rig.link.advance(0.3);
        rig.ticks->tick(); // the final step, posted but not yet delivered
        if (interruption == u"cancel")
            rig.driver.cancel();
        else if (interruption == u"animate")
            rig.driver.animate(-1, 1);
        else
            rig.driver.assign(0.25);
        // Taken after the interruption, so an update sent by assign itself is not mistaken for one
        // from the stale step.
        const QList<double> before = rig.updates;
        deliverPosted();
        QCOMPARE(rig.updates, before);
        QCOMPARE(rig.completions, 0);
        // No step was delivered before the interruption, so after cancel and animate the value is
        // still the initial 0; the new animation has had no tick yet. Only assign has set one.
        QCOMPARE(rig.driver.value(), interruption == u"assign" ? 0.25 : 0.0);
    }

    // assign does not stop a running animation: its next tick overwrites the value.
    void assignIsOverwrittenByTheNextTick() {
        Rig rig;
        rig.driver.animate(1, 0.28, rig.counting());
        rig.tickAfter(0.07);
        rig.driver.assign(0.9);
        QCOMPARE(rig.driver.value(), 0.9);
        rig.tickAfter(0.07);
        // At 0.14 of 0.28 s the result is 0.5, computed from the original start 0. Had assign
        // moved the starting point to 0.9, this would be 0.95.
        QCOMPARE(rig.driver.value(), 0.5);
        rig.tickAfter(0.2);
        QCOMPARE(rig.completions, 1);
    }

    void aTargetThatIsNotANumberKeepsTheValueAndCompletes() {
        Rig rig;
        rig.driver.assign(0.3);
        // Completion comes inside the call, so a caller waiting for it is not left hanging by a
        // bad target.
        rig.driver.animate(std::numeric_limits<double>::quiet_NaN(), 0.2, rig.counting());
        QCOMPARE(rig.driver.value(), 0.3);
        QCOMPARE(rig.completions, 1);
        QVERIFY(!rig.ticks->isRunning());
    }

    void aDestroyedDriverGetsNoCallback() {
        ManualFrameLink link;
        auto* ticks = new ManualTicks;
        auto driver = std::make_unique<TimedProgressDriver>(0, std::unique_ptr<ProgressTickSource>(ticks));
        int calls = 0;
        driver->onUpdate = [&](double) { ++calls; };
        driver->animate(1, 0.1, [&] { ++calls; });
        link.advance(0.2);
        const auto tick = ticks->tick;
        // The step is posted while the driver lives and delivered after its destruction. At 0.2 s
        // of 0.1 s it would both update and complete, so a count of 0 covers both callbacks.
        tick();
        driver.reset();
        deliverPosted();
        QCOMPARE(calls, 0);
    }

    // The program's own 90 Hz queue: an animation runs to its exact target on the main thread.
    void runsOnTheTickQueue() {
        // Without a tick source argument the driver brings its own, so this test depends on real
        // time and a running event loop.
        TimedProgressDriver driver(0);
        QList<double> updates;
        bool completed = false;
        driver.onUpdate = [&](double value) {
            QVERIFY(QThread::currentThread() == qApp->thread());
            updates.append(value);
        };
        driver.animate(1, 0.05, [&] { completed = true; });
        // Spins the event loop until the completion arrives or the timeout passes; blocking here
        // instead would keep the steps from being delivered.
        QTRY_VERIFY(completed);
        QCOMPARE(updates.last(), 1.0);
        // The curve never runs backwards, so updates delivered in order must be sorted; equal
        // neighbours are allowed.
        QVERIFY(std::is_sorted(updates.begin(), updates.end()));
    }
};

QTEST_MAIN(tst_TimedProgressDriver)
#include "tst_TimedProgressDriver.moc"
