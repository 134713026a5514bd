#pragma once

#include "Platform/Animation/ProgressTickSource.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class DispatchQueue;

// Animates one number from its current value to a target over a duration along a smoothstep curve.
// It ticks at 90 Hz on its own serial queue, so its pace does not depend on the display; each tick
// hands a step to the main thread, which computes the value from the time since the animation
// started, changes `value` and runs `onUpdate`. Main thread only, except for the
// ticks themselves.
class TimedProgressDriver {
public:
    static constexpr std::chrono::nanoseconds tickInterval{11'111'111};

    // `ticks` replaces the shared 90 Hz tick queue (tests fire ticks by hand).
    explicit TimedProgressDriver(double initial = 0, std::unique_ptr<ProgressTickSource> ticks = {});
    ~TimedProgressDriver();

    TimedProgressDriver(const TimedProgressDriver&) = delete;
    TimedProgressDriver& operator=(const TimedProgressDriver&) = delete;

    // Called on the main thread with every new value.
    std::function<void(double value)> onUpdate;

    double value() const { return m_value; }
    bool isAnimating() const { return m_animating; }

    // Sets the value at once and reports it. A running animation goes on from where it is in time:
    // its next tick overwrites the assigned value.
    void assign(double value);
    // Animates from the current value to `target` over max(duration, 0.01) seconds, replacing a
    // running animation (whose completion is never called). A target less than 0.0001 away is
    // reported and completed at once; a target that is not a number keeps the value and completes.
    void animate(double target, double duration, std::function<void()> completion = {});
    // Stops the animation; its completion is never called and the value stays where it is.
    void cancel();

    // t² × (3 − 2t) on [0, 1].
    static double smoothCurve(double t);
    // The serial queue "com.korvel.app.timed-progress" every driver ticks on.
    static DispatchQueue& tickQueue();

    // What one tick hands over to the main thread.
    struct Step {
        double value;
        bool done;
    };
    // The immutable description of a running animation that each tick reads.
    struct Snapshot {
        double startValue;
        double targetValue;
        double duration;
        double startedAt; // FrameClock seconds
        std::uint64_t generation;

        // The value at time `now`; the last step delivers exactly the target.
        Step stepAt(double now) const;
    };

private:
    void startTicks();
    void deliver(std::uint64_t generation, const Step& step);

    double m_value;
    std::unique_ptr<ProgressTickSource> m_ticks;
    std::function<void()> m_completion;
    // Advanced by animate, assign and cancel: a step posted under an older generation changes nothing.
    std::uint64_t m_generation = 0;
    bool m_animating = false;
    Snapshot m_snapshot{0, 0, 0.24, 0, 0};
    // Posted steps hold this weakly, so a destroyed driver gets no callback.
    std::shared_ptr<TimedProgressDriver*> m_self;
};
