#pragma once

#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"

#include <optional>

// What a pager adds up while horizontal scrolling turns its pages: the travel and speed of one swipe,
// and the notches of a mouse wheel, which turn one page each. Every pager gives its own thresholds.
// Times are in seconds, distances in points; a positive swipe delta drags the content right, towards
// the previous page, and a positive wheel delta turns to the next page.
class LauncherPagingAccumulator {
public:
    struct Thresholds {
        // What makes the end of a swipe a flick.
        LauncherPageTurnDecider::Flick flick;
        // Wheel travel that turns one page, and the shortest time between two wheel turns.
        double wheelStep = 0.3;
        double wheelCooldown = 0.15;
    };

    explicit LauncherPagingAccumulator(Thresholds thresholds)
        : m_thresholds(thresholds) {}

    const Thresholds& thresholds() const { return m_thresholds; }

    // Forgets the swipe: its travel and its speed.
    void resetSwipe();
    // One event of a swipe: its travel and a sample of its speed.
    void add(double delta, double timestamp);
    // A sample of the speed that does not move the pages.
    void recordSpeed(double delta, double timestamp);
    double travel() const { return m_travel; }
    const LauncherScrollVelocityTracker& velocity() const { return m_velocity; }
    // The page the swipe lands on when it ends at `time`: one page on once the travel reaches the
    // commit distance, or the flick distance when it ends as a flick.
    int landingPage(int currentPage, int pageCount, double pageWidth, double time) const;

    // One wheel event: the direction to turn (+1 next, -1 previous), or 0 while the travel since the
    // last turn or change of direction is short of a step, or the cooldown after the last turn runs.
    // The travel stays through the cooldown, so the first notch after it turns at once.
    int wheelTurn(double delta, double now);
    double wheelTravel() const { return m_wheelTravel; }
    int wheelDirection() const { return m_wheelDirection; }

private:
    Thresholds m_thresholds;
    double m_travel = 0;
    LauncherScrollVelocityTracker m_velocity;
    double m_wheelTravel = 0;
    int m_wheelDirection = 0;
    std::optional<double> m_lastWheelTurnAt;
};
