/*
 * Fans one frame source out to the subscribers. The first subscription asks the provider for a
 * screen and starts the source at that screen's rate; each frame then runs tick, which calls the
 * handlers with a common time. The rate is chosen only at a start, so a new provider has no effect
 * until the link has gone idle and starts again.
 */
#include "Platform/Display/SharedFrameLink.h"

#include "Host/Dispatch.h"
#include "Host/FrameClock.h"
#include "Platform/Display/ClockFrameSource.h"

#include <QGuiApplication>
#include <QWindow>

#include <vector>

namespace {

QScreen* focusedOrPrimaryScreen() {
    if (const QWindow* window = QGuiApplication::focusWindow(); window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

SharedFrameLink::SharedFrameLink()
    : m_screenProvider(focusedOrPrimaryScreen)
    , m_source(std::make_unique<ClockFrameSource>()) {}

SharedFrameLink& SharedFrameLink::shared() {
    static SharedFrameLink link;
    return link;
}

QUuid SharedFrameLink::subscribe(Handler handler) {
    const QUuid id = QUuid::createUuid();
    // Inserted before the start, because a frame that finds no entries stops the link.
    m_entries.insert(id, std::move(handler));
    startIfNeeded();
    return id;
}

void SharedFrameLink::unsubscribe(const QUuid& id) {
    m_entries.remove(id);
    stopIfIdle();
}

void SharedFrameLink::setScreenProvider(ScreenProvider provider) {
    // A null provider restores the default, so startIfNeeded can call it without a check.
    m_screenProvider = provider ? std::move(provider) : ScreenProvider(focusedOrPrimaryScreen);
}

void SharedFrameLink::setFrameSource(std::unique_ptr<FrameSource> source) {
    // A source swapped in while running would not be started, and the frames would cease.
    Q_ASSERT(!m_running);
    m_source = source ? std::move(source) : std::make_unique<ClockFrameSource>();
}

double SharedFrameLink::fallbackRate(double primaryRate) {
    // A 144 Hz primary screen gives 144; 59.94 or 0 gives 60.
    return primaryRate >= 61 ? primaryRate : 60;
}

double SharedFrameLink::frameRate(const QScreen* screen) {
    if (screen && screen->refreshRate() > 0)
        return screen->refreshRate();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return fallbackRate(primary ? primary->refreshRate() : 0);
}

void SharedFrameLink::startIfNeeded() {
    if (m_running)
        return;
    m_running = true;
    // Held in a QPointer, which turns null if the screen object is destroyed while the link runs.
    m_boundScreen = m_screenProvider();
    m_source->start(1.0 / frameRate(m_boundScreen), [this] { tick(); });
}

void SharedFrameLink::stopIfIdle() {
    if (!m_running || !m_entries.isEmpty())
        return;
    m_running = false;
    m_boundScreen = nullptr;
    m_source->stop();
}

void SharedFrameLink::tick() {
    // The entries have no lock, so a frame on another thread ends the program.
    if (!DispatchQueue::main().isCurrent())
        qFatal("SharedFrameLink: frame delivered off the main thread");
    // Read once, so animations in the same frame agree on the time.
    const double timestamp = FrameClock::currentTime();
    // Copied first: handlers may start or stop tickers while they are called. One stopped during this
    // frame is still called in it; one started during it is first called in the next.
    std::vector<Handler> handlers;
    handlers.reserve(size_t(m_entries.size()));
    for (const Handler& handler : std::as_const(m_entries))
        handlers.push_back(handler);
    for (const Handler& handler : handlers)
        handler(timestamp);
    stopIfIdle();
}
