/*
 * Locks a gesture to the first axis that shows a clear movement and answers with it until the
 * gesture ends, pauses or begins anew. Each event passes through the same order: drop a stale
 * lock, decide if none is held, answer, then release at the end.
 */
#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double gesturePause = 0.25;
constexpr double smallestDelta = 1;

std::optional<LauncherScrollAxisLatch::Axis> dominantAxis(double deltaX, double deltaY) {
    // Jitter below one point on both axes decides nothing, so a later event still can.
    if (std::max(std::abs(deltaX), std::abs(deltaY)) < smallestDelta)
        return std::nullopt;
    // Equal deltas count as vertical.
    return std::abs(deltaX) > std::abs(deltaY) ? LauncherScrollAxisLatch::Axis::horizontal
                                               : LauncherScrollAxisLatch::Axis::vertical;
}

} // namespace

LauncherScrollAxisLatch::Phase LauncherScrollAxisLatch::phase(Qt::ScrollPhase scrollPhase) {
    switch (scrollPhase) {
    case Qt::ScrollBegin:
        return Phase::began;
    case Qt::ScrollEnd:
        return Phase::ended;
    case Qt::ScrollUpdate:
        return Phase::changed;
    default:
        return Phase::other;
    }
}

std::optional<LauncherScrollAxisLatch::Axis> LauncherScrollAxisLatch::resolve(double deltaX, double deltaY,
                                                                              Phase phase, double timestamp) {
    // Time that runs backwards (or is not a number) cannot continue the gesture either.
    const double gap = timestamp - lastEventAt;
    // The first event ever also lands here, because lastEventAt starts at the lowest double and
    // the gap is huge.
    if (phase == Phase::began || !(gap >= 0 && gap <= gesturePause))
        lockedAxis.reset();
    lastEventAt = timestamp;
    if (!lockedAxis)
        lockedAxis = dominantAxis(deltaX, deltaY);
    // Copied before the release below, so the ending event still gets its axis.
    const std::optional<Axis> answer = lockedAxis;
    if (phase == Phase::ended || phase == Phase::cancelled)
        lockedAxis.reset();
    return answer;
}
