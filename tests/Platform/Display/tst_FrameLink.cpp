/*
 * Tests the frame tickers, which all draw on one shared frame link. A ticker subscribes when
 * started and leaves when stopped or destroyed, and the link's source runs only while it has
 * subscribers. Tests that create a ManualFrameLink issue frames by hand and see the ticks straight
 * away; the last two use the program's own source, on a manual and on the real clock. Tables cover
 * the easing factor and the fallback refresh rate.
 */
#include "Support/ManualClock.h"
#include "Support/ManualFrameLink.h"

#include "Host/Dispatch.h"
#include "Host/FrameClock.h"

#include "Platform/Display/DisplayFrameTicker.h"
#include "Platform/Display/FrameEasing.h"
#include "Platform/Display/SharedFrameLink.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

class tst_FrameLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The factor is 0.21 for each 1/120 s and is kept between one and two such steps. At 80 fps it
    // is 0.0125 × 120 = 1.5 steps, or 0.315. Zero and negative times count as one step, and a time
    // that is not finite as two.
    void easingFactor_data() {
        QTest::addColumn<double>("dt");
        QTest::addColumn<double>("factor");
        QTest::newRow("zero") << 0.0 << 0.21;
        QTest::newRow("negative") << -0.5 << 0.21;
        QTest::newRow("120 fps") << 1.0 / 120 << 0.21;
        QTest::newRow("80 fps") << 0.0125 << 0.315;
        QTest::newRow("60 fps") << 1.0 / 60 << 0.42;
        QTest::newRow("10 fps") << 0.1 << 0.42;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.42;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.42;
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << 0.42;
    }
    void easingFactor() {
        QFETCH(double, dt);
        QFETCH(double, factor);
        QVERIFY2(std::abs(FrameEasing::factor(dt) - factor) < 1e-12,
                 qPrintable(QString::number(FrameEasing::factor(dt))));
    }

    void startTwiceStopOnceLeavesTheLinkIdle() {
        // Declared before the ticker, so it is destroyed after it and is still in place when the
        // ticker goes away.
        ManualFrameLink link;
        DisplayFrameTicker ticker;
        int ticks = 0;
        ticker.onTick = [&](double) { ++ticks; };
        ticker.start();
        ticker.start();
        // Starts are not counted: the second one adds no subscriber, and the single stop below is
        // enough to end it.
        QCOMPARE(SharedFrameLink::shared().subscriberCount(), 1);
        link.frame();
        QCOMPARE(ticks, 1);
        ticker.stop();
        QVERIFY(!ticker.isRunning());
        QVERIFY(!link.isSourceRunning());
        QVERIFY(!SharedFrameLink::shared().isRunning());
        // A frame issued after the stop must not reach the handler, even though the test still
        // pushes it.
        link.frame();
        QCOMPARE(ticks, 1);
    }

    void stopWithoutStartDoesNothing() {
        ManualFrameLink link;
        DisplayFrameTicker ticker;
        ticker.stop();
        QVERIFY(!ticker.isRunning());
        QCOMPARE(link.startCount(), 0);
    }

    void framesCarryTheClockTime() {
        ManualFrameLink link;
        DisplayFrameTicker ticker;
        QList<double> stamps;
        ticker.onTick = [&](double t) { stamps.append(t); };
        ticker.start();
        // The argument is the time by which the clock moves before the handlers run. The stamps
        // therefore differ by the second step, 0.01, and the last stamp equals the current time.
        link.frame(0.02);
        link.frame(0.01);
        QCOMPARE(stamps.size(), 2);
        QCOMPARE(stamps[1], FrameClock::currentTime());
        QVERIFY(std::abs(stamps[1] - stamps[0] - 0.01) < 1e-9);
    }

    // Handlers are copied per frame: a ticker stopped by an earlier handler is still called in that
    // frame, one started during it first runs in the next, and one stopping itself is not called again.
    void handlersMayStartAndStopTickersDuringAFrame() {
        ManualFrameLink link;
        DisplayFrameTicker first;
        DisplayFrameTicker second;
        DisplayFrameTicker late;
        int firstTicks = 0, secondTicks = 0, lateTicks = 0;
        // Both handlers do the same, so the expected counts hold whichever of them is called
        // first. The repeated stops and the second start of the late ticker have no further
        // effect.
        first.onTick = [&](double) {
            ++firstTicks;
            second.stop();
            first.stop();
            late.start();
        };
        second.onTick = [&](double) {
            ++secondTicks;
            second.stop();
            first.stop();
            late.start();
        };
        late.onTick = [&](double) { ++lateTicks; };
        first.start();
        second.start();
        link.frame();
        QCOMPARE(firstTicks, 1);
        QCOMPARE(secondTicks, 1);
        QCOMPARE(lateTicks, 0);
        // By now the first two have left, so only the late ticker is called.
        link.frame();
        QCOMPARE(firstTicks, 1);
        QCOMPARE(secondTicks, 1);
        QCOMPARE(lateTicks, 1);
        late.stop();
        QVERIFY(!link.isSourceRunning());
    }

    void destroyingARunningTickerStopsTheLinkAtOnce() {
        ManualFrameLink link;
        auto ticker = std::make_unique<DisplayFrameTicker>();
        ticker->start();
        QVERIFY(link.isSourceRunning());
        // Destroying the ticker has to unsubscribe it at once, or the shared link would keep a
        // handler of an object that is gone.
        ticker.reset();
        QCOMPARE(SharedFrameLink::shared().subscriberCount(), 0);
        QVERIFY(!link.isSourceRunning());
    }

    void aTickerDestroyedByAnEarlierHandlerIsNotCalled() {
        ManualFrameLink link;
        auto doomed = std::make_unique<DisplayFrameTicker>();
        DisplayFrameTicker killer;
        int doomedTicks = 0;
        doomed->onTick = [&](double) { ++doomedTicks; };
        // Destroys another subscriber while the frame is being delivered, when the link may still
        // hold a copied entry for it.
        killer.onTick = [&](double) { doomed.reset(); };
        doomed->start();
        killer.start();
        // Whichever runs first, the doomed ticker is called at most once and nothing crashes.
        link.frames(3);
        QVERIFY(doomedTicks <= 1);
        QVERIFY(!doomed);
    }

    void theLinkRunsOnceForManyTickersAndRestartsAfterIdle() {
        ManualFrameLink link;
        DisplayFrameTicker a;
        DisplayFrameTicker b;
        a.start();
        b.start();
        // The count rises when the source goes from idle to running, so the second ticker does not
        // change it. Stopping one of the two leaves the source on for the other.
        QCOMPARE(link.startCount(), 1);
        a.stop();
        QVERIFY(link.isSourceRunning());
        b.stop();
        QVERIFY(!link.isSourceRunning());
        a.start();
        QCOMPARE(link.startCount(), 2);
        a.stop();
    }

    void theIntervalFollowsTheBoundScreen() {
        ManualFrameLink link;
        QScreen* primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        DisplayFrameTicker ticker;
        ticker.setScreenProvider([primary] { return primary; });
        ticker.start();
        QCOMPARE(SharedFrameLink::shared().boundScreen(), primary);
        // The frame interval is the inverse of the refresh rate, about 16.7 ms at 60 Hz.
        QCOMPARE(link.interval(), 1.0 / primary->refreshRate());
        ticker.stop();
        // The screen is bound only while the link runs, and the provider set next takes effect
        // with the following start.
        QVERIFY(!SharedFrameLink::shared().boundScreen());

        // Without a screen the interval comes from the fallback rate, worked out from the primary
        // screen.
        ticker.setScreenProvider([] { return nullptr; });
        ticker.start();
        QVERIFY(!SharedFrameLink::shared().boundScreen());
        QCOMPARE(link.interval(), 1.0 / SharedFrameLink::fallbackRate(primary->refreshRate()));
        ticker.stop();
        ticker.setScreenProvider(nullptr);
    }

    // The fallback is the primary screen's rate but at least 60: 50 gives 60, and 61 stays 61. A
    // rate of 0 stands for having no primary screen.
    void fallbackRate_data() {
        QTest::addColumn<double>("primaryRate");
        QTest::addColumn<double>("rate");
        QTest::newRow("no primary screen") << 0.0 << 60.0;
        QTest::newRow("50 Hz") << 50.0 << 60.0;
        QTest::newRow("60 Hz") << 60.0 << 60.0;
        QTest::newRow("61 Hz") << 61.0 << 61.0;
        QTest::newRow("120 Hz") << 120.0 << 120.0;
    }
    void fallbackRate() {
        QFETCH(double, primaryRate);
        QFETCH(double, rate);
        QCOMPARE(SharedFrameLink::fallbackRate(primaryRate), rate);
    }

    // The program's own source schedules frames on the main clock: one advance of a manual clock moves
    // frames and the main queue's delayed work together.
    void frameSourceRunsOnTheMainClock() {
        ManualClock clock;
        QScreen* primary = QGuiApplication::primaryScreen();
        DisplayFrameTicker ticker;
        ticker.setScreenProvider([primary] { return primary; });
        // Rounded to the main clock's own unit, so that the advances below land exactly on the
        // moment a frame is due.
        const auto interval = std::chrono::round<MainClock::Duration>(
            std::chrono::duration<double>(1.0 / SharedFrameLink::frameRate(primary)));
        QList<double> stamps;
        ticker.onTick = [&](double t) { stamps.append(t); };
        bool delayedRan = false;
        // Due one and a half intervals in, between the first and the second frame, so it must have
        // run once both have.
        DispatchQueue::main().asyncAfter(interval * 3 / 2, [&] { delayedRan = true; });
        ticker.start();
        // The first frame comes a full interval after the start, not immediately. One nanosecond
        // earlier there is none yet.
        clock.advance(interval - 1ns);
        QVERIFY(stamps.isEmpty());
        clock.advance(1ns);
        QCOMPARE(stamps, QList<double>{FrameClock::seconds(clock.now())});
        clock.advance(interval);
        QCOMPARE(stamps.size(), 2);
        QVERIFY(delayedRan);
        QVERIFY(std::abs(stamps[1] - stamps[0] - std::chrono::duration<double>(interval).count()) < 1e-9);
        ticker.stop();
        // Ten more intervals bring no further stamps, so no frame stays scheduled after the stop.
        clock.advance(interval * 10);
        QCOMPARE(stamps.size(), 2);
        ticker.setScreenProvider(nullptr);
    }

    // The program's own source on the real clock: frames arrive, and stop with the last ticker.
    void framesArriveOnTheRealClock() {
        DisplayFrameTicker ticker;
        int ticks = 0;
        ticker.onTick = [&](double) {
            // The ticker stops itself on the third tick. Otherwise the count could run past 3
            // between two polls, and the comparison below would never see it.
            if (++ticks == 3)
                ticker.stop();
        };
        ticker.start();
        QTRY_COMPARE(ticks, 3);
        QVERIFY(!SharedFrameLink::shared().isRunning());
    }
};

QTEST_MAIN(tst_FrameLink)
#include "tst_FrameLink.moc"
