#pragma once

#include "Features/Launcher/Presentation/Drag/LauncherDragGrid.h"
#include "Host/Dispatch.h"
#include "Host/MainClock.h"
#include "Platform/Display/DisplayFrameTicker.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// The drag engine of one grid surface (the main window and its open folder, an open library
// collection, a Dock popup page). A cell starts a drag once the pointer has moved 4 points; from
// then on the controller follows the left button through an application-wide event filter (it only
// observes), samples the pointer once per display frame, reorders the grid live, arms a combine
// after a dwell, hands an app out of the open folder, and at the release drops: combine, final
// reorder, then compact, save and refresh when the drag changed the layout. A cancel puts the layout
// back and saves nothing (unless a folder edit stored the layout during the drag: then the restored
// layout is stored once). Delays run on the main clock (`MainClock::current()`), frames on the
// shared frame link. Points and rectangles are in the drag window's coordinates, origin top left.
// Main thread only.
class LauncherDragController : public QObject {
    Q_OBJECT

public:
    struct Preview {
        QPointF locationInWindow;
        QPointF cursorOffset;
        // Where the preview's centre is drawn.
        QPointF center() const { return locationInWindow - cursorOffset; }

        friend bool operator==(const Preview&, const Preview&) = default;
    };

    struct CombineFly {
        struct Participant {
            LauncherItem item;
            QPointF fromCenter;
        };
        QList<Participant> participants;
        QPointF toCenter;
    };

    struct ReorderDelta {
        QUuid token;
        int firstIndex = 0;
        int lastIndex = 0;

        friend bool operator==(const ReorderDelta&, const ReorderDelta&) = default;
    };

    enum class EdgeZone { none, left, right };

    static constexpr std::chrono::nanoseconds combineDwell{240'000'000};
    static constexpr std::chrono::nanoseconds folderExitDwell{200'000'000};
    static constexpr std::chrono::nanoseconds clickSuppression{300'000'000};
    static constexpr std::chrono::nanoseconds combineFlyDuration{300'000'000};
    static constexpr std::chrono::nanoseconds reorderAnimationTail{500'000'000};
    static constexpr double edgeInset = 20;
    static constexpr std::chrono::nanoseconds edgeDwell{400'000'000};
    static constexpr std::chrono::nanoseconds edgeRepeatDwell{850'000'000};

    LauncherDragController(std::unique_ptr<LauncherDragGrid> grid, QObject* parent = nullptr);
    ~LauncherDragController() override;

    LauncherDragGrid& grid() const { return *m_grid; }

    // The widget that holds the pointer while a drag runs (so a cell destroyed mid-drag does not take
    // the events with it); its window's coordinates are the drag's. Without one, events are read in
    // the coordinates of the window they arrive at.
    void setEventRoot(QWidget* root) { m_eventRoot = root; }
    // Asked to close the open folder when a dragged app leaves it.
    std::function<void()> onRequestCloseFolder;
    // The paging controller's animated turn to a page during a drag (it clamps the page); none on a
    // grid without paging, which then never turns pages at its edges.
    std::function<void(int page)> performPageFlip;

    // Observed state.
    const std::optional<QString>& draggingItemID() const { return m_draggingItemID; }
    const std::optional<LauncherItem>& draggingItem() const { return m_draggingItem; }
    const std::optional<QString>& draggingSourceFolderID() const { return m_draggingSourceFolderID; }
    const std::optional<QString>& armedCombineTargetID() const { return m_armedCombineTargetID; }
    const std::optional<QString>& combineCandidateTargetID() const { return m_combineCandidateTargetID; }
    const std::optional<Preview>& preview() const { return m_preview; }
    const std::optional<CombineFly>& combineFly() const { return m_combineFly; }
    bool isReorderAnimationActive() const { return m_isReorderAnimationActive; }
    bool isExitingFolder() const { return m_isExitingFolder; }
    const std::optional<ReorderDelta>& reorderDelta() const { return m_reorderDelta; }
    EdgeZone edgeZone() const { return m_edgeZone; }

    // Starts a drag at the mouse-down point with the cell's window frame; ignored while one runs.
    void startDrag(const LauncherItem& item, QPointF mouseDownWindowLocation, QRectF cellFrame,
                   const std::optional<QString>& sourceFolderID = std::nullopt);
    void cancelDrag();

    // The cell frame registry: a null or empty frame removes the entry.
    void setFrame(const QRectF& frame, const QString& itemID);
    std::optional<QRectF> frame(const QString& itemID) const;
    // A null rectangle clears the panel frame; any other (an empty one too) is stored.
    void setFolderPanelFrame(const QRectF& frame);
    const std::optional<QRectF>& folderPanelFrame() const { return m_folderPanelFrame; }
    // The grid area the edge bands lie in: its size and, when it does not start at the window's top
    // left, its origin in the window.
    void setContentSize(QSizeF size, QPointF originInWindow = QPointF(0, 0)) {
        m_contentSize = size;
        m_contentOrigin = originInWindow;
    }
    QSizeF contentSize() const { return m_contentSize; }
    QPointF contentOrigin() const { return m_contentOrigin; }

    bool isDragging() const { return m_draggingItemID.has_value(); }
    bool isDraggingItem(const QString& itemID) const { return m_draggingItemID == itemID; }
    bool isDropTarget(const QString& itemID) const { return m_armedCombineTargetID == itemID; }
    bool isCombineCandidate(const QString& itemID) const { return m_combineCandidateTargetID == itemID; }
    // Not while searching or while the settings are shown, never for an empty cell.
    bool canDrag(const LauncherItem& item) const;
    // True within 0.3 s after a drag ended; every click in that time is ignored.
    bool consumeClickSuppression() const;
    // The hover step again at the last pointer location (after content scrolled under it).
    void refreshHover();
    void consumeReorderDelta();

