#include "Features/Launcher/Presentation/Workspace/Grid/LauncherVerticalScrollGrid.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellGridLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridIndex.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

LauncherVerticalScrollGrid::LauncherVerticalScrollGrid(LauncherViewModel& appStore,
                                                       LauncherDragController& drag,
                                                       LauncherRenameController& rename, QWidget* parent)
    : QScrollArea(parent)
    , m_appStore(appStore)
    , m_page(nullptr)
    , m_holder(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_page = new LauncherGridPage(drag, rename, m_holder);
    setWidget(m_holder);
    // Over the backdrop: setWidget() turns the holder's background fill on, so it is turned off
    // after.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_holder->setAutoFillBackground(false);
    // The cells stay where they are inside the moving holder: they report their frames again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_page, &LauncherGridPage::reportFrames);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LauncherVerticalScrollGrid::followScroll);

    LauncherState& state = appStore.state();
    connect(&state, &LauncherState::filteredItemsChanged, this, &LauncherVerticalScrollGrid::refresh);
    connect(&state, &LauncherState::foldersChanged, this, &LauncherVerticalScrollGrid::refresh);
    connect(&appStore.preferences(), &LauncherPreferences::showAppNameBelowIconChanged, this,
            &LauncherVerticalScrollGrid::refresh, Qt::QueuedConnection);
    for (auto signal : {&LauncherDragController::draggingItemIDChanged,
                        &LauncherDragController::armedCombineTargetIDChanged,
                        &LauncherDragController::combineCandidateTargetIDChanged})
        connect(&drag, signal, this, &LauncherVerticalScrollGrid::refresh);
}

void LauncherVerticalScrollGrid::setGridLayout(const Layout& layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    refresh();
}

void LauncherVerticalScrollGrid::setInteractive(bool isInteractive) {
    if (isInteractive == m_isInteractive)
        return;
    m_isInteractive = isInteractive;
    setAttribute(Qt::WA_TransparentForMouseEvents, !isInteractive);
    refresh();
}

void LauncherVerticalScrollGrid::setHiddenItemID(const std::optional<QString>& itemID) {
    if (itemID == m_hiddenItemID)
        return;
    m_hiddenItemID = itemID;
    refresh();
}

void LauncherVerticalScrollGrid::setKeyboardSelection(bool isActive, std::optional<int> selectedIndex) {
    if (isActive == m_isKeyboardNavigationActive && selectedIndex == m_selectedIndex)
        return;
    m_isKeyboardNavigationActive = isActive;
    m_selectedIndex = selectedIndex;
    refresh();
    revealSelection();
}

// A keyboard move keeps the selected cell in view, with the grid's insets around it, as a page turn
// keeps it on the page shown in the paged mode.
void LauncherVerticalScrollGrid::revealSelection() {
    if (!m_isKeyboardNavigationActive || !m_selectedIndex || *m_selectedIndex < 0 ||
        *m_selectedIndex >= m_visible.size())
        return;
    const LauncherLayoutCells& cells = m_layout.cells;
    const LauncherCellGridLayout grid{std::max(1, m_layout.columns),
                                      std::max(cells.cellWidth, 1.0),
                                      cells.cellHeight,
                                      cells.columnSpacing,
                                      cells.rowSpacing,
                                      cells.contentWidth};
    const double cellTop = m_page->y() + grid.position(*m_selectedIndex).y();
    const int top = int(std::floor(cellTop - m_layout.topInset - m_layout.centeringOffset));
    const int bottom =
        int(std::ceil(cellTop + cells.cellHeight + m_layout.bottomInset + m_layout.centeringOffset));
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

// The rows on screen first, then those below and those above that have cells.
void LauncherVerticalScrollGrid::warmRowsWithCells() {
    // Before the first show the layout is provisional (the window's size comes with the show):
    // bitmaps warmed for it would be at sizes no cell asks for.
    if (!m_wasShown)
        return;
    const int columns = std::max(1, m_layout.columns);
    const auto rows = [&](int first, int last) {
        return m_visible.mid(first * columns, std::max(0, last - first + 1) * columns);
    };
    const QList<LauncherItem> near = rows(m_rowsOnScreen.first, m_rowsOnScreen.last) +
                                     rows(m_rowsOnScreen.last + 1, m_cellRows.last) +
                                     rows(m_cellRows.first, m_rowsOnScreen.first - 1);
    // A refresh that leaves the same cells (the warm-up's own, among others) asks for nothing: the
    // warm-up follows the rows, not the refreshes.
    WarmTarget target{near, m_layout.cells, devicePixelRatioF()};
    if (target == m_warmTarget)
        return;
    m_warmTarget = std::move(target);
    GridBitmapWarmup::warmFor(this, near, m_layout.cells, [this] {
        ++m_bitmapEpoch;
        refresh();
    });
}

// Cells made while hidden draw their icons now; those made on screen are as they were.
void LauncherVerticalScrollGrid::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    m_wasShown = true;
    const std::optional<QRectF>& onScreen = m_page->props().onScreen;
    if (onScreen && onScreen->isNull())
        refresh();
}

void LauncherVerticalScrollGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    refresh();
}

// The rows of the grid that reach into [top, bottom), in the page's coordinates.
LauncherVerticalScrollGrid::Rows LauncherVerticalScrollGrid::rowsWithin(double top, double bottom) const {
    const int columns = std::max(1, m_layout.columns);
    const int rows = int((m_visible.size() + columns - 1) / columns);
    const double pitch = m_layout.cells.cellHeight + m_layout.cells.rowSpacing;
    if (rows == 0 || pitch <= 0)
        return {};
    const int first = std::clamp(int(std::floor(top / pitch)), 0, rows - 1);
    const int last = std::clamp(int(std::ceil(bottom / pitch)) - 1, 0, rows - 1);
    return last < first ? Rows{} : Rows{first, last};
}

void LauncherVerticalScrollGrid::followScroll() {
    const double viewTop = verticalScrollBar()->value() - m_page->y();
    const double viewHeight = std::max(1, viewport()->height());
    if (rowsWithin(viewTop, viewTop + viewHeight) != m_rowsOnScreen)
        refresh();
}

void LauncherVerticalScrollGrid::refresh() {
    m_visible = ScrollModeGridIndex::visibleItems(m_appStore.state().filteredItems());
    const LauncherLayoutCells& cells = m_layout.cells;
    const int columns = std::max(1, m_layout.columns);
    const LauncherCellGridLayout grid{columns,          std::max(cells.cellWidth, 1.0),
                                      cells.cellHeight, cells.columnSpacing,
                                      cells.rowSpacing, cells.contentWidth};
    const double top = m_layout.topInset + m_layout.centeringOffset;
    const double bottom = m_layout.bottomInset + m_layout.centeringOffset;
    const double width = std::max(1, viewport()->width());
    const double gridHeight = grid.sizeThatFits(int(m_visible.size())).height();
    m_holder->resize(int(width), int(std::ceil(top + gridHeight + bottom)));
    // The page reaches into the space below the last row, where that row's names hang past their
    // cells' boxes.
    m_page->setGeometry(0, int(std::lround(top)), int(width), int(std::ceil(gridHeight + bottom)));

    // The rows in view, and a view's height of rows above and below them.
    const double viewTop = verticalScrollBar()->value() - m_page->y();
    const double viewHeight = std::max(1, viewport()->height());
    m_rowsOnScreen = rowsWithin(viewTop, viewTop + viewHeight);
    m_cellRows = rowsWithin(viewTop - viewHeight, viewTop + 2 * viewHeight);
    const int firstSlot = m_cellRows.first * columns;
    const int slotCount = (m_cellRows.last - m_cellRows.first + 1) * columns;

    LauncherGridPage::Props props;
    props.items = m_visible.mid(firstSlot, slotCount);
    props.firstGlobalIndex = firstSlot;
    props.firstSlot = firstSlot;
    // Hidden (the window not shown yet), no cell draws here: the warm-up draws the rows in view
    // first, and the show draws what it has not.
    props.onScreen = isVisible() ? QRectF(0, viewTop, width, viewHeight) : QRectF();
    props.columns = columns;
    props.cells = cells;
    props.cells.cellWidth = std::max(cells.cellWidth, 1.0);
    props.bitmapEpoch = m_bitmapEpoch;
    props.hiddenItemID = m_hiddenItemID;
    props.containerSize = QSizeF(width, gridHeight);
    props.showsNames = m_appStore.preferences().showAppNameBelowIcon();
    props.materialOpacity = m_appStore.preferences().materialOpacity();
    std::optional<LauncherGridPageInteraction> interaction;
    if (m_isInteractive) {
        interaction.emplace();
        interaction->onItemTap = [this](const LauncherItem& item, QRectF frame) { onItemTap(item, frame); };
        interaction->isKeyboardNavigationActive = m_isKeyboardNavigationActive;
        interaction->selectedIndex = m_selectedIndex;
    }
    m_page->setProps(props, interaction);
    warmRowsWithCells();
}

void LauncherVerticalScrollGrid::mouseReleaseEvent(QMouseEvent* event) {
    // A tap on the background ends any text editing in the window.
    if (event->button() == Qt::LeftButton) {
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window())
            focus->clearFocus();
    }
    QScrollArea::mouseReleaseEvent(event);
}
