/*
 * Hands out the installed clock, or a lazily built real one when none is installed.
 */
#include "Host/MainClock.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace {

// The steady clock, with Qt's precise timers on the main thread's event loop.
class RealClock final : public MainClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void schedule(Duration delay, const QObject* context, std::function<void()> block) override {
        // Rounded up so that a block never runs early: 1.2 ms becomes 2 ms, where truncation would
        // give 1 ms. Negative delays become zero.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
        QTimer::singleShot(ms, Qt::PreciseTimer, context ? context : QCoreApplication::instance(),
                           std::move(block));
    }
};

RealClock& realClock() {
    static RealClock clock;
    return clock;
}

MainClock* g_installed = nullptr;

} // namespace

MainClock& MainClock::current() {
    return g_installed ? *g_installed : realClock();
}

MainClock* MainClock::install(MainClock* clock) {
    // The clock is not owned here; its installer must keep it alive until it is replaced.
    return std::exchange(g_installed, clock);
}