    // The pointer, as the event filter reports it: a move with the left button held, the release.
    void handleMouseDragged(QPointF windowLocation);
    void handleMouseUp(QPointF windowLocation);
    // The per-frame sample: at most one hover step per frame, at the newest location.
    void flushPendingMouse();

    // Hover decisions (LauncherDragController+Hover.cpp).
    std::optional<QString> itemID(QPointF windowPoint) const;
    std::optional<LauncherItem> item(const QString& itemID) const;
    std::optional<AppInfo> folderApp(const QString& itemID, const QString& folderID) const;
    bool canCombine(const QString& draggingItemID, const LauncherItem& target) const;
    bool isInCombineZone(const QString& targetID, QPointF windowLocation, const LauncherItem& target) const;
    bool shouldPlaceAfter(const QString& targetID, QPointF windowLocation,
                          std::optional<bool> previous) const;

Q_SIGNALS:
    void draggingItemIDChanged();
    void draggingSourceFolderIDChanged();
    void armedCombineTargetIDChanged();
    void combineCandidateTargetIDChanged();
    void previewChanged();
    void combineFlyChanged();
    void reorderAnimationActiveChanged();
    void exitingFolderChanged();
    void reorderDeltaChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Snapshot {
        QList<LauncherItem> items;
        QList<FolderInfo> folders;
        QList<AppInfo> apps;
        int layoutStoreCount = 0;
    };

    // Lifecycle (LauncherDragController.cpp).
    void finish();
    void installMonitor();
    void removeMonitor();
    void activateReorderAnimation();
    void endReorderAnimation(std::chrono::nanoseconds after);
    void noteReorder(qsizetype from, qsizetype to);
    // Auto-scroll, then edge paging at the left and right bands of the grid area.
    void updateEdgeHover(QPointF point);
    void setDraggingItemID(const std::optional<QString>& id);
    void setDraggingSourceFolderID(const std::optional<QString>& id);
    void setArmedCombineTargetID(const std::optional<QString>& id);
    void setCombineCandidateTargetID(const std::optional<QString>& id);
    void setPreview(const std::optional<Preview>& preview);
    void setCombineFly(const std::optional<CombineFly>& fly);
    void setReorderAnimationActive(bool active);
    void setExitingFolder(bool exiting);
    void resetHover();
    void clearArmedState();
    void cancelFolderExit();

    // The hover step and live reorder (LauncherDragController+Hover.cpp).
    void updateHover(QPointF point, const QString& draggingItemID);
    void updateFolderHover(QPointF point, const QString& sourceFolderID, const QString& draggingItemID);
    void applyTopLevelReorder(const QString& draggingItemID, const QString& targetID, bool placeAfter);
    void applyFolderReorder(const QString& draggingItemID, const QString& targetID, const QString& folderID,
                            bool placeAfter);

    // Drop, combine and leaving a folder (LauncherDragController+Drop.cpp).
    void armCombine(const QString& targetID, const LauncherItem& target);
    void finishDrag(const QString& draggingItemID);
    void performCombine(const QString& draggingItemID, const LauncherItem& target);
    void startCombineFly(const QString& draggingItemID, const LauncherItem& target, const QString& targetID);
    void removeFromFolder(const AppInfo& app, const QString& folderID);
    void beginFolderExitCountdown();
    void performFolderExitHandoff();

    // Runs `block` after `delay` on the main clock unless cancelled first; dropped with the controller.
    DispatchWorkItemRef schedule(std::chrono::nanoseconds delay, std::function<void()> block);
    static void cancel(DispatchWorkItemRef& task);

    std::unique_ptr<LauncherDragGrid> m_grid;
    QPointer<QWidget> m_eventRoot;
    QPointer<QWidget> m_grabbed;

    std::optional<QString> m_draggingItemID;
    std::optional<LauncherItem> m_draggingItem;
    std::optional<QString> m_draggingSourceFolderID;
    std::optional<QString> m_armedCombineTargetID;
    std::optional<QString> m_combineCandidateTargetID;
    std::optional<Preview> m_preview;
    std::optional<CombineFly> m_combineFly;
    bool m_isReorderAnimationActive = false;
    bool m_isExitingFolder = false;
    std::optional<ReorderDelta> m_reorderDelta;

    QHash<QString, QRectF> m_frames;
    std::optional<QRectF> m_folderPanelFrame;
    std::optional<Snapshot> m_snapshot;
    QHash<QString, QList<AppInfo>> m_snapshotFolderApps;
    DispatchWorkItemRef m_dwellTask;
    DispatchWorkItemRef m_folderExitTask;
    DispatchWorkItemRef m_combineFlyTask;
    DispatchWorkItemRef m_reorderAnimationTask;
    bool m_isMonitoring = false;
    DisplayFrameTicker m_mouseTicker;
    bool m_layoutChangedDuringDrag = false;
    int m_pendingReorderFirst = std::numeric_limits<int>::max();
    int m_pendingReorderLast = std::numeric_limits<int>::min();
    std::optional<QPointF> m_pendingMouseLocation;
    std::optional<QPointF> m_lastMouseLocation;
    QPointF m_cursorOffset;
    MainClock::TimePoint m_suppressClickUntil = MainClock::TimePoint::min();
    std::optional<QString> m_hoverTargetID;
    bool m_hoverInCombineZone = false;
    bool m_hoverPlaceAfter = false;
    QSizeF m_contentSize;
    QPointF m_contentOrigin;
    EdgeZone m_edgeZone = EdgeZone::none;
    std::optional<MainClock::TimePoint> m_edgeNextFlipAt;
};
