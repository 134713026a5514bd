#pragma once

#include "Platform/Animation/MotionCurve.h"

#include <optional>

// Marks the model writes made while it is alive as animated with one motion. A view that lays out
// again because of such a write reads `current()` in its change handler (the write notifies
// synchronously, inside the scope) and animates the change with that motion; outside every scope
// `current()` is none and views move at once. Scopes nest; the innermost one counts. Main thread only.
class AnimationTransaction {
public:
    explicit AnimationTransaction(const MotionCurve& motion);
    ~AnimationTransaction();

    AnimationTransaction(const AnimationTransaction&) = delete;
    AnimationTransaction& operator=(const AnimationTransaction&) = delete;

    static std::optional<MotionCurve> current();

private:
    MotionCurve m_motion;
    const AnimationTransaction* m_outer;
};
