/*
 * Keeps the live scopes as a stack linked through m_outer with g_innermost at its top, so scopes
 * must end in reverse order of construction.
 */
#include "Platform/Animation/AnimationTransaction.h"

namespace {

const AnimationTransaction* g_innermost = nullptr;

} // namespace

AnimationTransaction::AnimationTransaction(const MotionCurve& motion)
    : m_motion(motion)
    , m_outer(g_innermost) {
    g_innermost = this;
}

AnimationTransaction::~AnimationTransaction() {
    g_innermost = m_outer;
}

std::optional<MotionCurve> AnimationTransaction::current() {
    if (!g_innermost)
        return std::nullopt;
    return g_innermost->m_motion;
}
