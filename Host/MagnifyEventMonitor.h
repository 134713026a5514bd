#pragma once

#include <functional>

// One report of a trackpad pinch made anywhere on the desktop: its phase and the change of the
// pinch's scale since the previous report (positive as the fingers move apart).
struct MagnifyEvent {
    enum class Phase { began, changed, ended, cancelled };
    Phase phase = Phase::changed;
    double magnification = 0;
};

// A global monitor of pinch events, delivered on the main thread.
class MagnifyEventMonitor {
public:
    virtual ~MagnifyEventMonitor() = default;

    std::function<void(const MagnifyEvent&)> onMagnify = [](const MagnifyEvent&) {};

    // Starts listening; false when the desktop cannot deliver pinch events.
    virtual bool install() = 0;
};
