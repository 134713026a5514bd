#pragma once

#include "Support/ManualClock.h"

// The shared frame link driven by hand on a ManualClock. While one exists, the link's frames come
// from frame() instead of the main clock, and FrameClock reads the manual clock, which also runs the
// main queue's delayed work as it advances. The program's frame source comes back when it is
// destroyed. Create it (a local per test) while no ticker runs.
class ManualFrameLink {
public:
    ManualFrameLink();
    ~ManualFrameLink();

    ManualFrameLink(const ManualFrameLink&) = delete;
    ManualFrameLink& operator=(const ManualFrameLink&) = delete;

    ManualClock& clock() { return m_clock; }
    // Moves the clock by `seconds` without a frame.
    void advance(double seconds);

    // Whether the link's frame source is running, the interval it was started with, and how often it
    // was started.
    bool isSourceRunning() const;
    double interval() const;
    int startCount() const;

    // Moves the clock by `dt` seconds, then delivers one frame if the source runs.
    void frame(double dt = 1.0 / 60);
    // `count` frames of `dt` each.
    void frames(int count, double dt = 1.0 / 60);

private:
    struct Source;
    ManualClock m_clock;
    Source* m_source; // owned by the shared link
};
