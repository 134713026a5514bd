#pragma once

#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"
#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"
#include "Host/Dispatch.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <chrono>
#include <optional>

class DockContainerPager;
class QMouseEvent;

// What moves the Dock popup's pager: the window's notifications (arrow steps, vertical and
// horizontal scrolling) and the pointer (hover, a click on an icon, a drag on the background that
// turns pages or scrolls rows, a press on an icon that picks it up). A trackpad swipe moves the strip
// under the fingers and lands on a page when it ends or pauses; a mouse wheel turns a page per notch.
// Nothing here moves while an icon is dragged. Main thread.
class DockContainerPagerInput {
public:
    // A flick ends at 500 points per second or faster and is not carried on; a wheel turns a page
    // per 0.3 of travel, at most once per 0.15 s.
    static constexpr LauncherPagingAccumulator::Thresholds pagingThresholds{{500, 0}, 0.3, 0.15};
    // A swipe without an end (a wheel with pixel deltas) lands after this pause.
    static constexpr auto settleDelay = std::chrono::milliseconds(70);
    static constexpr double dragThreshold = 4;

    explicit DockContainerPagerInput(DockContainerPager& pager);
    ~DockContainerPagerInput();
    DockContainerPagerInput(const DockContainerPagerInput&) = delete;
    DockContainerPagerInput& operator=(const DockContainerPagerInput&) = delete;

    void mousePress(const QMouseEvent& event);
    void mouseMove(const QMouseEvent& event);
    void mouseRelease(const QMouseEvent& event);

private:
    enum class Axis { horizontal, vertical };

    void observeNotifications();
    void scrollByWheel(double delta);
    void scrollHorizontally(double dx, bool isPrecise, bool phaseEnded, bool began, bool momentum);
    void resetHorizontalGesture();
    void cancelSettle();
    void finishHorizontalScroll(double time);
    void animateStep(int direction);
    void land(int page);
    double clampedPageOffset(double x) const;
    void startItemDrag();
    static double now();

    DockContainerPager& m_pager;
    QList<quint64> m_observations;

    // Trackpad and horizontal wheel.
    LauncherPagingAccumulator m_accumulator{pagingThresholds};
    bool m_horizontalGestureConsumed = false;
    DispatchWorkItemRef m_horizontalSettle;

    // Pointer.
    std::optional<QPointF> m_pressAt;
    std::optional<Axis> m_axis;
    double m_scrollAtDragStart = 0;
    LauncherScrollVelocityTracker m_dragVelocity;
    double m_lastDragX = 0;
    std::optional<QString> m_pressedEntry;
};
