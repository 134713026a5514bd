/*
 * Keeps delayed blocks in a map sorted by due time and runs them in the caller's stack as the
 * clock is moved past them.
 */
#include "ManualClock.h"

ManualClock::ManualClock()
    : m_previous(MainClock::install(this)) {}

ManualClock::~ManualClock() {
    MainClock::install(m_previous);
}

void ManualClock::schedule(Duration delay, const QObject* context, std::function<void()> block) {
    const TimePoint due = m_now + std::max(delay, Duration::zero());
    m_pending.emplace(std::pair(due, m_sequence++), Pending{context != nullptr, context, std::move(block)});
}

void ManualClock::advance(Duration by) {
    const TimePoint until = m_now + std::max(by, Duration::zero());
    while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
        // Taken out before it runs, so the block may schedule others and the loop then looks at
        // the new front.
        auto node = m_pending.extract(m_pending.begin());
        m_now = node.key().first;
        const Pending& pending = node.mapped();
        // A block given a context is skipped once that object is destroyed; one given none always
        // runs.
        if (!pending.owned || pending.context)
            pending.block();
    }
    m_now = until;
}
