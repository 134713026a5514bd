#pragma once

#include "Platform/Animation/BezierCurve.h"
#include "Platform/Animation/SpringCurve.h"

// How an animation moves from its start to its target: along a spring, for as long as the spring
// takes to settle, or along a timing curve over a fixed duration.
class MotionCurve {
public:
    static constexpr MotionCurve spring(SpringCurve curve) { return MotionCurve(curve, {}, 0, true); }
    static constexpr MotionCurve timed(BezierCurve curve, double duration) {
        return MotionCurve({}, curve, duration, false);
    }

    // Fraction of the change applied `elapsed` seconds after the start.
    double progress(double elapsed) const;
    // True once the motion has reached its target for good (the last progress is exactly 1).
    bool isComplete(double elapsed) const;

    constexpr bool isSpring() const { return m_isSpring; }
    constexpr const SpringCurve& springCurve() const { return m_spring; }
    constexpr const BezierCurve& timingCurve() const { return m_timing; }
    // The fixed length of a timed motion (0 for a spring).
    constexpr double duration() const { return m_duration; }

    friend constexpr bool operator==(const MotionCurve&, const MotionCurve&) = default;

private:
    constexpr MotionCurve(SpringCurve spring, BezierCurve timing, double duration, bool isSpring)
        : m_spring(spring)
        , m_timing(timing)
        , m_duration(duration)
        , m_isSpring(isSpring) {}

    SpringCurve m_spring;
    BezierCurve m_timing;
    double m_duration;
    bool m_isSpring;
};
