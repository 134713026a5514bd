/*
 * Moves between page 0 and page 1 on horizontal scroll events and pointer drags. Both push a
 * clamped offset into m_scrollState while they run and finish in commit, which asks the page turn
 * decider for a target and settles the offset to 0. A scroll commits when its phase ends or its
 * settle task fires, a drag when the pointer is released. m_consumed then blocks another commit
 * until resetGesture, and the arbiter can refuse either input.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"

#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Host/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using Axis = LauncherScrollAxisLatch::Axis;
using Phase = LauncherScrollAxisLatch::Phase;

} // namespace

ScrollModeLibraryPagerModel::ScrollModeLibraryPagerModel(QObject* parent)
    : QObject(parent)
    , m_ownArbiter(new InteractionArbiter(this)) {
    setArbiter(m_ownArbiter);
}

InteractionArbiter& ScrollModeLibraryPagerModel::arbiter() const {
    return m_arbiter ? *m_arbiter : *m_ownArbiter;
}

void ScrollModeLibraryPagerModel::setArbiter(InteractionArbiter* arbiter) {
    if (!arbiter)
        arbiter = m_ownArbiter;
    if (arbiter == m_arbiter)
        return;
    // The old connection goes first, so only the current arbiter's owner changes reach
    // blockedChanged.
    disconnect(m_arbiterConnection);
    m_arbiter = arbiter;
    m_arbiterConnection = connect(arbiter, &InteractionArbiter::ownerChanged, this,
                                  [this] { Q_EMIT blockedChanged(isBlocked()); });
}

bool ScrollModeLibraryPagerModel::isBlocked() const {
    return !arbiter().allowsPageTurn();
}

void ScrollModeLibraryPagerModel::setEnabled(bool enabled) {
    if (enabled != m_isEnabled) {
        m_isEnabled = enabled;
        Q_EMIT isEnabledChanged(enabled);
    }
    // The flag is announced before the page goes back, so a listener of isEnabledChanged can still
    // read page 1.
    if (!enabled && m_page != 0) {
        setPage(0);
        m_scrollState.syncPage(0);
    }
}

void ScrollModeLibraryPagerModel::setPageWidth(double width) {
    // NaN is unequal even to itself, so the equality test alone would let it through.
    if (!std::isfinite(width) || width == m_pageWidth)
        return;
    m_pageWidth = width;
    m_scrollState.pageWidth = width;
    m_scrollState.syncPage(m_page);
    Q_EMIT pageWidthChanged(width);
}

// Stores and announces the page only; the caller must bring m_scrollState to the same page.
void ScrollModeLibraryPagerModel::setPage(int page) {
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(page);
}

double ScrollModeLibraryPagerModel::wallClockSeconds() const {
    return FrameClock::seconds(MainClock::current().now());
}

void ScrollModeLibraryPagerModel::refreshBlockState() {
    if (m_arbiter)
        m_arbiter->heal();
}

// Also drops a pending commit, so an old scroll cannot turn the page during a new gesture.
void ScrollModeLibraryPagerModel::resetGesture() {
    if (m_settleTask) {
        m_settleTask->cancel();
        m_settleTask.reset();
    }
    m_accumulator.resetSwipe();
    m_consumed = false;
    m_scrollActive = false;
    m_axisLatch.reset();
}

// Positive x leads to the previous page, negative to the next. On page 0 of 2 with width 800, 50
// gives 0 and -900 gives -800.
double ScrollModeLibraryPagerModel::clampedOffset(double x) const {
    if (!std::isfinite(x))
        return 0;
    if (x > 0 && m_page <= 0)
        return 0;
    if (x < 0 && m_page >= pageCount() - 1)
        return 0;
    const double w = std::max(m_pageWidth, 1.0);
    return std::clamp(x, -w, w);
}

void ScrollModeLibraryPagerModel::commit(double translation) {
    if (m_consumed)
        return;
    // No travel settles without setting m_consumed, so later travel in the same gesture can still
    // commit.
    if (translation == 0 || !std::isfinite(translation)) {
        m_scrollState.finishInteractiveGesture();
        m_scrollState.settle(0);
        return;
    }
    const int target = LauncherPageTurnDecider::targetPage(m_page, pageCount(), translation, 0, m_pageWidth,
                                                           1, pagingThresholds.flick);
    // Set even if the target is the current page: the gesture has had its one decision.
    m_consumed = true;
    m_accumulator.resetSwipe();
    m_scrollState.finishInteractiveGesture();
    applyPage(target);
}

void ScrollModeLibraryPagerModel::applyPage(int page) {
    const int clamped = std::clamp(page, 0, pageCount() - 1);
    if (clamped != m_page) {
        m_scrollState.setPage(clamped);
        setPage(clamped);
    }
    // Runs without a page change too, which is how a short drag slides back.
    m_scrollState.settle(0);
}

bool ScrollModeLibraryPagerModel::handleScroll(const ScrollEvent& event) {
    refreshBlockState();
    if (pageCount() <= 1 || isBlocked())
        return false;
    if (!std::isfinite(event.deltaX) || !std::isfinite(event.deltaY))
        return false;
    const double now = wallClockSeconds();
    // A new scroll takes over from a running pointer drag; later scroll events give way to one.
    if (event.phase == Phase::began) {
        if (m_dragActive) {
            m_dragActive = false;
            m_scrollState.finishInteractiveGesture();
            m_scrollState.settle(0);
        }
        resetGesture();
    } else {
        if (m_dragActive)
            return false;
        // Events 0.1 s apart stay one gesture; after 0.3 s the next starts afresh. So does a clock
        // that went backwards, where the gap means nothing.
        if (!m_lastEventAt || now - *m_lastEventAt > gesturePause || now < *m_lastEventAt)
            resetGesture();
    }
    // Stored before the axis is known, so vertical events also keep the gesture from timing out.
    m_lastEventAt = now;

    const std::optional<Axis> axis =
        m_axisLatch.resolve(event.deltaX, event.deltaY, event.phase, event.timestamp);
    if (axis != Axis::horizontal)
        return false;
    // Momentum after a page turn is swallowed.
    if (event.isMomentum && m_consumed)
        return true;

    m_accumulator.add(event.deltaX, event.timestamp);
    // The clamp shapes only what is shown; commit gets the raw travel.
    const double offset = clampedOffset(m_accumulator.travel());
    if (!m_scrollActive) {
        m_scrollActive = true;
        m_scrollState.beginInteractiveGesture();
    }
    m_scrollState.updateInteractiveOffset(offset);
    if (m_settleTask)
        m_settleTask->cancel();
    // Any other phase waits for the timer, so fingers held still for 70 ms commit as well.
    if (event.phase != Phase::ended && event.phase != Phase::cancelled) {
        m_settleTask = DispatchWorkItem::make([self = QPointer(this)] {
            if (!self)
                return;
            self->m_scrollActive = false;
            self->commit(self->m_accumulator.travel());
        });
        DispatchQueue::main().asyncAfter(
            std::chrono::duration_cast<DispatchQueue::Duration>(std::chrono::duration<double>(settleDelay)),
            this, m_settleTask);
        return true;
    }
    m_settleTask.reset();
    m_scrollActive = false;
    commit(m_accumulator.travel());
    return true;
}

void ScrollModeLibraryPagerModel::beginPointerDrag() {
    refreshBlockState();
    if (pageCount() <= 1 || isBlocked())
        return;
    // If the checks above refuse the drag, m_dragActive stays false and the update, end and cancel
    // calls do nothing.
    resetGesture();
    m_dragActive = true;
    m_scrollState.beginInteractiveGesture();
}

void ScrollModeLibraryPagerModel::updatePointerDrag(double translationX) {
    if (m_dragActive)
        m_scrollState.updateInteractiveOffset(clampedOffset(translationX));
}

void ScrollModeLibraryPagerModel::endPointerDrag(double translationX) {
    if (!m_dragActive)
        return;
    // Cleared before commit, so a cancelPointerDrag reached from its pageChanged signal does
    // nothing.
    m_dragActive = false;
    m_scrollState.finishInteractiveGesture();
    commit(translationX);
}

// Unlike endPointerDrag this skips commit, so the page stays whatever the travel was.
void ScrollModeLibraryPagerModel::cancelPointerDrag() {
    if (!m_dragActive)
        return;
    m_dragActive = false;
    m_scrollState.finishInteractiveGesture();
    m_scrollState.settle(0);
}

bool ScrollModeLibraryPagerModel::autoScroll(QPointF windowPoint) {
    if (m_page != 0)
        return false;
    return m_scroller.autoScroll(windowPoint, autoScrollStep);
}
