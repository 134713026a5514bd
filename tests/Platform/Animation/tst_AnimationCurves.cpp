/*
 * Checks the spring, Bézier and motion curves as plain functions of time, with no frame link or
 * event loop. Progress runs from 0 at the start to 1 at the target, and a spring may go past 1 on
 * the way. The expected numbers come from a different method than the curves' own: the spring is
 * compared with a numerical integration of its equation, the Bézier curve with values solved
 * beforehand.
 */
#include "Platform/Animation/BezierCurve.h"
#include "Platform/Animation/MotionCurve.h"
#include "Platform/Animation/SpringCurve.h"

#include <QTest>

#include <cmath>

namespace {

// x'' + c x' + k x = 0 integrated with small fourth-order Runge-Kutta steps: an independent
// reference for the closed form. Returns the progress 1 − x at `t`.
double integratedSpring(const SpringCurve& spring, double t, double initialVelocity) {
    const double k = spring.stiffness();
    const double c = spring.damping();
    // x is the distance left to the target, so it starts at 1 and progress is 1 − x. Progress
    // grows as x shrinks, which is why the initial velocity changes sign.
    double x = 1;
    double v = -initialVelocity;
    const int steps = 20000;
    // For the longest time tested, 0.6 s, a step is 0.00003 s, which keeps the integration error
    // far below the 1e-7 the test allows.
    const double h = t / steps;
    auto accel = [&](double px, double pv) { return -k * px - c * pv; };
    for (int i = 0; i < steps; ++i) {
        // The four slopes are taken at the start, twice in the middle and at the end of the step,
        // and weighted 1, 2, 2, 1. All of them use the old x and v, so neither may be updated
        // before the last slope is known.
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + h / 2 * k1v, k2v = accel(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = accel(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = accel(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return 1 - x;
}

} // namespace

class tst_AnimationCurves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void springConstants() {
        const SpringCurve selection{0.28, 0.75};
        // For a mass of 1, stiffness is (2π / response)², here (6.2832 / 0.28)² ≈ 503.55, and
        // damping is 4π × ratio / response, here 12.566 × 0.75 / 0.28 ≈ 33.66.
        QVERIFY(std::abs(selection.stiffness() - 503.5512449535385) < 1e-9);
        QVERIFY(std::abs(selection.damping() - 33.659921288462066) < 1e-9);
    }

    void springMatchesTheEquationOfMotion_data() {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("initialVelocity");
        // The solution has a different form below, at and above a damping of 1. The critical rows
        // matter because the underdamped form divides by √(1 − damping²), which is 0 there. A
        // negative velocity starts away from the target.
        QTest::newRow("underdamped") << 0.444 << 0.601 << 0.0;
        QTest::newRow("underdamped, moving") << 0.28 << 0.75 << 4.0;
        QTest::newRow("critical") << 0.22 << 1.0 << 0.0;
        QTest::newRow("critical, moving") << 0.22 << 1.0 << -2.0;
        QTest::newRow("overdamped") << 0.3 << 1.6 << 1.0;
    }
    void springMatchesTheEquationOfMotion() {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(double, initialVelocity);
        const SpringCurve spring{response, damping};
        QCOMPARE(spring.value(0, initialVelocity), 0.0);
        QCOMPARE(spring.velocity(0, initialVelocity), initialVelocity);
        for (double t : {0.05, 0.1, 0.2, 0.35, 0.6}) {
            const double expected = integratedSpring(spring, t, initialVelocity);
            QVERIFY2(std::abs(spring.value(t, initialVelocity) - expected) < 1e-7,
                     qPrintable(QStringLiteral("t=%1: %2 vs %3")
                                    .arg(t)
                                    .arg(spring.value(t, initialVelocity))
                                    .arg(expected)));
        }
    }

    void springSettles() {
        const SpringCurve reorder{0.444, 0.601};
        QVERIFY(!reorder.isSettled(0));
        // The spring first crosses the target at about 0.196 s, so at 0.2 s it is within about 1%
        // of it but still moving fast. Being close is not enough to count as settled.
        QVERIFY(!reorder.isSettled(0.2));
        QVERIFY(reorder.value(0.25) > 1); // overshoots while underdamped
        QVERIFY(reorder.isSettled(2));
        const MotionCurve motion = MotionCurve::spring(reorder);
        // The formula is still about 5e-8 off at 2 s, more than QCOMPARE accepts for doubles, so a
        // settled motion has to report the target itself.
        QCOMPARE(motion.progress(2), 1.0);
        QVERIFY(motion.isComplete(2));
    }

    void bezier_data() {
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y2");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("progress");
        // Expected values solved independently (x(s) = time by bisection, then y(s)).
        QTest::newRow("ease in-out start") << 0.42 << 0.0 << 0.58 << 1.0 << 0.0 << 0.0;
        QTest::newRow("ease in-out middle") << 0.42 << 0.0 << 0.58 << 1.0 << 0.5 << 0.5;
        // Time is the curve's x, not its parameter s. Here x(s) = 0.25 at s ≈ 0.225, and y = 3s² −
        // 2s³ then gives about 0.129.
        QTest::newRow("ease in-out quarter") << 0.42 << 0.0 << 0.58 << 1.0 << 0.25 << 0.129162;
        QTest::newRow("ease in-out end") << 0.42 << 0.0 << 0.58 << 1.0 << 1.0 << 1.0;
        QTest::newRow("ease in quarter") << 0.42 << 0.0 << 1.0 << 1.0 << 0.25 << 0.093465;
        QTest::newRow("ease in half") << 0.42 << 0.0 << 1.0 << 1.0 << 0.5 << 0.315357;
        QTest::newRow("linear") << 0.0 << 0.0 << 1.0 << 1.0 << 0.3 << 0.3;
        // Times outside 0 to 1 are held at the ends, and NaN counts as the start, so no NaN
        // reaches an animated value.
        QTest::newRow("before start") << 0.42 << 0.0 << 0.58 << 1.0 << -1.0 << 0.0;
        QTest::newRow("after end") << 0.42 << 0.0 << 0.58 << 1.0 << 2.0 << 1.0;
        QTest::newRow("NaN") << 0.42 << 0.0 << 0.58 << 1.0 << qQNaN() << 0.0;
    }
    void bezier() {
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, x2);
        QFETCH(double, y2);
        QFETCH(double, time);
        QFETCH(double, progress);
        const BezierCurve curve{x1, y1, x2, y2};
        // The expected values are rounded to six decimals, so the tolerance cannot be much
        // tighter.
        QVERIFY2(std::abs(curve.progress(time) - progress) < 1e-5,
                 qPrintable(QString::number(curve.progress(time))));
    }

    void timedMotionEndsAtItsDuration() {
        const MotionCurve motion = MotionCurve::timed(BezierCurve::easeInOut(), 0.3);
        QCOMPARE(motion.progress(0.15), 0.5);
        QVERIFY(!motion.isComplete(0.29));
        // The end belongs to the finished motion: at exactly 0.3 s it is complete and at 1.
        QVERIFY(motion.isComplete(0.3));
        QCOMPARE(motion.progress(0.3), 1.0);
        // A duration of 0 is complete from the start.
        QVERIFY(MotionCurve::timed(BezierCurve::easeIn(), 0).isComplete(0));
    }
};

QTEST_MAIN(tst_AnimationCurves)
#include "tst_AnimationCurves.moc"
