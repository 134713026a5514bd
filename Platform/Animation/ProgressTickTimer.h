#pragma once

#include "Platform/Animation/ProgressTickSource.h"

#include <chrono>
#include <memory>

class DispatchQueue;

// Ticks on a serial queue every `interval`, at deadlines counted from the start so that the rate
// holds on average; a fire that comes late is followed by the next deadline still ahead, never by a
// burst. Stopping is immediate: a tick already queued finds its run stopped and does nothing.
class ProgressTickTimer final : public ProgressTickSource {
public:
    ProgressTickTimer(DispatchQueue& queue, std::chrono::nanoseconds interval);
    ~ProgressTickTimer() override;

    void start(std::function<void()> tick) override;
    void stop() override;

private:
    struct Run;
    static void schedule(DispatchQueue& queue, const std::shared_ptr<Run>& run);

    DispatchQueue& m_queue;
    std::chrono::nanoseconds m_interval;
    std::shared_ptr<Run> m_run;
};
