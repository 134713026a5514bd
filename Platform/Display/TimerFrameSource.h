#pragma once

#include "Platform/Display/FrameSource.h"

#include <QTimer>

#include <chrono>
#include <memory>

// Frames from a precise single-shot QTimer re-armed for each frame. Deadlines are counted from the
// start (start + n × interval), so whole-millisecond timer delays still average the exact rate, and
// frames missed on a busy main thread are skipped instead of queued. Nothing is scheduled while
// stopped.
class TimerFrameSource final : public FrameSource {
public:
    void start(double interval, std::function<void()> frame) override;
    void stop() override;

private:
    using Clock = std::chrono::steady_clock;

    void arm();
    void fire();

    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_frame;
    Clock::duration m_interval{};
    Clock::time_point m_origin;
    long long m_frameIndex = 0;
    bool m_running = false;
};
