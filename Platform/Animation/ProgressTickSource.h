#pragma once

#include <functional>

// The repeating tick behind a timed progress driver: a background timer in the program, ticks fired
// by hand in tests.
class ProgressTickSource {
public:
    virtual ~ProgressTickSource() = default;

    // Calls `tick` every tick interval until stop(); a new start replaces the running ticks. `tick`
    // may run on another thread.
    virtual void start(std::function<void()> tick) = 0;
    virtual void stop() = 0;
};
