/*
 * Keeps a page offset as a base plus a rendered offset and moves the rendered part from a frame
 * ticker. A gesture or a settle writes the target; tick() copies it during a gesture and eases
 * towards it otherwise, then stops the ticker on arrival and runs the settle completion. Starting
 * a gesture runs a waiting completion early, while cancelling one drops it.
 */
#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"

#include "Host/FrameClock.h"
#include "Platform/Display/FrameEasing.h"

#include <cmath>

namespace {

constexpr double snapDistance = 0.1;
constexpr double syncTolerance = 0.5;

bool isFinite(double value) {
    return std::isfinite(value);
}

} // namespace

ScrollInteractionState::ScrollInteractionState(QObject* parent)
    : QObject(parent) {
    m_ticker.onTick = [this](double timestamp) { tick(timestamp); };
}

void ScrollInteractionState::beginInteractiveGesture() {
    // Comes first because the completion may change the offsets; the target is then taken from
    // what it left behind.
    flushPendingSettle();
    m_isInteractive = true;
    m_targetOffset = m_renderedOffset;
    startTicker();
}

void ScrollInteractionState::updateInteractiveOffset(double offset) {
    if (isFinite(offset))
        m_targetOffset = offset;
}

void ScrollInteractionState::finishInteractiveGesture() {
    m_isInteractive = false;
}

void ScrollInteractionState::cancelInteractiveGesture() {
    m_isInteractive = false;
    m_settleCompletion = nullptr;
    m_targetOffset = m_renderedOffset;
    stopTicker();
}

void ScrollInteractionState::settle(double target, std::function<void()> completion) {
    m_targetOffset = isFinite(target) ? target : 0;
    m_settleCompletion = std::move(completion);
    startTicker();
}

void ScrollInteractionState::flushPendingSettle() {
    runSettleCompletion();
}

void ScrollInteractionState::runSettleCompletion() {
    // The member is emptied before the call, so a completion that calls settle() can store a new
    // one, and no completion runs twice.
    std::function<void()> completion = std::exchange(m_settleCompletion, nullptr);
    if (completion)
        completion();
}

void ScrollInteractionState::setPage(int page) {
    const double base = -page * pageWidth;
    // With a width of 400, going from page 0 to 1 gives d = -400. A rendered offset of -150
    // becomes 250 over a base of -400, so the presented offset is still -150 and
    // presentedOffsetChanged is not emitted.
    const double d = base - m_pageBase;
    if (d == 0 || !isFinite(d))
        return;
    m_targetOffset -= d;
    // The base and the rendered offset change together: the presented offset stays where it is.
    m_pageBase = base;
    m_renderedOffset -= d;
    Q_EMIT pageBaseChanged(m_pageBase);
    Q_EMIT renderedOffsetChanged(m_renderedOffset);
}

void ScrollInteractionState::syncPage(int page) {
    const double base = -page * pageWidth;
    if (isFinite(base))
        setPageBase(base);
    if (m_isInteractive || m_settleCompletion)
        return;
    publishImmediately(0);
    stopTicker();
}

void ScrollInteractionState::syncPageIfNeeded(int page) {
    // The base is the negative page position, so the sum is 0 when the two agree.
    if (std::abs(page * pageWidth + m_pageBase) > syncTolerance)
        syncPage(page);
}

void ScrollInteractionState::publishImmediately(double offset) {
    if (!isFinite(offset))
        return;
    m_targetOffset = offset;
    setRenderedOffset(offset);
}

void ScrollInteractionState::setRenderedOffset(double offset) {
    if (offset == m_renderedOffset)
        return;
    m_renderedOffset = offset;
    Q_EMIT renderedOffsetChanged(offset);
    Q_EMIT presentedOffsetChanged(presentedOffset());
}

void ScrollInteractionState::setPageBase(double base) {
    if (base == m_pageBase)
        return;
    m_pageBase = base;
    Q_EMIT pageBaseChanged(base);
    Q_EMIT presentedOffsetChanged(presentedOffset());
}

void ScrollInteractionState::startTicker() {
    if (m_ticker.isRunning())
        return;
    // Starting from the current time keeps the idle period before the start out of the first
    // step's dt.
    m_lastTickAt = FrameClock::currentTime();
    m_ticker.start();
}

void ScrollInteractionState::stopTicker() {
    m_ticker.stop();
}

void ScrollInteractionState::tick(double timestamp) {
    const double previous = m_lastTickAt;
    m_lastTickAt = timestamp;
    if (m_isInteractive) {
        setRenderedOffset(m_targetOffset);
        return;
    }
    double dt = timestamp - previous;
    // The negated test also catches NaN, which `dt < 0` would let through.
    if (!(dt >= 0))
        dt = 0;
    const double step = (m_targetOffset - m_renderedOffset) * FrameEasing::factor(dt);
    double next = m_renderedOffset + step;
    // Easing only closes part of the gap each frame; the snap makes the two values exactly equal,
    // which the comparison below relies on to finish.
    if (std::abs(m_targetOffset - next) < snapDistance)
        next = m_targetOffset;
    setRenderedOffset(next);
    if (m_renderedOffset != m_targetOffset)
        return;
    // The ticker stops before the completion runs, so a settle() made inside the completion can
    // start it again.
    stopTicker();
    runSettleCompletion();
}
