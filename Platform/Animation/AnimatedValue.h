#pragma once

#include "Host/FrameClock.h"
#include "Platform/Animation/MotionCurve.h"
#include "Platform/Display/DisplayFrameTicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

// A presented value that moves to its target along a spring or timing curve, one step per display
// frame of the shared frame link. A new target starts from the value presented at that moment; the
// completion of a replaced animation is dropped, never called. T needs T + T, T − T and T × double
// (double, QPointF, QSizeF). Main thread only.
template <typename T> class AnimatedValue {
public:
    explicit AnimatedValue(T initial = T())
        : m_value(initial)
        , m_from(initial)
        , m_target(initial) {
        m_ticker.onTick = [this](double timestamp) { step(timestamp); };
    }

    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    // Called with every new presented value.
    std::function<void(const T&)> onChange;

    const T& value() const { return m_value; }
    const T& target() const { return m_target; }
    bool isAnimating() const { return m_ticker.isRunning(); }

    // Animates from the presented value to `target`. A target that is not a number keeps the value
    // and completes at once.
    void animate(T target, MotionCurve curve, std::function<void()> completion = {}) {
        ++m_generation;
        if (!isUsable(target)) {
            stopAndComplete(std::move(completion));
            return;
        }
        m_from = m_value;
        m_target = std::move(target);
        m_curve = curve;
        m_startedAt = FrameClock::currentTime();
        m_completion = std::move(completion);
        m_ticker.start();
    }

    // Presents `value` at once; a running animation stops and its completion is dropped.
    void set(T value) {
        ++m_generation;
        m_ticker.stop();
        m_completion = nullptr;
        m_from = m_target = value;
        present(std::move(value));
    }

private:
    static bool isUsable(const T& value) {
        if constexpr (std::is_floating_point_v<T>)
            return std::isfinite(value);
        else
            return true;
    }

    void stopAndComplete(std::function<void()> completion) {
        m_ticker.stop();
        m_completion = nullptr;
        if (completion)
            completion();
    }

    void present(T value) {
        m_value = std::move(value);
        if (onChange)
            onChange(m_value);
    }

    void step(double timestamp) {
        const double elapsed = std::max(0.0, timestamp - m_startedAt);
        if (!m_curve.isComplete(elapsed)) {
            present(m_from + (m_target - m_from) * m_curve.progress(elapsed));
            return;
        }
        const auto generation = m_generation;
        auto completion = std::exchange(m_completion, nullptr);
        m_ticker.stop();
        present(m_target);
        // onChange may have started the next animation, which replaces this one's completion.
        if (generation == m_generation && completion)
            completion();
    }

    DisplayFrameTicker m_ticker;
    T m_value;
    T m_from;
    T m_target;
    MotionCurve m_curve = MotionCurve::timed(BezierCurve::linear(), 0);
    double m_startedAt = 0;
    std::function<void()> m_completion;
    std::uint64_t m_generation = 0;
};
