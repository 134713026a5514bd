#pragma once

#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"
#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"
#include "Host/Dispatch.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DockContainerDragGrid;
struct DockContainerEntry;
class DockContainerPagerModel;
class LauncherDragController;
class LauncherDragPreviewView;
class LauncherPreferences;
struct Notification;

// The Dock popup's content: a glass plate with the selected collection's name on top and a strip of
// pages, one per collection, of which one is visible. Pages turn with a trackpad swipe, a horizontal
// wheel, the arrow keys (through the window's notifications) or a pointer drag; a page with more rows
// than fit scrolls vertically. A click on an icon reports its bundle path. Each page is painted from
// one cached image, so turning moves a single bitmap. With "popDragEnabled" an icon of the selected
// page can be dragged to another slot: the shared drag engine reorders the page live (the cells
// slide to their new places) and the drop reports the page's new order. Main thread.
class DockContainerPager : public QWidget {
    Q_OBJECT

public:
    static constexpr double cellHeight = 80;
    static constexpr double rowSpacing = 6;
    static constexpr double columnSpacing = 4;
    static constexpr double headerBand = 24;
    // A flick ends at 500 points per second or faster and is not carried on; a wheel turns a page
    // per 0.3 of travel, at most once per 0.15 s.
    static constexpr LauncherPagingAccumulator::Thresholds pagingThresholds{{500, 0}, 0.3, 0.15};
    static constexpr auto settleDelay = std::chrono::milliseconds(70);
    static constexpr double dragThreshold = 4;
    static constexpr double pickupScale = 1.08;
    static constexpr double previewLabelWidth = 96;

    struct Callbacks {
        std::function<void(const QString& path)> onOpen;
        std::function<void(int index)> onSelect;
        std::function<void(const QString& id, const QStringList& paths)> onReorder;
    };

    DockContainerPager(DockContainerPagerModel& model, LauncherPreferences& preferences, Callbacks callbacks,
                       QWidget* headerMenu = nullptr, QWidget* parent = nullptr);
    ~DockContainerPager() override;

    // Derived geometry of the popup grid ("popColumns" and "popRows", 2 to 10).
    int columns() const;
    int rows() const;
    double cellWidth() const;
    double pageWidth() const;
    double viewportHeight() const;
    int iconSize() const;
    int labelFontSize() const;
    QSize sizeHint() const override;

    // An opaque plate, for a screen without a compositor to show what lies beneath.
    void setOpaqueGlass(bool opaque);

    double scrollOffset() const { return m_scrollOffset; }
    // The horizontal position of the page strip: 0 shows the first page, -pageWidth the second.
    double stripOffset() const { return m_strip.value(); }
    double revealProgress() const { return m_reveal.value(); }
    // The top-left corner of a slot inside its page, below the header band and the scroll.
    QPointF position(int slot) const;
    // The bundle path of the icon under a point of the widget, on the selected page.
    std::optional<QString> entryAt(const QPointF& point) const;

    // The drag engine and its grid: made when the pager is shown or dragging is switched on, kept
    // for the pager's life. None before.
    LauncherDragController* drag() const { return m_drag.get(); }
    DockContainerDragGrid* dragGrid() const { return m_dragGrid; }
    // The frame of a slot of the selected page in the window's coordinates.
    QRectF slotFrameInWindow(int slot) const;
    // Scrolls the rows while a dragged icon is held near the top or bottom of the page (window
    // coordinates): up to 12 points a call, then the engine's hover step runs again.
    void autoScroll(QPointF windowPoint);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    enum class Axis { horizontal, vertical };

    void observeNotifications();
    void scrollByWheel(double delta);
    void scrollHorizontally(double dx, bool isPrecise, bool phaseEnded, bool began, bool momentum);
    void resetHorizontalGesture();
    void finishHorizontalScroll(double time);
    void animateStep(int direction);
    double clampedPageOffset(double x) const;
    double maxScroll(int page) const;
    double maxScrollForCurrent() const;
    void setScrollOffset(double offset);
    void updateInteractiveOffset(double offset);
    void settleOnPage(int page);
    void syncPage();
    void invalidatePages();
    void setUpDragIfNeeded(bool dragEnabled);
    void startItemDrag();
    void registerFrames();
    void resetShownOrder();
    void slideToNewOrder();
    QPointF slotOrigin(int slot) const;
    QPointF shownOrigin(const QString& id, int slot) const;
    bool isDragging() const;
    const QImage& cellImage(const DockContainerEntry& entry);
    void paintLivePage(QPainter& painter, int page, double x);
    void updatePreview();
    const QImage& pageImage(int page);
    QImage renderPage(int page) const;
    void paintHeader(QPainter& painter) const;
    void paintStrip(QPainter& painter);
    void paintHint(QPainter& painter, const QRectF& rect, const QString& key) const;
    void paintHover(QPainter& painter) const;
    static double now();

    DockContainerPagerModel& m_model;
    LauncherPreferences& m_preferences;
    Callbacks m_callbacks;
    QPointer<QWidget> m_headerMenu;

    AnimatedValue<double> m_strip;
    AnimatedValue<double> m_reveal;
    double m_scrollOffset = 0;
    bool m_opaqueGlass = false;
    QList<QImage> m_pageImages;
    QHash<QString, QImage> m_cellImages;
    std::optional<QString> m_hovered;

    // Pointer drag.
    std::optional<QPointF> m_pressAt;
    std::optional<Axis> m_axis;
    double m_scrollAtDragStart = 0;
    LauncherScrollVelocityTracker m_dragVelocity;
    double m_lastDragX = 0;

    // Trackpad and horizontal wheel.
    LauncherPagingAccumulator m_accumulator{pagingThresholds};
    bool m_horizontalGestureConsumed = false;
    DispatchWorkItemRef m_horizontalSettle;
    QList<quint64> m_observations;

    // Dragging icons.
    std::unique_ptr<LauncherDragController> m_drag;
    DockContainerDragGrid* m_dragGrid = nullptr;
    LauncherDragPreviewView* m_preview = nullptr;
    std::optional<QString> m_pressedEntry;
    QSet<QString> m_registeredFrames;
    QStringList m_shownIDs;
    QHash<QString, QPointF> m_slideFrom;
    AnimatedValue<double> m_slide;
};
