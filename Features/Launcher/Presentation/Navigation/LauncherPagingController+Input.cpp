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

// Wheel travel below this is kept for the next notch.
constexpr double wheelThreshold = 0.3;

} // namespace

double LauncherPagingController::wallClockSeconds() const {
    return FrameClock::seconds(MainClock::current().now());
}

void LauncherPagingController::handleScroll(const ScrollEvent& event, double pageWidth) {
    if (m_appStore.state().openFolder())
        return;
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
    if (axis != Axis::horizontal && isOnLibraryPage())
        return;
    updatePageWidth(pageWidth);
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
        m_velocityTracker.reset();
        m_velocityTracker.record(d, event.timestamp);
        beginInteractivePagingSession();
        break;
    case Phase::changed:
        setIsUserSwiping(true);
        m_velocityTracker.record(d, event.timestamp);
        m_scrollState.setAccumulatedScrollX(m_scrollState.accumulatedScrollX() + d);
        m_scrollState.updateInteractiveOffset(rubberBand(m_scrollState.accumulatedScrollX()));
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

void LauncherPagingController::handleWheel(double d) {
    if (d == 0)
        return;
    const int direction = d > 0 ? 1 : -1;
    if (direction != m_wheelLastDirection) {
        m_wheelAccumulatedSinceFlip = 0;
        m_wheelLastDirection = direction;
    }
    m_wheelAccumulatedSinceFlip += std::abs(d);
    const double now = wallClockSeconds();
    if (m_wheelAccumulatedSinceFlip < wheelThreshold)
        return;
    // The travel stays through the cooldown, so the first notch after it turns at once.
    if (m_wheelLastFlipAt && now - *m_wheelLastFlipAt < wheelFlipCooldown && now >= *m_wheelLastFlipAt)
        return;
    setPage(currentPage() + direction);
    m_wheelLastFlipAt = now;
    m_wheelAccumulatedSinceFlip = 0;
}

void LauncherPagingController::beginInteractivePagingSession() {
    m_scrollState.flushPendingSettle();
    m_activeScrollSettleToken = QUuid::createUuid();
    normalizePresentedPageIfNeeded();
    setIsUserSwiping(true);
    setIsSwipeSettling(false);
    m_scrollState.beginInteractiveGesture();
}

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
    m_scrollState.setPage(candidate);
    setCurrentPage(candidate);
}

double LauncherPagingController::rubberBand(double offset) const {
    const int page = currentPage();
    return LauncherRubberBand::apply(offset, m_pageWidth, page <= 0, page >= std::max(pageCount() - 1, 0));
}

void LauncherPagingController::finishInteractivePaging(bool applyVelocity, double timestamp) {
    const QUuid token = m_activeScrollSettleToken;
    const double velocity = applyVelocity ? m_velocityTracker.velocity(timestamp) : 0;
    const double translation = applyVelocity ? m_scrollState.accumulatedScrollX() : 0;
    const int target = LauncherPageTurnDecider::targetPage(
        currentPage(), pageCount(), translation, std::isfinite(velocity) ? velocity : 0, m_pageWidth);
    m_velocityTracker.reset();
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
    m_velocityTracker.reset();
    beginInteractivePagingSession();
}

void LauncherPagingController::updatePointerPaging(double translationX) {
    if (!m_pointerDragActive || !std::isfinite(translationX))
        return;
    m_scrollState.setAccumulatedScrollX(translationX);
    m_scrollState.updateInteractiveOffset(rubberBand(translationX));
}

void LauncherPagingController::finishPointerPaging(double translationX, double predictedEndTranslationX) {
    if (!m_pointerDragActive)
        return;
    m_pointerDragActive = false;
    const QUuid token = m_activeScrollSettleToken;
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
