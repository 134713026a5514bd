#include "Host/FrameClock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<const FrameClock*> g_installed{nullptr};

double processTime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

double FrameClock::currentTime() {
    const FrameClock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? clock->now() : processTime();
}

void FrameClock::install(const FrameClock* clock) {
    g_installed.store(clock, std::memory_order_release);
}
