/*
 * Measures speed as the sum of recent deltas over the time since the oldest of them. Recording
 * trims old samples, and the query filters again by its own time, so a swipe held still before
 * release reads 0.
 */
#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"

#include <algorithm>
#include <optional>

namespace {

constexpr double window = 0.08;
constexpr double shortestSpan = 1.0 / 240;

} // namespace

void LauncherScrollVelocityTracker::record(double delta, double timestamp) {
    if (!samples.isEmpty() && timestamp < samples.last().timestamp)
        samples.clear();
    samples.append({timestamp, delta});
    samples.removeIf([cutoff = timestamp - window](const Sample& s) { return s.timestamp < cutoff; });
}

double LauncherScrollVelocityTracker::velocity(double time) const {
    double sum = 0;
    std::optional<double> oldest;
    for (const Sample& s : samples) {
        if (s.timestamp < time - window || s.timestamp > time)
            continue;
        sum += s.delta;
        if (!oldest)
            oldest = s.timestamp;
    }
    if (!oldest)
        return 0;
    // The floor on the span keeps a lone sample finite: 12 points at the query time give 12 * 240
    // = 2880 points per second.
    return sum / std::max(shortestSpan, time - *oldest);
}
