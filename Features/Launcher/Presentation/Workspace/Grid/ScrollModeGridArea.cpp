/*
 * Joins the vertical grid and the library page into the scroll mode and keeps the shared pager,
 * metrics, paging and drag parts in step with them. Layouts come in through `setGridLayout` and go
 * on to both pages; page width, library and drag changes pass through the strategy, whose
 * callbacks update the shared parts. As the strategy is silent about first values, `onAppear`
 * applies the starting state to the pager.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridArea.h"

#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridScrollingStrategy.h"
#include "Features/Launcher/Presentation/Workspace/Grid/LauncherVerticalScrollGrid.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <QPointer>

// A tap in the library passes a null source rectangle, while a tap in the grid passes the cell's
// frame.
ScrollModeGridArea::ScrollModeGridArea(Parts parts,
                                       std::function<void(const LauncherItem&, QRectF sourceFrame)> onItemTap,
                                       QWidget* parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_grid(new LauncherVerticalScrollGrid(parts.appStore, parts.drag, parts.rename))
    , m_library(new LibraryScrollHost(
          parts.appStore, parts.appStore.preferences(),
          [onItemTap](const AppInfo& app) { onItemTap(LauncherItem::app(app), QRectF()); },
          [pager = QPointer(&parts.pager)](bool active) {
              // The guarded pointer lets the library report its activity even after the pager is
              // gone.
              if (pager)
                  pager->arbiter().setLibrary(active);
          })) {
    m_grid->onItemTap = onItemTap;
    parts.pager.scroller().setScrollArea(m_grid);

    GridScrollingStrategy::Callbacks callbacks;
    callbacks.onAppear = [this] { onAppear(); };
    callbacks.onChangePageWidth = [this](double width) {
        m_parts.pager.setPageWidth(width);
        captureGridMetrics();
    };
    callbacks.onChangeShowsLibrary = [this](bool shows) { m_parts.pager.setEnabled(shows); };
    callbacks.onChangeDragActive = [this](bool active) { onDragActiveChanged(active); };
    m_strategy = new GridScrollingStrategy(parts.pager, m_grid, m_library, std::move(callbacks), this);

    LauncherPreferences& preferences = parts.appStore.preferences();
    // These calls only seed the strategy's comparisons and run no callback, so the connections
    // below report changes against the state at construction.
    m_strategy->setShowsLibrary(preferences.showsAppLibrary());
    m_strategy->setDragging(parts.drag.isDragging());
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this,
            [this](bool shows) { m_strategy->setShowsLibrary(shows); });
    connect(&parts.drag, &LauncherDragController::draggingItemIDChanged, this,
            [this] { m_strategy->setDragging(m_parts.drag.isDragging()); });
}

ScrollModeGridArea::~ScrollModeGridArea() {
    // The handler sits in the drag grid, which this widget only refers to, so it is removed here.
    // The drag grid must therefore still exist when this destructor runs.
    bindDragAutoScroll(false);
}

void ScrollModeGridArea::setGridLayout(const Layout& layout) {
    if (layout == m_layout)
        return;
    // Stored before the calls below, because the page width callback captures metrics from
    // `m_layout`.
    m_layout = layout;
    m_grid->setGridLayout(
        {layout.columns, layout.cells, layout.topInset, layout.bottomInset, layout.centeringOffset});
    // The library's cards scroll on under the search row and down to the window's edge.
    m_library->setContentInsets(layout.topInset + layout.centeringOffset,
                                layout.bottomInset + layout.centeringOffset);
    m_library->setIconSize(layout.cells.iconSize);
    m_strategy->setPageWidth(layout.geometrySize.width());
    // The cells may change with the width unchanged (a new row count): the metrics follow.
    captureGridMetrics();
}

void ScrollModeGridArea::setFolderOpen(bool isOpen, const std::optional<QString>& hiddenItemID) {
    // An open folder stops the grid's interaction, while the hidden item is passed on separately
    // and may be empty in either state.
    m_grid->setInteractive(!isOpen);
    m_grid->setHiddenItemID(hiddenItemID);
}

void ScrollModeGridArea::setKeyboardSelection(bool isActive, std::optional<int> selectedIndex) {
    m_grid->setKeyboardSelection(isActive, selectedIndex);
}

void ScrollModeGridArea::resizeEvent(QResizeEvent*) {
    m_strategy->setGeometry(rect());
}

// Runs once, on the strategy's first show, and reads the layout held at that moment. Later changes
// of width or library setting arrive through the callbacks.
void ScrollModeGridArea::onAppear() {
    ScrollModeLibraryPagerModel& pager = m_parts.pager;
    pager.setEnabled(m_parts.appStore.preferences().showsAppLibrary());
    pager.setPageWidth(m_layout.geometrySize.width());
    // The arbiter asks for the drag state when it needs it, and a destroyed drag controller counts
    // as no drag.
    pager.arbiter().dragActiveProvider = [drag = QPointer(&m_parts.drag)] {
        return drag && drag->isDragging();
    };
    bindDragAutoScroll(true);
    captureGridMetrics();
}

void ScrollModeGridArea::captureGridMetrics() {
    const LauncherLayoutCells& cells = m_layout.cells;
    const LauncherLayoutSpacing& spacing = m_layout.spacing;
    // The values are passed by position, so their order here must match the fields that `capture`
    // takes.
    m_parts.metrics.capture({m_layout.geometrySize, cells.cellWidth, cells.cellHeight, cells.iconSize,
                             spacing.pageGap, cells.labelFontSize, cells.labelHeight, cells.iconLabelGap,
                             cells.contentPadding, cells.columnSpacing, cells.rowSpacing, m_layout.columns,
                             spacing.scale});
    // A page step includes the gap between pages: a width of 1200 with a gap of 40 gives 1240.
    m_parts.paging.updatePageWidth(m_layout.geometrySize.width() + spacing.pageGap);
}

void ScrollModeGridArea::bindDragAutoScroll(bool install) {
    AppStoreDragGrid& grid = m_parts.dragGrid;
    if (!install) {
        grid.onAutoScroll = nullptr;
        return;
    }
    // Captures guarded pointers instead of `this`, so a call after either object has gone does
    // nothing with it.
    grid.onAutoScroll = [pager = QPointer(&m_parts.pager), drag = QPointer(&m_parts.drag)](QPointF point) {
        if (!pager)
            return;
        // The hover target follows the content that moved under the pointer.
        if (pager->autoScroll(point) && drag)
            drag->refreshHover();
    };
}

void ScrollModeGridArea::onDragActiveChanged(bool active) {
    // A pointer drag of the pages is cancelled before the arbiter learns of the icon drag, so the
    // two do not run together.
    if (active)
        m_parts.pager.cancelPointerDrag();
    m_parts.pager.arbiter().setDrag(active);
    // Once the drag has ended, the hover state is worked out again, after the arbiter has been
    // told.
    if (!active)
        m_parts.drag.refreshHover();
}
