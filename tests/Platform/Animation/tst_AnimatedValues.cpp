/*
 * Plays animations frame by frame with a ManualFrameLink, where frame(0.05) moves time on by 0.05
 * s, so the values in between can be computed by hand and nothing waits on a real clock. The link
 * is not passed to the animated objects, so each test that animates creates it first, and it
 * outlives them. The tests pin down one contract for AnimatedValue and ContentFader: a completion
 * runs once when the motion ends, and is dropped when a new motion replaces it.
 */
#include "Support/ManualFrameLink.h"

#include "Platform/Animation/AnimatedValue.h"
#include "Platform/Animation/ContentFader.h"
#include "Platform/Display/SharedFrameLink.h"

#include <QPointF>
#include <QTest>

#include <cmath>
#include <limits>

class tst_AnimatedValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void animatedValueFollowsItsCurveOnTheSharedLink() {
        ManualFrameLink link;
        AnimatedValue<double> value(0);
        QList<double> changes;
        int completions = 0;
        value.onChange = [&](double v) { changes.append(v); };
        value.animate(10, MotionCurve::timed(BezierCurve::linear(), 0.1), [&] { ++completions; });
        QVERIFY(value.isAnimating());
        link.frame(0.05);
        // Halfway through the 0.1 s: 10 × 0.05 / 0.1 = 5.
        QVERIFY(std::abs(value.value() - 5) < 1e-9);
        link.frame(0.05);
        QCOMPARE(value.value(), 10.0);
        QCOMPARE(completions, 1);
        QVERIFY(!value.isAnimating());
        // Once nothing is animating, the shared link must stop its frame source instead of ticking
        // on.
        QVERIFY(!link.isSourceRunning());
        // One change for each of the two frames; neither the start nor the completion reports an
        // extra one.
        QCOMPARE(changes.size(), 2);
    }

    void aNewTargetStartsFromThePresentedValueAndDropsTheCompletion() {
        ManualFrameLink link;
        AnimatedValue<QPointF> point(QPointF(0, 0));
        int first = 0, second = 0;
        point.animate(QPointF(100, 0), MotionCurve::timed(BezierCurve::linear(), 1), [&] { ++first; });
        link.frame(0.5);
        // The point is at (50, 0) here, and the second motion starts from there with a full second
        // of its own: (50, 50) after 0.5 s and (50, 100) after 1 s. Starting from the old target
        // (100, 0) would give (75, 50) at the first check.
        point.animate(QPointF(50, 100), MotionCurve::timed(BezierCurve::linear(), 1), [&] { ++second; });
        link.frame(0.5);
        QVERIFY(QLineF(point.value(), QPointF(50, 50)).length() < 1e-9);
        link.frame(0.5);
        QCOMPARE(point.value(), QPointF(50, 100));
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void aSpringSettlesExactlyOnTheTarget() {
        ManualFrameLink link;
        AnimatedValue<double> value(0);
        bool done = false;
        bool overshot = false;
        value.onChange = [&](double v) { overshot = overshot || v > 1; };
        // The damping of 0.601 is below 1, so the value passes the target before it settles.
        value.animate(1, MotionCurve::spring({0.444, 0.601}), [&] { done = true; });
        link.frames(240);
        QVERIFY(done);
        QVERIFY(overshot);
        // A spring only approaches its target, so the last frame has to set the target itself for
        // the value to be exact.
        QCOMPARE(value.value(), 1.0);
    }

    void setStopsTheAnimationWithoutItsCompletion() {
        ManualFrameLink link;
        AnimatedValue<double> value(0);
        int completions = 0;
        value.animate(1, MotionCurve::timed(BezierCurve::easeIn(), 0.2), [&] { ++completions; });
        link.frame();
        value.set(3);
        QCOMPARE(value.value(), 3.0);
        QVERIFY(!value.isAnimating());
        // More frames must not bring the completion back: set() drops it, it does not delay it.
        link.frames(20);
        QCOMPARE(completions, 0);
    }

    void aTargetThatIsNotANumberKeepsTheValueAndCompletes() {
        ManualFrameLink link;
        AnimatedValue<double> value(2);
        int completions = 0;
        // No frame is run in this test, so the completion has to be called within animate()
        // itself. A caller waiting for it is not left hanging by a bad target.
        value.animate(std::numeric_limits<double>::quiet_NaN(), MotionCurve::spring({0.28, 0.75}),
                      [&] { ++completions; });
        QCOMPARE(value.value(), 2.0);
        QCOMPARE(completions, 1);
        QVERIFY(!link.isSourceRunning());
    }

    void aFadeTakesTheAutomaticDuration_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("duration");
        // The rows fit 0.32 s times the change in opacity, but at least 0.08 s: a change of 0.5
        // takes 0.16 s, while 0.1 would give 0.032 s and is raised to 0.08 s.
        QTest::newRow("full fade in") << 0.0 << 1.0 << 0.32;
        QTest::newRow("full fade out") << 1.0 << 0.0 << 0.32;
        QTest::newRow("small change") << 0.9 << 1.0 << 0.08;
        QTest::newRow("no change") << 1.0 << 1.0 << 0.08;
        QTest::newRow("half") << 0.25 << 0.75 << 0.16;
    }
    void aFadeTakesTheAutomaticDuration() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, duration);
        QVERIFY(std::abs(ContentFader::automaticDuration(from, to) - duration) < 1e-7);
    }

    void aFadeRunsFromThePresentedOpacity() {
        ManualFrameLink link;
        ContentFader fader(0);
        int completions = 0;
        // Without a duration the automatic one applies, 0.32 s for a full fade, so each 0.16 s
        // frame below is half of it. The model value takes the target at once, while the presented
        // value follows frame by frame.
        fader.fade(1, BezierCurve::linear(), std::nullopt, [&] { ++completions; });
        QCOMPARE(fader.modelValue(), 1.0);
        QCOMPARE(fader.presentedValue(), 0.0);
        link.frame(0.16);
        QVERIFY(std::abs(fader.presentedValue() - 0.5) < 1e-6);
        link.frame(0.16);
        QCOMPARE(fader.presentedValue(), 1.0);
        QCOMPARE(completions, 1);
        QVERIFY(!fader.isFading());
    }

    void aNewFadeReplacesTheRunningOneWithoutItsCompletion() {
        ManualFrameLink link;
        ContentFader fader(0);
        int first = 0, second = 0;
        fader.fade(1, BezierCurve::linear(), 1.0, [&] { ++first; });
        link.frame(0.5);
        // The new fade starts at the presented 0.5 without a jump and takes its full second for
        // the shorter way, so it stands at 0.25 after 0.5 s.
        fader.fade(0, BezierCurve::linear(), 1.0, [&] { ++second; });
        QCOMPARE(fader.presentedValue(), 0.5);
        link.frame(0.5);
        QVERIFY(std::abs(fader.presentedValue() - 0.25) < 1e-9);
        link.frame(0.5);
        QCOMPARE(fader.presentedValue(), 0.0);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    // Setting the model value while a fade runs does not stop the fade; the value shows once it ends.
    void theModelValueShowsWhenTheFadeEnds() {
        ManualFrameLink link;
        ContentFader fader(1);
        QList<double> presented;
        fader.onChange = [&](double v) { presented.append(v); };
        bool done = false;
        fader.fade(0, BezierCurve::linear(), 0.2, [&] { done = true; });
        link.frame(0.1);
        fader.setModelValue(1);
        QVERIFY(fader.isFading());
        QVERIFY(std::abs(fader.presentedValue() - 0.5) < 1e-9);
        // The fade runs out towards 0, but the model value was set to 1 meanwhile, so 1 is
        // presented at its end. onChange has to report that too, or a listener would stay at 0.
        link.frame(0.1);
        QVERIFY(done);
        QCOMPARE(fader.presentedValue(), 1.0);
        QCOMPARE(presented.last(), 1.0);

        // With no fade running, the model value shows at once; one that is not a number is
        // ignored.
        fader.setModelValue(0.4);
        QCOMPARE(fader.presentedValue(), 0.4);
        fader.setModelValue(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(fader.presentedValue(), 0.4);
    }
};

QTEST_MAIN(tst_AnimatedValues)
#include "tst_AnimatedValues.moc"
