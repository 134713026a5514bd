/*
 * Swaps the shared frame link's source for one that records what the link asks of it and lets the
 * test decide when a frame comes. The link passes its callback in through start(), and frame()
 * moves the manual clock before calling it, so the callback sees the new time.
 */
#include "ManualFrameLink.h"

#include "Platform/Display/SharedFrameLink.h"

#include <chrono>
#include <memory>

struct ManualFrameLink::Source final : FrameSource {
    void start(double interval, std::function<void()> frame) override {
        this->interval = interval;
        this->frame = std::move(frame);
        running = true;
        ++starts;
    }
    void stop() override { running = false; }

    std::function<void()> frame;
    double interval = 0;
    bool running = false;
    int starts = 0;
};

ManualFrameLink::ManualFrameLink() {
    auto source = std::make_unique<Source>();
    // The raw pointer is taken before ownership moves to the link; the queries below read through
    // it.
    m_source = source.get();
    SharedFrameLink::shared().setFrameSource(std::move(source));
}

ManualFrameLink::~ManualFrameLink() {
    // The clock member outlives this body, so the source is replaced while the manual clock is
    // still installed.
    SharedFrameLink::shared().setFrameSource(nullptr);
}

bool ManualFrameLink::isSourceRunning() const {
    return m_source->running;
}

double ManualFrameLink::interval() const {
    return m_source->interval;
}

int ManualFrameLink::startCount() const {
    return m_source->starts;
}

void ManualFrameLink::advance(double seconds) {
    m_clock.advance(std::chrono::round<MainClock::Duration>(std::chrono::duration<double>(seconds)));
}

void ManualFrameLink::frame(double dt) {
    advance(dt);
    // Checked after the advance, because delayed work run by the clock may have started or stopped
    // the source.
    if (m_source->running)
        m_source->frame();
}

void ManualFrameLink::frames(int count, double dt) {
    for (int i = 0; i < count; ++i)
        frame(dt);
}
