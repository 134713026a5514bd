/*
 * Tests for completion first, so progress ends at exactly 1 and a timed motion of zero duration is
 * never divided by.
 */
#include "Platform/Animation/MotionCurve.h"

double MotionCurve::progress(double elapsed) const {
    if (isComplete(elapsed))
        return 1;
    if (m_isSpring)
        return m_spring.value(elapsed);
    return m_timing.progress(elapsed / m_duration);
}

bool MotionCurve::isComplete(double elapsed) const {
    if (m_isSpring)
        return m_spring.isSettled(elapsed);
    return !(elapsed < m_duration);
}
