#pragma once

#include <QString>

// Which way a pinch goes: fingers together opens the launcher, fingers apart closes it.
enum class ActivationGestureDirection { pinchIn, pinchOut };

inline QString rawValue(ActivationGestureDirection direction) {
    return direction == ActivationGestureDirection::pinchIn ? QStringLiteral("pinchIn")
                                                            : QStringLiteral("pinchOut");
}
