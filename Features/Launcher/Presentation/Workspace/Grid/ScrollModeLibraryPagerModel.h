#pragma once

#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"
#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"
#include "Features/Launcher/Presentation/Navigation/ScrollEvent.h"
#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"
#include "Features/Launcher/Presentation/Navigation/ScrollViewScroller.h"
#include "Host/Dispatch.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class InteractionArbiter;

// The two-page horizontal pager of the scroll navigation mode: page 0 is the vertically scrolling
// grid, page 1 the library (when it is shown). Horizontal scrolling and pointer drags move the pages
// under the fingers; at the end the pager turns one page once the travel reaches the commit distance,
// else settles back. A scroll without phases (a wheel) commits 70 ms after its last event. Main
// thread only.
class ScrollModeLibraryPagerModel : public QObject {
    Q_OBJECT

public:
    explicit ScrollModeLibraryPagerModel(QObject* parent = nullptr);

    static constexpr double settleDelay = 0.07;  // seconds without scroll events that commit
    static constexpr double gesturePause = 0.25; // seconds without scroll events that start afresh
    static constexpr double autoScrollStep = 14; // points per auto-scroll step of the grid
    // No flicks: the travel alone decides.
    static constexpr LauncherPagingAccumulator::Thresholds pagingThresholds{
        {LauncherPageTurnDecider::Flick::never, 0}};

    ScrollInteractionState& scrollState() { return m_scrollState; }
    const ScrollInteractionState& scrollState() const { return m_scrollState; }
    ScrollViewScroller& scroller() { return m_scroller; }

    int page() const { return m_page; }
    bool isEnabled() const { return m_isEnabled; }
    // The page is forced back to the grid when the library goes.
    void setEnabled(bool enabled);
    double pageWidth() const { return m_pageWidth; }
    // A new width re-bases the current page without animation.
    void setPageWidth(double width);
    // The owner's shared arbiter replaces the pager's own.
    void setArbiter(InteractionArbiter* arbiter);
    InteractionArbiter& arbiter() const;

    int pageCount() const { return m_isEnabled ? 2 : 1; }
    bool isBlocked() const;
    double presentedOffset() const { return m_scrollState.presentedOffset(); }
    bool isConsumed() const { return m_consumed; }
    bool isDragActive() const { return m_dragActive; }

    // True when the pager took the event; a vertical or undecided one is left to the grid.
    bool handleScroll(const ScrollEvent& event);
    void beginPointerDrag();
    void updatePointerDrag(double translationX);
    void endPointerDrag(double translationX);
    void cancelPointerDrag();
    // Scrolls the grid while an icon is dragged near its edge; only on the grid page.
    bool autoScroll(QPointF windowPoint);

Q_SIGNALS:
    void pageChanged(int page);
    void isEnabledChanged(bool enabled);
    void pageWidthChanged(double width);
    void blockedChanged(bool blocked);

private:
    void refreshBlockState();
    void resetGesture();
    double clampedOffset(double x) const;
    void commit(double translation);
    void applyPage(int page);
    void setPage(int page);
    double wallClockSeconds() const;

    ScrollInteractionState m_scrollState;
    int m_page = 0;
    bool m_isEnabled = true;
    double m_pageWidth = 0;
    InteractionArbiter* m_ownArbiter;
    QPointer<InteractionArbiter> m_arbiter;
    QMetaObject::Connection m_arbiterConnection;
    ScrollViewScroller m_scroller;
    LauncherScrollAxisLatch m_axisLatch;
    std::optional<double> m_lastEventAt;
    LauncherPagingAccumulator m_accumulator{pagingThresholds};
    bool m_consumed = false;
    bool m_scrollActive = false;
    DispatchWorkItemRef m_settleTask;
    bool m_dragActive = false;
};
