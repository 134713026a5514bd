#pragma once

// The process's monotonic clock in seconds (the media time): every frame timestamp and timed
// animation reads time through it, so a test can install a manual clock and move all of them at
// once. Safe to read from any thread.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    // Seconds since an arbitrary fixed point; never goes backwards.
    virtual double now() const = 0;

    // The time on the installed clock, or on the process clock when none is installed.
    static double currentTime();
    // Installs `clock` (nullptr restores the process clock). The caller keeps it alive while
    // installed.
    static void install(const FrameClock* clock);
};
