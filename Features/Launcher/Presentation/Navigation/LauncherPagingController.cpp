/*
 * Moves the launcher between pages while keeping the hub's page number and the drawn offset in
 * step. An animated turn flushes the pending settle, takes a new token, raises a flag and goes
 * through commitPageChange(), whose completion lowers the flag again. Jumps and corrections set
 * the page and sync the offset directly, without a settle. The three flags and the offset meet in
 * notifyInteraction(), which folds them into one signal.
 */
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"

#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/Logging/AppLog.h"

#include <algorithm>
#include <cmath>

LauncherPagingController::LauncherPagingController(LauncherViewModel& appStore, QObject* parent)
    : QObject(parent)
    , m_appStore(appStore) {
    // The offset is part of the active state, so its return to 0 can be what ends an interaction
    // even though no flag changes.
    connect(&m_scrollState, &ScrollInteractionState::renderedOffsetChanged, this,
            &LauncherPagingController::notifyInteraction);
}

void LauncherPagingController::setScrollModeLibrary(ScrollModeLibraryPagerModel* pager) {
    // Held in a QPointer, which turns null when the pager is destroyed.
    m_scrollModeLibrary = pager;
}

ScrollModeLibraryPagerModel* LauncherPagingController::scrollModeLibrary() const {
    return m_scrollModeLibrary;
}

int LauncherPagingController::itemsPerPage() const {
    return m_appStore.preferences().itemsPerPage();
}

int LauncherPagingController::gridPageCount() const {
    // The lower bound of 1 prevents a division by zero. The sum below rounds up, so 50 items at 20
    // per page give 69 / 20 = 3 pages, and an empty list still has one.
    const qsizetype perPage = std::max(1, itemsPerPage());
    const qsizetype count = m_appStore.state().filteredItems().size();
    return std::max(1, int((count + perPage - 1) / perPage));
}

WorkspaceDeck LauncherPagingController::deck() const {
    return LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size());
}

int LauncherPagingController::pageCount() const {
    return deck().pageCount();
}

int LauncherPagingController::currentPage() const {
    return m_appStore.state().currentPage();
}

bool LauncherPagingController::isOnLibraryPage() const {
    return deck().isLibraryPage(currentPage());
}

bool LauncherPagingController::isPagingInteractionActive() const {
    return m_isUserSwiping || m_isSwipeSettling || m_scrollState.renderedOffset() != 0 ||
           m_isPageTransitioning;
}

// Reports only real transitions: when one reason ends while another still holds, the combined
// state is unchanged and nothing is emitted.
void LauncherPagingController::notifyInteraction() {
    const bool active = isPagingInteractionActive();
    if (active == m_lastInteractionActive)
        return;
    m_lastInteractionActive = active;
    Q_EMIT pagingInteractionActiveChanged(active);
}

void LauncherPagingController::setIsUserSwiping(bool value) {
    if (value == m_isUserSwiping)
        return;
    // The value is stored before the signal, so slots that ask the controller read the new state.
    // The other two flag setters follow the same order.
    m_isUserSwiping = value;
    Q_EMIT isUserSwipingChanged(value);
    notifyInteraction();
}

void LauncherPagingController::setIsSwipeSettling(bool value) {
    if (value == m_isSwipeSettling)
        return;
    m_isSwipeSettling = value;
    Q_EMIT isSwipeSettlingChanged(value);
    notifyInteraction();
}

void LauncherPagingController::setIsPageTransitioning(bool value) {
    if (value == m_isPageTransitioning)
        return;
    m_isPageTransitioning = value;
    Q_EMIT isPageTransitioningChanged(value);
    notifyInteraction();
}

int LauncherPagingController::clampPage(int page) const {
    // With 3 pages, 7 becomes 2 and -1 becomes 0; a page count of 0 also gives 0.
    return std::max(0, std::min(page, std::max(pageCount() - 1, 0)));
}

void LauncherPagingController::setCurrentPage(int page) {
    m_appStore.state().setCurrentPage(page);
}

void LauncherPagingController::updatePageWidth(double width) {
    // Written as a negation so that NaN is rejected too, since any comparison with NaN is false.
    if (!(width > 0) || !std::isfinite(width))
        return;
    if (width != m_pageWidth) {
        m_pageWidth = width;
        Q_EMIT pageWidthChanged(width);
    }
    // Runs even when the width is unchanged, so each valid call also brings the offset's page in
    // line with the hub's.
    m_scrollState.pageWidth = width;
    m_scrollState.syncPageIfNeeded(currentPage());
}

