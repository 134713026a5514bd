/*
 * Keeps two separate sums, one for a swipe and one for the wheel. A swipe is reset, fed event by
 * event and then asked for its landing page, which changes no state; a wheel event gets its answer
 * at once.
 */
#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"

#include <cmath>

void LauncherPagingAccumulator::resetSwipe() {
    m_travel = 0;
    m_velocity.reset();
}

void LauncherPagingAccumulator::add(double delta, double timestamp) {
    recordSpeed(delta, timestamp);
    m_travel += delta;
}

void LauncherPagingAccumulator::recordSpeed(double delta, double timestamp) {
    m_velocity.record(delta, timestamp);
}

int LauncherPagingAccumulator::landingPage(int currentPage, int pageCount, double pageWidth,
                                           double time) const {
    const double speed = m_velocity.velocity(time);
    // A speed that is not finite counts as 0, so the travel alone decides.
    return LauncherPageTurnDecider::targetPage(
        currentPage, pageCount, m_travel, std::isfinite(speed) ? speed : 0, pageWidth, 1, m_thresholds.flick);
}

int LauncherPagingAccumulator::wheelTurn(double delta, double now) {
    if (delta == 0)
        return 0;
    const int direction = delta > 0 ? 1 : -1;
    // Notches the other way start from nothing instead of first undoing the old travel.
    if (direction != m_wheelDirection) {
        m_wheelTravel = 0;
        m_wheelDirection = direction;
    }
    m_wheelTravel += std::abs(delta);
    if (m_wheelTravel < m_thresholds.wheelStep)
        return 0;
    // A time before the last turn ends the cooldown, so a clock that jumps back cannot block the
    // wheel.
    if (m_lastWheelTurnAt && now - *m_lastWheelTurnAt < m_thresholds.wheelCooldown &&
        now >= *m_lastWheelTurnAt)
        return 0;
    m_lastWheelTurnAt = now;
    m_wheelTravel = 0;
    return direction;
}
