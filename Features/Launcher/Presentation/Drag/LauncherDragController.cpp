/*
 * Takes a drag from its start to its teardown and turns mouse events into hover steps. startDrag
 * records the item, the grab offset and a snapshot of the grid, then installs the event filter and
 * starts the ticker. A mouse move just stores a position; flushPendingMouse, called by the ticker,
 * consumes it and runs the hover and edge steps. A release flushes once more and then drops.
 * cancelDrag writes the snapshot back and calls finish, which clears the drag's state. Whether a
 * drag runs is read from m_draggingItemID, so the order in which that field is set and cleared
 * matters.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragLog.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

LauncherDragController::LauncherDragController(std::unique_ptr<LauncherDragGrid> grid, QObject* parent)
    : QObject(parent)
    , m_grid(std::move(grid)) {
    m_mouseTicker.onTick = [this](double) { flushPendingMouse(); };
}

LauncherDragController::~LauncherDragController() {
    // The mouse grab has to be given back here, otherwise the event root would go on holding the
    // pointer after the controller is gone.
    removeMonitor();
}

void LauncherDragController::startDrag(const LauncherItem& item, QPointF mouseDownWindowLocation,
                                       QRectF cellFrame, const std::optional<QString>& sourceFolderID) {
    // A second start would replace the running drag's snapshot, and a cancel could no longer reach
    // the first layout.
    if (isDragging())
        return;
    const QString id = item.id();
    LauncherDragLog::start(id, sourceFolderID);
    m_draggingItem = item;
    setDraggingSourceFolderID(sourceFolderID);
    // From here on isDragging() is true. The item and its source folder are set first, so a slot
    // on draggingItemIDChanged already reads both.
    setDraggingItemID(id);
    activateReorderAnimation();

    clearArmedState();
    setCombineCandidateTargetID(std::nullopt);
    m_layoutChangedDuringDrag = false;
    // Empties the range left by earlier reorders, so the first delta of this drag covers its own
    // moves alone.
    consumeReorderDelta();
    setExitingFolder(false);
    cancelFolderExit();
    resetHover();
    m_edgeZone = EdgeZone::none;
    m_edgeNextFlipAt.reset();
    m_lastMouseLocation.reset();
    m_pendingMouseLocation.reset();

    std::optional<QRectF> reference;
    if (!cellFrame.isNull() && !cellFrame.isEmpty())
        reference = cellFrame;
    else if (const std::optional<QRectF> registered = frame(id);
             registered && registered->contains(mouseDownWindowLocation))
        reference = registered;
    // The offset keeps the picked-up cell from jumping to the pointer. A cell at (100, 100) sized
    // 80 by 80 has its centre at (140, 140); pressed at (150, 130) it gives (10, -10), and
    // Preview::center() subtracts that again to land on (140, 140). With no usable frame the
    // offset is zero and the preview centres on the pointer.
    m_cursorOffset = reference ? mouseDownWindowLocation - reference->center() : QPointF(0, 0);
    if (reference)
        setFrame(*reference, id);
    setPreview(Preview{mouseDownWindowLocation, m_cursorOffset});

    // Taken before the filter and the ticker start, so no pointer step of this drag has edited the
    // grid yet. The store count tells cancelDrag whether the layout was stored in between.
    m_snapshot = Snapshot{m_grid->items(), m_grid->folders(), m_grid->apps(), m_grid->layoutStoreCount()};
    m_snapshotFolderApps.clear();
    for (const FolderInfo& folder : std::as_const(m_snapshot->folders)) {
        // With a repeated folder id the first entry wins, as it does in
        // LauncherDragGrid::folder().
        if (!m_snapshotFolderApps.contains(folder.id))
            m_snapshotFolderApps.insert(folder.id, folder.apps);
    }
    installMonitor();
    m_mouseTicker.start();
}

void LauncherDragController::cancelDrag() {
    if (!isDragging())
        return;
    LauncherDragLog::cancel(*m_draggingItemID);
    if (m_snapshot) {
        // The items go back first, then the member lists of the folders that still exist, then the
        // whole folder and app lists, which also covers folders that were removed during the drag.
        m_grid->setItems(m_snapshot->items);
        for (const FolderInfo& folder : m_grid->folders()) {
            const auto saved = m_snapshotFolderApps.constFind(folder.id);
            if (saved != m_snapshotFolderApps.cend())
                m_grid->replaceFolderApps(*saved, folder.id);
        }
        m_grid->restoreFoldersAndApps(m_snapshot->folders, m_snapshot->apps);
    }
    m_grid->refreshAfterMutation();
    // A folder edit during the drag stored its own layout: store the restored one in its place.
    if (m_snapshot && m_grid->layoutStoreCount() != m_snapshot->layoutStoreCount)
        m_grid->persistOrder();
    finish();
}

void LauncherDragController::finish() {
    removeMonitor();
    m_mouseTicker.stop();
    // The animation flag outlives the drag by the tail, so the last cell moves can still play out.
    endReorderAnimation(reorderAnimationTail);
    m_pendingMouseLocation.reset();
    cancelFolderExit();
    clearArmedState();
    setCombineCandidateTargetID(std::nullopt);
    consumeReorderDelta();
    m_draggingItem.reset();
    setDraggingSourceFolderID(std::nullopt);
    setExitingFolder(false);
    resetHover();
    m_edgeZone = EdgeZone::none;
    m_edgeNextFlipAt.reset();
    setPreview(std::nullopt);
    // Set before the drag counts as over, so the click that may follow the release already finds
    // the deadline in place.
    m_suppressClickUntil = MainClock::current().now() + clickSuppression;
    m_snapshot.reset();
    m_snapshotFolderApps.clear();
    // Cleared last: until this line startDrag is refused, so a slot on one of the signals above
    // cannot begin a new drag in a half-cleared state. A slot on draggingItemIDChanged sees
    // everything else already reset.
    setDraggingItemID(std::nullopt);
}

void LauncherDragController::installMonitor() {
    if (m_isMonitoring)
        return;
    m_isMonitoring = true;
    QCoreApplication::instance()->installEventFilter(this);
    // Qt can grab the mouse only for a visible widget. Without the grab the drag still follows the
    // events that reach the application's windows.
    if (m_eventRoot && m_eventRoot->isVisible()) {
        m_eventRoot->grabMouse();
        m_grabbed = m_eventRoot;
    }
}

void LauncherDragController::removeMonitor() {
    if (!m_isMonitoring)
        return;
    m_isMonitoring = false;
    // The application object may already be gone when the controller is destroyed during shutdown.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The grabbed widget is tracked on its own because setEventRoot may name another one during
    // the drag. The QPointer turns null if the widget has died, and then there is nothing to
    // release.
    if (m_grabbed)
        m_grabbed->releaseMouse();
    m_grabbed = nullptr;
}

bool LauncherDragController::eventFilter(QObject* watched, QEvent* event) {
    // Each press reaches the filter once at its window and again at every widget it is delivered
    // to: the window's copy is the one read.
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) || !watched->isWindowType())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QWidget* window = m_eventRoot ? m_eventRoot->window() : nullptr;
    // Going through global coordinates puts events from different windows into the one coordinate
    // system of the event root's window.
    const QPointF point =
        window ? QPointF(window->mapFromGlobal(mouse->globalPosition())) : mouse->scenePosition();
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
        handleMouseDragged(point);
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        handleMouseUp(point);
    // False lets the event travel on to its normal receiver.
    return false;
}

void LauncherDragController::handleMouseDragged(QPointF windowLocation) {
    if (!isDragging())
        return;
    // Each move overwrites the one before, so several moves within a frame cost a single hover
    // step at the newest point.
    m_pendingMouseLocation = windowLocation;
    m_lastMouseLocation = windowLocation;
}

void LauncherDragController::handleMouseUp(QPointF windowLocation) {
    if (!isDragging())
        return;
    // The release point is flushed at once instead of waiting for a frame, so the drop acts on the
    // hover state under the release and not on that of an older sample.
    m_pendingMouseLocation = windowLocation;
    flushPendingMouse();
    // The flush may have ended the drag through an observer, hence the second check.
    if (m_draggingItemID)
        finishDrag(*m_draggingItemID);
}

void LauncherDragController::flushPendingMouse() {
    if (!isDragging())
        return;
    if (m_pendingMouseLocation) {
        // The pending point is emptied before the grid is touched, so a nested flush cannot
        // process the same point twice.
        const QPointF point = *std::exchange(m_pendingMouseLocation, std::nullopt);
        m_lastMouseLocation = point;
        setPreview(Preview{point, m_cursorOffset});
        updateHover(point, *m_draggingItemID);
        // The hover step's grid edits reach observers at once; one of them may have cancelled.
        if (isDragging())
            updateEdgeHover(point);
    } else if (m_lastMouseLocation) {
        // A resting pointer sends no events, yet the dwell at an edge must keep counting and
        // auto-scroll must keep running.
        updateEdgeHover(*m_lastMouseLocation);
    }
}

void LauncherDragController::updateEdgeHover(QPointF point) {
    // Runs before the paging checks, so a grid that does not page can still scroll.
    m_grid->dragAutoScroll(point);
    if (m_grid->isSearching() || m_grid->isSettingsPresented() || !m_grid->capabilities().allowsEdgePaging ||
        !performPageFlip || m_contentSize.width() <= 0) {
        // Forgetting the band makes the pointer serve the full first dwell again once paging is
        // possible.
        m_edgeZone = EdgeZone::none;
        m_edgeNextFlipAt.reset();
        return;
    }
    // The bands are measured in the grid area, which the window may inset.
    const double x = point.x() - m_contentOrigin.x();
    // With a width of 1000 and an inset of 20, x below 20 is left, x above 980 is right, and
    // exactly 20 or 980 is neither.
    const EdgeZone band = x < edgeInset                           ? EdgeZone::left
                          : x > m_contentSize.width() - edgeInset ? EdgeZone::right
                                                                  : EdgeZone::none;
    const MainClock::TimePoint now = MainClock::current().now();
    if (band == EdgeZone::none) {
        m_edgeZone = EdgeZone::none;
        m_edgeNextFlipAt.reset();
    } else if (band != m_edgeZone) {
        m_edgeZone = band;
        // Entering a band arms the first turn 400 ms ahead. If the pointer stays, the first sample
        // at or after that time turns the page, and the next turn is due 850 ms after that sample.
        // Leaving or changing the band starts over.
        m_edgeNextFlipAt = now + edgeDwell;
    } else if (m_edgeNextFlipAt && now >= *m_edgeNextFlipAt) {
        // The next time is set before the callback runs, so a nested edge step does not turn a
        // second page.
        m_edgeNextFlipAt = now + edgeRepeatDwell;
        performPageFlip(m_grid->currentPage() + (band == EdgeZone::left ? -1 : 1));
    }
}

void LauncherDragController::refreshHover() {
    if (isDragging() && m_lastMouseLocation)
        updateHover(*m_lastMouseLocation, *m_draggingItemID);
}

bool LauncherDragController::canDrag(const LauncherItem& item) const {
    return !item.isEmpty() && !m_grid->isSearching() && !m_grid->isSettingsPresented();
}

bool LauncherDragController::consumeClickSuppression() const {
    // Compares without clearing the deadline, so asking repeatedly gives the same answer until the
    // time is up.
    return MainClock::current().now() < m_suppressClickUntil;
}

void LauncherDragController::setFrame(const QRectF& frame, const QString& itemID) {
    if (frame.isNull() || frame.isEmpty()) {
        m_frames.remove(itemID);
        return;
    }
    m_frames.insert(itemID, frame);
}

std::optional<QRectF> LauncherDragController::frame(const QString& itemID) const {
    const auto found = m_frames.constFind(itemID);
    if (found == m_frames.cend())
        return std::nullopt;
    return *found;
}

void LauncherDragController::setFolderPanelFrame(const QRectF& frame) {
    if (frame.isNull())
        m_folderPanelFrame.reset();
    else
        m_folderPanelFrame = frame;
}

void LauncherDragController::consumeReorderDelta() {
    // The inverted limits stand for an empty range: the first index passed to noteReorder replaces
    // both.
    m_pendingReorderFirst = std::numeric_limits<int>::max();
    m_pendingReorderLast = std::numeric_limits<int>::min();
    if (!m_reorderDelta)
        return;
    m_reorderDelta.reset();
    Q_EMIT reorderDeltaChanged();
}

void LauncherDragController::noteReorder(qsizetype from, qsizetype to) {
    // The range grows to cover every move since the last consumeReorderDelta. A move from 5 to 2
    // gives 2 to 5; a further move from 2 to 7 widens it to 2 to 7.
    m_pendingReorderFirst = int(std::min<qsizetype>({m_pendingReorderFirst, from, to}));
    m_pendingReorderLast = int(std::max<qsizetype>({m_pendingReorderLast, from, to}));
    // The fresh token makes two deltas with the same range compare as different, so observers can
    // tell a new reorder from the old one.
    m_reorderDelta = ReorderDelta{QUuid::createUuid(), m_pendingReorderFirst, m_pendingReorderLast};
    Q_EMIT reorderDeltaChanged();
}

void LauncherDragController::activateReorderAnimation() {
    // A tail still pending from the previous drag would otherwise switch the animation off in the
    // middle of this one.
    cancel(m_reorderAnimationTask);
    setReorderAnimationActive(true);
}

void LauncherDragController::endReorderAnimation(std::chrono::nanoseconds after) {
    cancel(m_reorderAnimationTask);
    m_reorderAnimationTask = schedule(after, [this] {
        m_reorderAnimationTask.reset();
        setReorderAnimationActive(false);
    });
}

DispatchWorkItemRef LauncherDragController::schedule(std::chrono::nanoseconds delay,
                                                     std::function<void()> block) {
    DispatchWorkItemRef task = DispatchWorkItem::make(std::move(block));
    DispatchQueue::main().asyncAfter(delay, this, task);
    return task;
}

void LauncherDragController::cancel(DispatchWorkItemRef& task) {
    // Accepts an empty reference and leaves the caller's field empty, so cancelling twice is
    // harmless.
    if (task)
        task->cancel();
    task.reset();
}

void LauncherDragController::clearArmedState() {
    // The pending dwell goes first, so it cannot arm a target after the armed one has been
    // cleared.
    cancel(m_dwellTask);
    setArmedCombineTargetID(std::nullopt);
}

void LauncherDragController::cancelFolderExit() {
    cancel(m_folderExitTask);
}

void LauncherDragController::resetHover() {
    m_hoverTargetID.reset();
    m_hoverInCombineZone = false;
    m_hoverPlaceAfter = false;
}

namespace {

template <typename T, typename Signal>
void assign(LauncherDragController* owner, T& field, const T& value, Signal signal) {
    // An unchanged value emits nothing. A changed one is stored before the signal, so directly
    // connected slots read the new value.
    if (field == value)
        return;
    field = value;
    Q_EMIT(owner->*signal)();
}

} // namespace

void LauncherDragController::setDraggingItemID(const std::optional<QString>& id) {
    assign(this, m_draggingItemID, id, &LauncherDragController::draggingItemIDChanged);
}

void LauncherDragController::setDraggingSourceFolderID(const std::optional<QString>& id) {
    assign(this, m_draggingSourceFolderID, id, &LauncherDragController::draggingSourceFolderIDChanged);
}

void LauncherDragController::setArmedCombineTargetID(const std::optional<QString>& id) {
    assign(this, m_armedCombineTargetID, id, &LauncherDragController::armedCombineTargetIDChanged);
}

void LauncherDragController::setCombineCandidateTargetID(const std::optional<QString>& id) {
    assign(this, m_combineCandidateTargetID, id, &LauncherDragController::combineCandidateTargetIDChanged);
}

void LauncherDragController::setPreview(const std::optional<Preview>& preview) {
    assign(this, m_preview, preview, &LauncherDragController::previewChanged);
}

void LauncherDragController::setCombineFly(const std::optional<CombineFly>& fly) {
    // Every write announces: two flights in a row may look alike.
    m_combineFly = fly;
    Q_EMIT combineFlyChanged();
}

void LauncherDragController::setReorderAnimationActive(bool active) {
    assign(this, m_isReorderAnimationActive, active, &LauncherDragController::reorderAnimationActiveChanged);
}

void LauncherDragController::setExitingFolder(bool exiting) {
    assign(this, m_isExitingFolder, exiting, &LauncherDragController::exitingFolderChanged);
}
