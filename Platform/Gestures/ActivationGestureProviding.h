#pragma once

#include "Platform/Gestures/ActivationGestureDirection.h"

#include <functional>

// What a gesture recogniser reports, on the main thread.
struct ActivationGestureCallbacks {
    // A pinch committed in that direction.
    std::function<void()> onPinchIn = [] {};
    std::function<void()> onPinchOut = [] {};
    // The pinch's current extent, in [0, 1].
    std::function<void(ActivationGestureDirection, double progress)> onProgress =
        [](ActivationGestureDirection, double) {};
    // A four-finger tap.
    std::function<void()> onTap = [] {};
    // The tracked pinch is over (the fingers lifted).
    std::function<void()> onGestureEnded = [] {};
};

// A recogniser of the trackpad gestures that bring the launcher up: one event source of its own,
// installed by `start` and removed by `stop` or its destruction. Main thread.
class ActivationGestureProviding {
public:
    virtual ~ActivationGestureProviding() = default;

    // The event source is installed.
    virtual bool isRunning() const = 0;
    // Keeps the callbacks (replacing earlier ones) and installs the event source.
    virtual void start(bool promptForPermission, ActivationGestureCallbacks callbacks) = 0;
    // Removes the event source and forgets the callbacks.
    virtual void stop() = 0;
};
