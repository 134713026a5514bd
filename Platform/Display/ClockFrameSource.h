#pragma once

#include "Host/MainClock.h"
#include "Platform/Display/FrameSource.h"

#include <QObject>

#include <cstdint>

// Frames scheduled one at a time on the main clock (precise timers in the program, a ManualClock in
// tests). Deadlines are counted from the start (start + n × interval), so whole-millisecond timer
// delays still average the exact rate, and frames missed on a busy main thread are skipped instead of
// queued. Nothing is scheduled while stopped: a frame already scheduled then finds itself stale.
class ClockFrameSource final : public FrameSource {
public:
    void start(double interval, std::function<void()> frame) override;
    void stop() override;

private:
    void arm();
    void fire(std::uint64_t generation);

    QObject m_context; // scheduled frames are dropped with the source
    std::function<void()> m_frame;
    MainClock::Duration m_interval{};
    MainClock::TimePoint m_origin;
    long long m_frameIndex = 0;
    // Advanced by start and stop; a scheduled frame of an older generation does nothing.
    std::uint64_t m_generation = 0;
};
