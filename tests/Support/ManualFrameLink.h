#pragma once

#include "Host/FrameClock.h"
#include "Platform/Display/FrameSource.h"

#include <atomic>
#include <functional>

// A FrameClock that moves only when told to.
class ManualFrameClock final : public FrameClock {
public:
    double now() const override { return m_now.load(); }
    void advance(double seconds) { m_now.store(m_now.load() + seconds); }

private:
    std::atomic<double> m_now{0};
};

// The shared frame link and FrameClock driven by hand. While one exists, the link's frames come
// from frame() instead of a timer and every FrameClock reading is the manual clock; the program's
// timer source and clock come back when it is destroyed. Create it while no ticker runs.
class ManualFrameLink {
public:
    ManualFrameLink();
    ~ManualFrameLink();

    ManualFrameLink(const ManualFrameLink&) = delete;
    ManualFrameLink& operator=(const ManualFrameLink&) = delete;

    ManualFrameClock& clock() { return m_clock; }
    // Whether the link's frame source is running and the interval it was started with.
    bool isSourceRunning() const;
    double interval() const;
    int startCount() const;

    // Moves the clock by `dt` seconds, then delivers one frame if the source runs.
    void frame(double dt = 1.0 / 60);
    // `count` frames of `dt` each.
    void frames(int count, double dt = 1.0 / 60);

private:
    struct Source;
    ManualFrameClock m_clock;
    Source* m_source; // owned by the shared link
};
