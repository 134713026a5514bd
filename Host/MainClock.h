#pragma once

#include <chrono>
#include <functional>

class QObject;

// The time base of the main thread's delayed work: DispatchQueue's asyncAfter on the main and global
// queues, and whatever else runs later on the main thread (frame ticks, dwell timers), reads it.
// The real clock (the steady clock, Qt's precise timers) is the default. A test installs a manual one
// (tests/Support/ManualClock) and moves time itself; see Host/Dispatch.h for how.
//
// Main thread only: now(), schedule() and install().
class MainClock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

    virtual ~MainClock() = default;

    virtual TimePoint now() const = 0;
    // Runs `block` on the main thread once `delay` has passed (a negative delay counts as none), never
    // in the turn it is scheduled in. Blocks due at the same time run in the order scheduled. With a
    // `context` (an object of the main thread), the block is dropped when the context is destroyed
    // first.
    virtual void schedule(Duration delay, const QObject* context, std::function<void()> block) = 0;

    // The installed clock: the real one unless a test installed another.
    static MainClock& current();
    // Makes `clock` the current clock, or the real one again for nullptr; returns the one it replaces
    // (nullptr for the real one).
    static MainClock* install(MainClock* clock);
};
