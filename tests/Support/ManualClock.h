#pragma once

#include "Host/MainClock.h"

#include <QPointer>

#include <map>
#include <utility>

// A main clock whose time moves only when the test says so. Constructing one installs it as the
// current clock, destroying it puts the previous one back (its pending blocks are dropped). Time
// starts at zero; scheduled blocks run only inside advance(), on the calling (main) thread.
//
//     ManualClock clock;
//     hub.scheduleSomething();          // asyncAfter(100ms, ...) lands on the manual clock
//     clock.advance(99ms);              // nothing due yet
//     clock.advance(1ms);               // runs the block, synchronously, here
class ManualClock final : public MainClock {
public:
    ManualClock();
    ~ManualClock() override;

    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TimePoint now() const override { return m_now; }
    void schedule(Duration delay, const QObject* context, std::function<void()> block) override;

    // Moves time forward by `by`, running every block that falls due by then in due order (ties in
    // the order scheduled), with now() at each block's due time. Blocks scheduled while advancing run
    // too when they fall due within the same span. Work that blocks post for the next turn of the
    // event loop (DispatchQueue::main().async) is not run here.
    void advance(Duration by);

    // Blocks scheduled and not yet run or dropped (blocks of destroyed contexts and cancelled work
    // items still count until their due time passes).
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        bool owned = false;
        QPointer<const QObject> context;
        std::function<void()> block;
    };

    TimePoint m_now{};
    quint64 m_sequence = 0;
    std::map<std::pair<TimePoint, quint64>, Pending> m_pending;
    MainClock* m_previous = nullptr;
};
