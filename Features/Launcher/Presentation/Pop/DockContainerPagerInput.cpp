/*
 * Turns notifications and mouse events into calls on the pager: moving the strip, scrolling rows,
 * settling on a page, opening an entry or picking it up. Horizontal swipes collect travel while
 * they last, then one target page is chosen and handed to land(). A press carries state to its
 * release: on an entry that can be dragged it may become an icon drag, elsewhere its first clear
 * movement fixes it to pages or rows, and without either it is a click.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPagerInput.h"

#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/MainClock.h"
#include "Host/NotificationCenter.h"

#include <QLineF>
#include <QMouseEvent>

#include <cmath>

namespace {

// A press moves this far before it is a drag, and the drag's axis is decided past it.
constexpr double pointerSlop = 2;
// How far past the release a pointer drag is taken to coast, in seconds at its release speed.
constexpr double pointerCoast = 0.2;

} // namespace

DockContainerPagerInput::DockContainerPagerInput(DockContainerPager& pager)
    : m_pager(pager) {
    // The pager holds this object as a member and is still under construction here, so the
    // constructor only registers observers and reads none of the pager's state.
    observeNotifications();
}

DockContainerPagerInput::~DockContainerPagerInput() {
    // The handlers and the settle item capture this, so both must be withdrawn before the object
    // goes.
    for (const quint64 token : m_observations)
        NotificationCenter::defaultCenter().removeObserver(token);
    cancelSettle();
}

double DockContainerPagerInput::now() {
    return std::chrono::duration<double>(MainClock::current().now().time_since_epoch()).count();
}

// ---- Notifications from the window

void DockContainerPagerInput::observeNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_observations << center.addObserver(
        DockContainerNotifications::step, &m_pager, [this](const Notification& n) {
            if (const QVariant direction = n.userInfo.value(QStringLiteral("direction")); direction.isValid())
                animateStep(direction.toInt());
        });
    m_observations << center.addObserver(
        DockContainerNotifications::scroll, &m_pager, [this](const Notification& n) {
            if (const QVariant delta = n.userInfo.value(QStringLiteral("delta")); delta.isValid())
                scrollByWheel(delta.toDouble());
        });
    m_observations << center.addObserver(
        DockContainerNotifications::horizontalScroll, &m_pager, [this](const Notification& n) {
            const QVariant dx = n.userInfo.value(QStringLiteral("dx"));
            if (!dx.isValid())
                return;
            // A key that is absent or holds something other than a bool takes the fallback, so a
            // notification with only dx counts as a precise swipe event in progress.
            const auto flag = [&n](const char* key, bool fallback) {
                const QVariant value = n.userInfo.value(QLatin1String(key));
                return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
            };
            scrollHorizontally(dx.toDouble(), flag("isPrecise", true), flag("phaseEnded", false),
                               flag("began", false), flag("momentum", false));
        });
}

void DockContainerPagerInput::scrollByWheel(double delta) {
    if (m_pager.isDragging())
        return;
    m_pager.setScrollOffset(m_pager.scrollOffset() - 0.5 * delta);
}

void DockContainerPagerInput::scrollHorizontally(double dx, bool isPrecise, bool phaseEnded, bool began,
                                                 bool momentum) {
    if (m_pager.isDragging())
        return;
    // The reset must precede the momentum test: a new swipe clears the consumed mark, while
    // momentum left over from a swipe that has already landed is dropped and cannot turn a second
    // page.
    if (began)
        resetHorizontalGesture();
    if (momentum && m_horizontalGestureConsumed)
        return;
    if (!isPrecise) {
        if (const int direction = m_accumulator.wheelTurn(dx, now()))
            animateStep(direction);
        return;
    }
    cancelSettle();
    const double t = now();
    if (m_accumulator.travel() == 0)
        m_accumulator.resetSwipe();
    m_accumulator.add(dx, t);
    m_pager.moveStrip(clampedPageOffset(m_accumulator.travel()));
    if (phaseEnded) {
        finishHorizontalScroll(t);
        return;
    }
    // Each precise event cancels the item before it and queues a new one, so an item fires only
    // once the events pause.
    m_horizontalSettle = DispatchWorkItem::make([this] { finishHorizontalScroll(now()); });
    DispatchQueue::main().asyncAfter(settleDelay, &m_pager, m_horizontalSettle);
}

void DockContainerPagerInput::resetHorizontalGesture() {
    cancelSettle();
    m_accumulator.resetSwipe();
    m_horizontalGestureConsumed = false;
}

void DockContainerPagerInput::cancelSettle() {
    if (m_horizontalSettle)
        m_horizontalSettle->cancel();
    m_horizontalSettle.reset();
}

void DockContainerPagerInput::finishHorizontalScroll(double time) {
    cancelSettle();
    if (m_accumulator.travel() == 0 || m_horizontalGestureConsumed)
        return;
    // Marked before landing so that one gesture lands once; the travel is reset only after
    // landingPage() has read it.
    m_horizontalGestureConsumed = true;
    const DockContainerPagerModel& model = m_pager.m_model;
    const int target = m_accumulator.landingPage(model.index(), model.count(), m_pager.pageWidth(), time);
    m_accumulator.resetSwipe();
    land(target);
}

void DockContainerPagerInput::animateStep(int direction) {
    if (m_pager.isDragging())
        return;
    const DockContainerPagerModel& model = m_pager.m_model;
    // The inner max keeps the bounds in order for an empty model, where count - 1 is -1. At either
    // end the target equals the index and the step does nothing.
    const int target = std::clamp(model.index() + direction, 0, std::max(0, model.count() - 1));
    if (target != model.index())
        land(target);
}

// The strip eases to the page; the owner is told of a new one.
void DockContainerPagerInput::land(int page) {
    // Settling also runs when the page is unchanged, which brings a strip that was pulled too
    // little back to its place.
    m_pager.settleOnPage(page);
    if (page != m_pager.m_model.index() && m_pager.m_callbacks.onSelect)
        m_pager.m_callbacks.onSelect(page);
}

// At most a page towards an existing neighbour; the strip does not move past either end.
double DockContainerPagerInput::clampedPageOffset(double x) const {
    const DockContainerPagerModel& model = m_pager.m_model;
    const double width = m_pager.pageWidth();
    // With a width of 400, the first of three pages allows -400 to 0, so x = 50 gives 0; a single
    // page gives 0 for any x.
    const double lower = model.index() + 1 < model.count() ? -width : 0;
    const double upper = model.index() > 0 ? width : 0;
    return std::min(upper, std::max(lower, x));
}

// ---- Pointer

void DockContainerPagerInput::mousePress(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return;
    m_pressAt = event.position();
    m_axis.reset();
    m_dragVelocity.reset();
    m_lastDragX = 0;
    m_pressedEntry.reset();
    // entryAt() looks at the selected page, so an icon is taken only while the strip stands still.
    // Without an entry here the press can still turn pages, scroll or click.
    if (m_pager.m_drag && m_pager.m_preferences.popDragEnabled() && !m_pager.m_strip.isAnimating())
        m_pressedEntry = m_pager.entryAt(event.position());
}

void DockContainerPagerInput::mouseMove(const QMouseEvent& event) {
    if (m_pager.isDragging())
        return;
    if (m_pressAt && m_pressedEntry) {
        // A press on an icon: past the threshold it picks the icon up instead of moving the page.
        if (QLineF(*m_pressAt, event.position()).length() >= dragThreshold)
            startItemDrag();
        return;
    }
    if (!m_pressAt) {
        m_pager.setHovered(m_pager.entryAt(event.position()));
        return;
    }
    const QPointF translation = event.position() - *m_pressAt;
    if (!m_axis) {
        // Up to 2 points on both axes the press stays a click. A move of (3, 3) picks horizontal,
        // as ties go to the pages, and the axis then holds until release.
        if (std::max(std::abs(translation.x()), std::abs(translation.y())) <= pointerSlop)
            return;
        m_axis = std::abs(translation.x()) >= std::abs(translation.y()) ? Axis::horizontal : Axis::vertical;
        m_scrollAtDragStart = m_pager.scrollOffset();
        m_pager.setHovered(std::nullopt);
    }
    if (m_axis == Axis::vertical) {
        m_pager.setScrollOffset(m_scrollAtDragStart - translation.y());
        return;
    }
    m_dragVelocity.record(translation.x() - m_lastDragX, now());
    m_lastDragX = translation.x();
    m_pager.moveStrip(clampedPageOffset(translation.x()));
}

void DockContainerPagerInput::mouseRelease(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return;
    m_pressedEntry.reset();
    LauncherDragController* drag = m_pager.m_drag.get();
    // A release that belongs to an icon drag ends here, so it neither opens the entry under the
    // pointer nor turns the page.
    if (drag && (drag->isDragging() || drag->consumeClickSuppression())) {
        m_pressAt.reset();
        m_axis.reset();
        return;
    }
    if (!m_pressAt)
        return;
    const QPointF translation = event.position() - *m_pressAt;
    const std::optional<Axis> axis = m_axis;
    m_pressAt.reset();
    m_axis.reset();
    if (!axis) {
        if (const std::optional<QString> path = m_pager.entryAt(event.position());
            path && m_pager.m_callbacks.onOpen)
            m_pager.m_callbacks.onOpen(*path);
        return;
    }
    if (axis != Axis::horizontal)
        return;
    const DockContainerPagerModel& model = m_pager.m_model;
    // Released at -100 with a speed of -600 points per second, the drag is predicted to reach -100
    // - 600 * 0.2 = -220.
    const double predicted = translation.x() + m_dragVelocity.velocity(now()) * pointerCoast;
    land(LauncherPageTurnDecider::pointerTargetPage(model.index(), model.count(), translation.x(), predicted,
                                                    m_pager.pageWidth()));
}

void DockContainerPagerInput::startItemDrag() {
    // Taking the press out here leaves the later release without m_pressAt, so it cannot count as
    // a click.
    const std::optional<QString> id = std::exchange(m_pressedEntry, std::nullopt);
    const std::optional<QPointF> pressAt = std::exchange(m_pressAt, std::nullopt);
    m_axis.reset();
    if (id && pressAt)
        m_pager.startItemDrag(*id, *pressAt);
}
