/*
 * Runs a frame callback from one scheduled deadline at a time: start arms the first, and fire
 * calls back and arms the next. Stopping cancels nothing and only makes the pending frame stale.
 */
#include "Platform/Display/ClockFrameSource.h"

#include <algorithm>

void ClockFrameSource::start(double interval, std::function<void()> frame) {
    m_frame = std::move(frame);
    // At least one clock tick, because arm divides by the interval.
    m_interval = std::max(MainClock::Duration(1),
                          std::chrono::round<MainClock::Duration>(std::chrono::duration<double>(interval)));
    m_origin = MainClock::current().now();
    m_frameIndex = 0;
    ++m_generation;
    arm();
}

void ClockFrameSource::stop() {
    ++m_generation;
}

void ClockFrameSource::arm() {
    MainClock& clock = MainClock::current();
    const auto now = clock.now();
    // With a 16 ms interval and 40 ms elapsed, 40 / 16 + 1 = 3, so the next deadline is 48 ms.
    const long long due = (now - m_origin) / m_interval + 1;
    m_frameIndex = std::max(m_frameIndex + 1, due);
    clock.schedule(m_origin + m_frameIndex * m_interval - now, &m_context,
                   [this, generation = m_generation] { fire(generation); });
}

void ClockFrameSource::fire(std::uint64_t generation) {
    if (generation != m_generation)
        return;
    // The frame may stop this source (its last ticker stopped) or restart it.
    const auto frame = m_frame;
    frame();
    // A restart inside the frame has armed its own deadline already.
    if (generation == m_generation)
        arm();
}
