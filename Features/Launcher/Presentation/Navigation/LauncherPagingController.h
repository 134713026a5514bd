#pragma once

#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"
#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"
#include "Features/Launcher/Application/Paging/WorkspaceDeck.h"
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Features/Launcher/Presentation/Navigation/ScrollEvent.h"
#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"
#include "Host/MainClock.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class LauncherViewModel;
class ScrollModeLibraryPagerModel;

// The paging engine of one launcher window. The page lives in the hub's state; the engine writes it
// and keeps the eased offset that the paged grid draws. Every page change commits the page at once,
// re-bases the offset so that nothing jumps, and lets the offset glide to rest; a settle's completion
// acts only while its token is the newest. The input half (scroll events, pointer drags) is in
// LauncherPagingController+Input.cpp. Main thread only.
class LauncherPagingController : public QObject {
    Q_OBJECT

public:
    explicit LauncherPagingController(LauncherViewModel& appStore, QObject* parent = nullptr);

    // The grid's flick, a wheel turn per 0.3 of travel and at most one per 0.15 s.
    static constexpr LauncherPagingAccumulator::Thresholds pagingThresholds{};
    static constexpr double gesturePause = 0.25; // seconds of silence that end a scroll gesture

    bool isUserSwiping() const { return m_isUserSwiping; }
    bool isSwipeSettling() const { return m_isSwipeSettling; }
    bool isPageTransitioning() const { return m_isPageTransitioning; }
    const QUuid& activeScrollSettleToken() const { return m_activeScrollSettleToken; }
    double wheelAccumulatedSinceFlip() const { return m_accumulator.wheelTravel(); }
    int wheelLastDirection() const { return m_accumulator.wheelDirection(); }
    double pageWidth() const { return m_pageWidth; }
    bool pointerDragActive() const { return m_pointerDragActive; }
    const LauncherScrollAxisLatch& scrollAxisLatch() const { return m_scrollAxisLatch; }
    const LauncherScrollVelocityTracker& velocityTracker() const { return m_accumulator.velocity(); }
    ScrollInteractionState& scrollState() { return m_scrollState; }
    const ScrollInteractionState& scrollState() const { return m_scrollState; }
    InteractionArbiter& arbiter() { return m_arbiter; }

    // The pager that takes every scroll event in the scroll navigation mode; none until attached.
    void setScrollModeLibrary(ScrollModeLibraryPagerModel* pager);
    ScrollModeLibraryPagerModel* scrollModeLibrary() const;

    int itemsPerPage() const;
    int gridPageCount() const;
    WorkspaceDeck deck() const;
    int pageCount() const;
    int currentPage() const;
    bool isOnLibraryPage() const;
    bool isPagingSuspended() const { return !m_arbiter.allowsPageTurn(); }
    bool isUserPagingGestureActive() const { return m_isUserSwiping; }
    // A swipe, a settle, an offset away from rest or an animated turn: the paged grid holds its pages.
    bool isPagingInteractionActive() const;

    // Ignored unless positive and finite.
    void updatePageWidth(double width);
    void clampCurrentPage();
    void resetToFirstPage();
    void syncPageForExternalChange(int page);
    // Ends every interaction where it stands, committing nothing.
    void cancelInteractive();
    void animateToPage(int page, bool animated);
    // A turn at the screen edge during an icon drag; false when it starts none.
    bool performSmoothPageFlipDuringDrag(int page);

    // Input (LauncherPagingController+Input.cpp). `pageWidth` is the page step at the event.
    void handleScroll(const ScrollEvent& event, double pageWidth);
    void beginPointerPagingIfNeeded();
    void updatePointerPaging(double translationX);
    void finishPointerPaging(double translationX, double predictedEndTranslationX);

Q_SIGNALS:
    void isUserSwipingChanged(bool value);
    void isSwipeSettlingChanged(bool value);
    void isPageTransitioningChanged(bool value);
    void pagingInteractionActiveChanged(bool active);
    void pageWidthChanged(double width);

private:
    void setIsUserSwiping(bool value);
    void setIsSwipeSettling(bool value);
    void setIsPageTransitioning(bool value);
    void notifyInteraction();
    void setCurrentPage(int page);
    int clampPage(int page) const;
    void setPage(int page);
    void commitPageChange(int page, const QUuid& settleToken, std::function<void()> completion);

    void handleWheel(double d);
    void handleTrackpad(const ScrollEvent& event, double d);
    void beginInteractivePagingSession();
    double rubberBand(double offset) const;
    void finishInteractivePaging(bool applyVelocity, double timestamp);
    void normalizePresentedPageIfNeeded();
    double wallClockSeconds() const;

    LauncherViewModel& m_appStore;
    bool m_isUserSwiping = false;
    bool m_isSwipeSettling = false;
    bool m_isPageTransitioning = false;
    QUuid m_activeScrollSettleToken = QUuid::createUuid();
    ScrollInteractionState m_scrollState;
    double m_pageWidth = 0;
    LauncherPagingAccumulator m_accumulator{pagingThresholds};
    bool m_pointerDragActive = false;
    LauncherScrollAxisLatch m_scrollAxisLatch;
    QPointer<ScrollModeLibraryPagerModel> m_scrollModeLibrary;
    InteractionArbiter m_arbiter;
    bool m_lastInteractionActive = false;
};
