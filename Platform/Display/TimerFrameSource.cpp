/*
 * Produces frames with one reused single-shot timer: start fixes the origin and arms it, and each
 * timeout runs the callback and arms the next deadline.
 */
#include "Platform/Display/TimerFrameSource.h"

#include <algorithm>

void TimerFrameSource::start(double interval, std::function<void()> frame) {
    m_frame = std::move(frame);
    // At least one clock tick, because arm divides by the interval.
    m_interval =
        std::max(Clock::duration(1),
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval)));
    m_origin = Clock::now();
    m_frameIndex = 0;
    m_running = true;
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { fire(); });
    }
    arm();
}

void TimerFrameSource::stop() {
    // Stopped, not destroyed: stop() may run inside the timer's own timeout.
    m_running = false;
    if (m_timer)
        m_timer->stop();
}

void TimerFrameSource::arm() {
    const auto now = Clock::now();
    const long long due = (now - m_origin) / m_interval + 1;
    // The index must advance even if the timer is early. A 16.4 ms interval waits 16 ms; if the
    // timer fires then, due is 1 again and the max moves on to 2.
    m_frameIndex = std::max(m_frameIndex + 1, due);
    const auto wait = m_origin + m_frameIndex * m_interval - now;
    m_timer->start(std::chrono::round<std::chrono::milliseconds>(wait));
}

void TimerFrameSource::fire() {
    // The frame may stop this source (its last ticker stopped) or restart it.
    const auto frame = m_frame;
    frame();
    // An active timer means the callback restarted the source; arming again would skip a frame.
    if (m_running && !m_timer->isActive())
        arm();
}
