/*
 * Turns scroll events and pointer drags into page changes. handleScroll() filters an event and
 * picks its axis, then sends precise events to a swipe that moves the offset and the others to an
 * accumulator that turns whole pages. Pointer drags run through begin, update and finish, and
 * share the swipe's session start. Swipes and drags both end by choosing a target page and
 * committing it with the token made at the start, so a settle overtaken by a newer session leaves
 * the flags alone.
 */
#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Navigation/LauncherRubberBand.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/FrameClock.h"

#include <cmath>

namespace {

using Axis = LauncherScrollAxisLatch::Axis;
using Phase = LauncherScrollAxisLatch::Phase;

} // namespace

double LauncherPagingController::wallClockSeconds() const {
    return FrameClock::seconds(MainClock::current().now());
}

void LauncherPagingController::handleScroll(const ScrollEvent& event, double pageWidth) {
    if (m_appStore.state().openFolder())
        return;
    // In scroll mode the event goes to the pager before the suspension and finite-number checks,
    // which therefore guard only the paged mode. Without an attached pager it is dropped.
    const bool scrollMode = m_appStore.preferences().navigationModeValue() == LauncherNavigationMode::scroll;
    if (scrollMode) {
        if (m_scrollModeLibrary)
            m_scrollModeLibrary->handleScroll(event);
        return;
    }
    if (isPagingSuspended())
        return;
    if (!std::isfinite(event.deltaX) || !std::isfinite(event.deltaY) || !std::isfinite(event.timestamp))
        return;

    const std::optional<Axis> axis =
        m_scrollAxisLatch.resolve(event.deltaX, event.deltaY, event.phase, event.timestamp);
    // On the library page only a scroll latched as horizontal may turn pages. The latch is fed
    // before this test, so it also sees the events that are dropped here.
    if (axis != Axis::horizontal && isOnLibraryPage())
        return;
    updatePageWidth(pageWidth);
    // An axis that is still undecided counts as horizontal. Vertical movement enters with its sign
    // flipped.
    const double d = axis == Axis::vertical ? -event.deltaY : event.deltaX;
    if (event.isPrecise)
        handleTrackpad(event, d);
    else
        handleWheel(d);
}

void LauncherPagingController::handleTrackpad(const ScrollEvent& event, double d) {
    // Momentum never moves pages: the decision was made when the fingers lifted.
    if (event.isMomentum)
        return;
    switch (event.phase) {
    case Phase::began:
        // The first delta goes to recordSpeed() and not to add(), and no offset update is sent
        // until the first changed event.
        m_accumulator.resetSwipe();
        m_accumulator.recordSpeed(d, event.timestamp);
        beginInteractivePagingSession();
        break;
    case Phase::changed:
        // Already true after a began event; setting it again covers a changed event that comes
        // without one.
        setIsUserSwiping(true);
        m_accumulator.add(d, event.timestamp);
        m_scrollState.updateInteractiveOffset(rubberBand(m_accumulator.travel()));
        break;
    case Phase::ended:
        finishInteractivePaging(true, event.timestamp);
        break;
    case Phase::cancelled:
        finishInteractivePaging(false, event.timestamp);
        break;
    case Phase::other:
        break;
    }
}

// A result of 0 means no turn yet. The time comes from the main clock, not from the event's
// timestamp.
void LauncherPagingController::handleWheel(double d) {
    if (const int direction = m_accumulator.wheelTurn(d, wallClockSeconds()))
        setPage(currentPage() + direction);
}

void LauncherPagingController::beginInteractivePagingSession() {
    // The flush comes before the new token: a completion running during it still matches and can
    // lower its flag, while one that runs later is ignored.
    m_scrollState.flushPendingSettle();
    m_activeScrollSettleToken = QUuid::createUuid();
    normalizePresentedPageIfNeeded();
    setIsUserSwiping(true);
    setIsSwipeSettling(false);
    m_scrollState.beginInteractiveGesture();
}

// Lets a gesture that interrupts a glide start from the page that fills most of the view. With
// width 800, page 2 and an offset of -500, the limit of -400 is passed and page 3 becomes current;
// at -300 page 2 stays. At either end of the deck the candidate is clamped back to the current
// page and nothing changes.
void LauncherPagingController::normalizePresentedPageIfNeeded() {
    const double r = m_scrollState.renderedOffset();
    const double w = m_pageWidth;
    if (r == 0 || w <= 0)
        return;
    int candidate = currentPage();
    if (r <= -0.5 * w)
        candidate = std::min(currentPage() + 1, pageCount() - 1);
    else if (r >= 0.5 * w)
        candidate = std::max(currentPage() - 1, 0);
    if (candidate == currentPage())
        return;
    // The offset's base moves before the hub's page, the same order as in commitPageChange().
    m_scrollState.setPage(candidate);
    setCurrentPage(candidate);
}

// With a single page both edge flags are true, so any offset becomes 0.
double LauncherPagingController::rubberBand(double offset) const {
    const int page = currentPage();
    return LauncherRubberBand::apply(offset, m_pageWidth, page <= 0, page >= std::max(pageCount() - 1, 0));
}

void LauncherPagingController::finishInteractivePaging(bool applyVelocity, double timestamp) {
    const QUuid token = m_activeScrollSettleToken;
    // A cancelled swipe stays on its page.
    if (!applyVelocity)
        m_accumulator.resetSwipe();
    // The target must be read before the reset below, which clears the swipe it is computed from.
    const int target = m_accumulator.landingPage(currentPage(), pageCount(), m_pageWidth, timestamp);
    m_accumulator.resetSwipe();
    setIsUserSwiping(false);
    setIsSwipeSettling(true);
    m_scrollState.finishInteractiveGesture();
    commitPageChange(target, token, [self = QPointer(this)] {
        if (self)
            self->setIsSwipeSettling(false);
    });
}

void LauncherPagingController::beginPointerPagingIfNeeded() {
    if (m_pointerDragActive || isPagingSuspended() || m_appStore.state().openFolder() ||
        m_appStore.preferences().navigationModeValue() == LauncherNavigationMode::scroll)
        return;
    m_pointerDragActive = true;
    // A drag brings its own translation, so nothing from an earlier swipe may remain in the
    // accumulator.
    m_accumulator.resetSwipe();
    beginInteractivePagingSession();
}

void LauncherPagingController::updatePointerPaging(double translationX) {
    if (!m_pointerDragActive || !std::isfinite(translationX))
        return;
    // The translation is taken as the whole offset and is not added to earlier updates.
    m_scrollState.updateInteractiveOffset(rubberBand(translationX));
}

void LauncherPagingController::finishPointerPaging(double translationX, double predictedEndTranslationX) {
    if (!m_pointerDragActive)
        return;
    m_pointerDragActive = false;
    const QUuid token = m_activeScrollSettleToken;
    // Values that are not finite become 0 instead of causing an early return, because the session
    // must still be closed and its flags lowered.
    const int target = LauncherPageTurnDecider::pointerTargetPage(
        currentPage(), pageCount(), std::isfinite(translationX) ? translationX : 0,
        std::isfinite(predictedEndTranslationX) ? predictedEndTranslationX : 0, m_pageWidth);
    setIsUserSwiping(false);
    setIsSwipeSettling(true);
    m_scrollState.finishInteractiveGesture();
    commitPageChange(target, token, [self = QPointer(this)] {
        if (self)
            self->setIsSwipeSettling(false);
    });
}
