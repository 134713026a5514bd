#pragma once

#include <QtCore/qnamespace.h>

#include <limits>
#include <optional>

// Decides which axis a scroll gesture belongs to and keeps that axis for the rest of the gesture.
// A pause of more than 0.25 s, or a new gesture, decides again.
class LauncherScrollAxisLatch {
public:
    enum class Axis { horizontal, vertical };
    enum class Phase { began, changed, ended, cancelled, other };

    static Phase phase(Qt::ScrollPhase scrollPhase);

    std::optional<Axis> resolve(double deltaX, double deltaY, Phase phase, double timestamp);
    void reset() { *this = LauncherScrollAxisLatch(); }

    std::optional<Axis> lockedAxis;
    double lastEventAt = std::numeric_limits<double>::lowest();
};
