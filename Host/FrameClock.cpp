/*
 * Turns clock time points into seconds as a double, picking the clock by whether the main queue is
 * current.
 */
#include "Host/FrameClock.h"

#include "Host/Dispatch.h"

#include <chrono>

double FrameClock::seconds(MainClock::TimePoint time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

double FrameClock::currentTime() {
    if (DispatchQueue::main().isCurrent())
        return seconds(MainClock::current().now());
    return seconds(std::chrono::steady_clock::now());
}
