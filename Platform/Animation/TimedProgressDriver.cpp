#include "Platform/Animation/TimedProgressDriver.h"

#include "Host/Dispatch.h"
#include "Host/FrameClock.h"
#include "Platform/Animation/ProgressTickTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

TimedProgressDriver::TimedProgressDriver(double initial, std::unique_ptr<ProgressTickSource> ticks)
    : m_value(initial)
    , m_ticks(ticks ? std::move(ticks) : std::make_unique<ProgressTickTimer>(tickQueue(), tickInterval))
    , m_self(std::make_shared<TimedProgressDriver*>(this)) {}

TimedProgressDriver::~TimedProgressDriver() {
    m_ticks->stop();
}

DispatchQueue& TimedProgressDriver::tickQueue() {
    static DispatchQueue queue(QStringLiteral("com.korvel.app.timed-progress"));
    return queue;
}

double TimedProgressDriver::smoothCurve(double t) {
    return t * t * (3 - 2 * t);
}

TimedProgressDriver::Step TimedProgressDriver::Snapshot::stepAt(double now) const {
    const double t = std::min(1.0, std::max(0.0, now - startedAt) / duration);
    if (t >= 1)
        return {targetValue, true};
    return {startValue + (targetValue - startValue) * smoothCurve(std::max(0.0, t)), false};
}

void TimedProgressDriver::assign(double value) {
    if (std::isnan(value))
        return;
    m_value = value;
    if (onUpdate)
        onUpdate(m_value);
    if (!m_animating)
        return;
    // The running animation continues from the same start time, under a new generation, so steps
    // computed before the assignment are not delivered after it.
    m_snapshot.generation = ++m_generation;
    startTicks();
}

void TimedProgressDriver::animate(double target, double duration, std::function<void()> completion) {
    m_ticks->stop();
    m_animating = false;
    ++m_generation;
    m_completion = nullptr;
    if (!std::isfinite(target)) {
        if (completion)
            completion();
        return;
    }
    if (std::abs(target - m_value) < 0.0001) {
        m_value = target;
        if (onUpdate)
            onUpdate(m_value);
        if (completion)
            completion();
        return;
    }
    const double length = std::isfinite(duration) ? std::max(duration, 0.01) : 0.01;
    m_snapshot = {m_value, target, length, FrameClock::currentTime(), m_generation};
    m_completion = std::move(completion);
    m_animating = true;
    startTicks();
}

void TimedProgressDriver::cancel() {
    m_ticks->stop();
    m_animating = false;
    ++m_generation;
    m_completion = nullptr;
}

void TimedProgressDriver::startTicks() {
    // The tick owns its copy of the snapshot: nothing it reads is ever written again. The value is
    // computed on the main thread when the step arrives, from the main clock the animation started on,
    // so a step shows the value for the moment it is shown (and follows a test's manual clock).
    m_ticks->start([snapshot = m_snapshot, weak = std::weak_ptr(m_self)] {
        DispatchQueue::main().async([weak, snapshot] {
            if (const auto self = weak.lock())
                (*self)->deliver(snapshot.generation, snapshot.stepAt(FrameClock::currentTime()));
        });
    });
}

void TimedProgressDriver::deliver(std::uint64_t generation, const Step& step) {
    if (generation != m_generation)
        return;
    m_value = step.value;
    if (onUpdate)
        onUpdate(m_value);
    // onUpdate may have started, assigned or cancelled.
    if (!step.done || generation != m_generation)
        return;
    m_ticks->stop();
    m_animating = false;
    ++m_generation;
    if (auto completion = std::exchange(m_completion, nullptr))
        completion();
}