void LauncherPagingController::clampCurrentPage() {
    const WorkspaceDeck deck = this->deck();
    // With only the library in the deck, page 0 is the one valid index and the grid's page count
    // has no say.
    if (deck.composition.kind == WorkspaceComposition::Kind::libraryOnly) {
        if (currentPage() != 0) {
            setCurrentPage(0);
            m_scrollState.syncPage(0);
        }
        return;
    }
    const int n = gridPageCount();
    // Index n, one past the last grid page, is the library page. With 3 grid pages and the library
    // on, 0 to 3 are kept, while page 5 falls back to 2, the last grid page, and not to the
    // library.
    if (m_appStore.preferences().showsAppLibrary() && currentPage() == n)
        return;
    if (currentPage() < n && currentPage() >= 0)
        return;
    const int page = std::clamp(currentPage(), 0, n - 1);
    setCurrentPage(page);
    m_scrollState.syncPage(page);
}

void LauncherPagingController::resetToFirstPage() {
    m_appStore.state().resetCurrentPage();
    m_scrollState.syncPage(0);
}

void LauncherPagingController::syncPageForExternalChange(int page) {
    m_scrollState.syncPageIfNeeded(page);
}

void LauncherPagingController::cancelInteractive() {
    // The flags are lowered here directly instead of waiting for a settle's completion.
    setIsUserSwiping(false);
    setIsSwipeSettling(false);
    setIsPageTransitioning(false);
    m_pointerDragActive = false;
    m_accumulator.resetSwipe();
    m_scrollState.cancelInteractiveGesture();
}

void LauncherPagingController::commitPageChange(int page, const QUuid& settleToken,
                                                std::function<void()> completion) {
    // The target may equal the current page, as after a swipe that was too short. Only the log
    // entry is skipped then; the settle below still runs to bring the offset back to rest.
    const int old = currentPage();
    if (page != old)
        AppLog::info(QStringLiteral("paging.page: %1 -> %2").arg(old).arg(page));
    // The base moves first, so the page's own change handlers find the offset already re-based and
    // the picture does not move at this instant.
    m_scrollState.setPage(page);
    setCurrentPage(page);
    // The offset glides to 0, its rest position on the new base. The completion is dropped if the
    // controller is gone or a newer session has replaced the token, so an old settle cannot lower
    // a flag that now belongs to a later one.
    m_scrollState.settle(0, [self = QPointer(this), settleToken, completion = std::move(completion)] {
        if (self && self->m_activeScrollSettleToken == settleToken && completion)
            completion();
    });
}

void LauncherPagingController::animateToPage(int page, bool animated) {
    // A request past either end is clamped first, so asking for the next page on the last one ends
    // at the check below.
    const int target = clampPage(page);
    if (target == currentPage())
        return;
    // Until a positive width is known there is no distance to glide over, so the page jumps
    // instead.
    if (animated && m_pageWidth > 0) {
        m_scrollState.flushPendingSettle();
        m_activeScrollSettleToken = QUuid::createUuid();
        setIsPageTransitioning(true);
        commitPageChange(target, m_activeScrollSettleToken, [self = QPointer(this)] {
            if (self)
                self->setIsPageTransitioning(false);
        });
        return;
    }
    setCurrentPage(target);
    m_scrollState.syncPage(target);
}

void LauncherPagingController::setPage(int page) {
    animateToPage(page, true);
}

bool LauncherPagingController::performSmoothPageFlipDuringDrag(int page) {
    const int target = clampPage(page);
    if (target == currentPage() || m_pageWidth <= 0)
        return false;
    // Flush first, then the new token, as at the start of a swipe.
    m_scrollState.flushPendingSettle();
    m_activeScrollSettleToken = QUuid::createUuid();
    // The turn counts as a settle and not as a swipe. Dropping the accumulated travel and closing
    // the gesture keeps an interrupted swipe from affecting the page chosen here.
    setIsUserSwiping(false);
    setIsSwipeSettling(true);
    m_accumulator.resetSwipe();
    m_scrollState.finishInteractiveGesture();
    commitPageChange(target, m_activeScrollSettleToken, [self = QPointer(this), target] {
        // A page changed by someone else since keeps the flag until the next gesture clears it.
        if (self && self->currentPage() == target)
            self->setIsSwipeSettling(false);
    });
    return true;
}
