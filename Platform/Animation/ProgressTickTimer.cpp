/*
 * Chains delayed blocks on the queue: each one ticks, moves the deadline on and schedules the
 * next. Every start() makes a new Run shared with its blocks, so stop() can flag that run and let
 * go of it while a block is still pending.
 */
#include "Platform/Animation/ProgressTickTimer.h"

#include "Host/Dispatch.h"

#include <atomic>

struct ProgressTickTimer::Run {
    using Clock = std::chrono::steady_clock;

    std::function<void()> tick;
    std::chrono::nanoseconds interval;
    Clock::time_point deadline;
    std::atomic<bool> stopped{false};
};

ProgressTickTimer::ProgressTickTimer(DispatchQueue& queue, std::chrono::nanoseconds interval)
    : m_queue(queue)
    , m_interval(interval) {}

ProgressTickTimer::~ProgressTickTimer() {
    stop();
}

void ProgressTickTimer::start(std::function<void()> tick) {
    stop();
    m_run = std::make_shared<Run>();
    m_run->tick = std::move(tick);
    m_run->interval = m_interval;
    m_run->deadline = Run::Clock::now() + m_interval;
    schedule(m_queue, m_run);
}

void ProgressTickTimer::stop() {
    if (m_run)
        m_run->stopped.store(true);
    m_run.reset();
}

void ProgressTickTimer::schedule(DispatchQueue& queue, const std::shared_ptr<Run>& run) {
    const auto delay = std::max(Run::Clock::duration::zero(), run->deadline - Run::Clock::now());
    queue.asyncAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(delay), [&queue, run] {
        if (run->stopped.load())
            return;
        run->tick();
        const auto now = Run::Clock::now();
        // With a 10 ms interval, a tick due at 20 that ends at 47 moves the deadline to 50,
        // skipping 30 and 40. The interval must be positive for the loop to end.
        do
            run->deadline += run->interval;
        while (run->deadline <= now);
        schedule(queue, run);
    });
}
