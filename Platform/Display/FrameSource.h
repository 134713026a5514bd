#pragma once

#include <functional>

// Where the shared frame link's frames come from: the main clock in the program, a source
// fired by hand in tests.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Calls `frame` on the main thread about every `interval` seconds until stop(); a second start
    // replaces the first.
    virtual void start(double interval, std::function<void()> frame) = 0;
    virtual void stop() = 0;
};
