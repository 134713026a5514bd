#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"

#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"

#include "Features/Launcher/Application/Paging/LauncherRealPageSelection.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

LauncherPagedGrid::LauncherPagedGrid(LauncherViewModel& appStore, LauncherDragController& drag,
                                     LauncherRenameController& rename, LauncherGridMetrics& metrics,
                                     QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_drag(drag)
    , m_rename(rename)
    , m_metrics(metrics) {
    LauncherState& state = appStore.state();
    LauncherPreferences& preferences = appStore.preferences();
    m_livePage = new LauncherGridPage(drag, rename, this);
    m_dragPage = new LauncherGridPage(drag, rename, this);
    m_dragPage->hide();
    connect(&state, &LauncherState::filteredItemsChanged, this, &LauncherPagedGrid::rebuildOrDefer);
    connect(&state, &LauncherState::foldersChanged, this, &LauncherPagedGrid::rebuildOrDefer);
    connect(&state, &LauncherState::gridRefreshTriggerChanged, this,
            [this] { DispatchQueue::main().asyncAfter(250ms, this, [this] { rebuildOrDefer(); }); });
    connect(&state, &LauncherState::currentPageChanged, this, &LauncherPagedGrid::onCurrentPageChanged);
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this, [this] {
        rebuildPages();
        ++m_frameEpoch;
        syncRealPage();
        refresh();
        preloadIcons();
    });
    connect(&preferences, &LauncherPreferences::showAppNameBelowIconChanged, this,
            &LauncherPagedGrid::refresh);
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this, &LauncherPagedGrid::refresh);
    // The dragged cell, the armed target and the combine candidate look different.
    for (auto signal : {&LauncherDragController::draggingItemIDChanged,
                        &LauncherDragController::armedCombineTargetIDChanged,
                        &LauncherDragController::combineCandidateTargetIDChanged})
        connect(&drag, signal, this, &LauncherPagedGrid::refresh);

    // The pages are sliced once the grid area gives the page size.
    m_layout.itemsPerPage = 0;
    m_settledPage = state.currentPage();
    m_realPageIndex = state.currentPage();
}

QList<QList<LauncherItem>> LauncherPagedGrid::pages() const {
    if (!m_cachedPages.isEmpty())
        return m_cachedPages;
    return LauncherPageSlicer::pages(m_appStore.state().filteredItems(), m_layout.itemsPerPage);
}

int LauncherPagedGrid::pageCount() const {
    return LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size())
        .pageCount();
}

std::optional<int> LauncherPagedGrid::libraryPageIndex() const {
    return LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size())
        .libraryPageIndex();
}

// On a whole point, where a live page's widget stands: a page drawn from its snapshot shows its cells
// exactly where its live cells will be.
double LauncherPagedGrid::pageTop() const {
    return std::floor(m_layout.topInset + m_layout.centeringOffset);
}

double LauncherPagedGrid::pageHeight() const {
    return std::max(m_layout.geometrySize.height() - m_layout.topInset - m_layout.bottomInset, 1.0);
}

void LauncherPagedGrid::setGridLayout(const Layout& layout) {
    if (layout == m_layout)
        return;
    const bool perPageChanged = layout.itemsPerPage != m_layout.itemsPerPage;
    m_layout = layout;
    if (perPageChanged)
        rebuildPages();
    captureMetrics();
    refresh();
    preloadIcons();
}

void LauncherPagedGrid::setFolderOpen(bool isOpen, const std::optional<QString>& hiddenItemID) {
    const bool closed = m_isFolderOpen && !isOpen;
    if (isOpen == m_isFolderOpen && hiddenItemID == m_hiddenItemID)
        return;
    m_isFolderOpen = isOpen;
    m_hiddenItemID = hiddenItemID;
    if (closed) {
        if (m_pendingRebuild) {
            m_pendingRebuild = false;
            rebuildOrDefer();
        }
        ++m_frameEpoch;
        syncRealPage();
    }
    refresh();
}

void LauncherPagedGrid::setKeyboardSelection(bool isActive, std::optional<int> selectedIndex) {
    if (isActive == m_isKeyboardNavigationActive && selectedIndex == m_selectedIndex)
        return;
    m_isKeyboardNavigationActive = isActive;
    m_selectedIndex = selectedIndex;
    refresh();
}

void LauncherPagedGrid::setPagingInteractionActive(bool isActive) {
    if (isActive == m_isPagingInteractionActive)
        return;
    m_isPagingInteractionActive = isActive;
    if (!isActive)
        catchUp();
    refresh();
}

// A frame of a swipe or settle moves the pages; the live cells keep what they show.
void LauncherPagedGrid::setRenderedOffset(double offset) {
    if (offset == m_renderedOffset)
        return;
    m_renderedOffset = offset;
    if (m_layout.geometrySize.isEmpty())
        return;
    placeLivePages();
    placeLibraryPage();
    refreshSnapshots();
}

void LauncherPagedGrid::catchUp() {
    ++m_frameEpoch;
    m_settledPage = m_appStore.state().currentPage();
    syncRealPage();
    if (m_pendingRebuild) {
        m_pendingRebuild = false;
        rebuildOrDefer();
    } else {
        preloadIcons();
    }
}

void LauncherPagedGrid::onCurrentPageChanged() {
    if (!m_isPagingInteractionActive)
        ++m_frameEpoch;
    syncRealPage();
    refresh();
    preloadIcons();
}

void LauncherPagedGrid::rebuildPages() {
    m_cachedPages = LauncherPageSlicer::pages(m_appStore.state().filteredItems(), m_layout.itemsPerPage);
    m_slicedPages += int(m_cachedPages.size());
    m_realPageIndex = LauncherRealPageSelection::clampedRealPage(
        m_realPageIndex, m_appStore.state().currentPage(), int(m_cachedPages.size()));
    refresh();
}

void LauncherPagedGrid::rebuildPages(const LauncherDragController::ReorderDelta& delta) {
    const QList<LauncherItem>& items = m_appStore.state().filteredItems();
    const int count = int(items.size());
    qsizetype cached = 0;
    for (const QList<LauncherItem>& page : std::as_const(m_cachedPages))
        cached += page.size();
    if (m_cachedPages.isEmpty() || cached != count || delta.firstIndex < 0 || delta.lastIndex >= count ||
        delta.lastIndex < delta.firstIndex) {
        rebuildPages();
        return;
    }
    const int per = std::max(m_layout.itemsPerPage, 1);
    const int firstPage = delta.firstIndex / per;
    const int lastPage = std::min(delta.lastIndex / per, int(m_cachedPages.size()) - 1);
    if (lastPage < firstPage)
        return;
    if (lastPage - firstPage > 2) {
        rebuildPages();
        return;
    }
    for (int page = firstPage; page <= lastPage; ++page) {
        const int start = page * per;
        const int end = std::min(start + per, count);
        if (start >= end)
            break;
        m_cachedPages[page] = items.mid(start, end - start);
        ++m_slicedPages;
    }
    refresh();
}

void LauncherPagedGrid::rebuildOrDefer() {
    if (m_isPagingInteractionActive || m_isFolderOpen) {
        m_pendingRebuild = true;
        return;
    }
    if (m_drag.isDragging() && m_drag.reorderDelta()) {
        const LauncherDragController::ReorderDelta delta = *m_drag.reorderDelta();
        m_drag.consumeReorderDelta();
        rebuildPages(delta);
    } else {
        rebuildPages();
    }
    preloadIcons();
}

void LauncherPagedGrid::syncRealPage() {
    if (m_appStore.state().currentPage() == m_realPageIndex)
        return;
    DispatchQueue::main().async(this, [this] {
        if (m_isPagingInteractionActive)
            return;
        const int target =
            LauncherRealPageSelection::syncTarget(m_appStore.state().currentPage(), int(pages().size()));
        if (target != m_realPageIndex) {
            m_realPageIndex = target;
            refresh();
        }
    });
}

// The bitmaps of the page shown and of the pages beside it, the shown page's first: a swipe finds
// its snapshots ready, and no more is drawn than the pages a turn can bring in.
void LauncherPagedGrid::preloadIcons() {
    // Before the first show the layout is provisional (the window's size comes with the show):
    // bitmaps warmed for it would be at sizes no cell asks for.
    if (!m_wasShown)
        return;
    const QList<QList<LauncherItem>> all = pages();
    const int current = m_appStore.state().currentPage();
    QList<LauncherItem> near;
    for (int page : {current, current + 1, current - 1}) {
        if (page >= 0 && page < all.size())
            near += all[page];
    }
    GridBitmapWarmup::warmFor(this, near, m_layout.cells, [this] {
        ++m_bitmapEpoch;
        refresh();
    });
}

void LauncherPagedGrid::captureMetrics() {
    const LauncherLayoutCells& cells = m_layout.cells;
    m_metrics.capture({m_layout.geometrySize, cells.cellWidth, cells.cellHeight, cells.iconSize,
                       m_layout.spacing.pageGap, cells.labelFontSize, cells.labelHeight, cells.iconLabelGap,
                       cells.contentPadding, cells.columnSpacing, cells.rowSpacing, m_layout.columns,
                       m_layout.spacing.scale});
}

std::pair<int, int> LauncherPagedGrid::drawnWindow() const {
    const int last = pageCount() - 1;
    if (last < 0)
        return {0, -1};
    const int current = m_appStore.state().currentPage();
    const int anchor = m_isPagingInteractionActive ? m_settledPage : current;
    const int g = std::clamp(anchor, 0, last);
    const int h = std::clamp(current, 0, last);
    return {std::max(std::min(g, h) - 1, 0), std::min(std::max(g, h) + 1, last)};
}

QSet<int> LauncherPagedGrid::realPages() const {
    QSet<int> pages = LauncherRealPageSelection::realPages(m_realPageIndex, m_appStore.state().currentPage(),
                                                           m_drag.isDragging());
    if (const std::optional<int> library = libraryPageIndex())
        pages.remove(*library);
    return pages;
}

std::optional<int> LauncherPagedGrid::dragPageIndex() const {
    const QSet<int> pages = realPages();
    for (int page : pages) {
        if (page != m_realPageIndex && page >= 0 && page < pageCount())
            return page;
    }
    return std::nullopt;
}

LauncherGridPage* LauncherPagedGrid::livePage(int page) const {
    if (page == m_realPageIndex)
        return m_livePage;
    return dragPageIndex() == page ? m_dragPage : nullptr;
}

QList<int> LauncherPagedGrid::drawnPages() const {
    QList<int> result;
    const auto [lower, upper] = drawnWindow();
    for (int i = lower; i <= upper; ++i) {
        if (i != libraryPageIndex())
            result.append(i);
    }
    return result;
}

double LauncherPagedGrid::pageX(int page) const {
    const double stride = m_layout.geometrySize.width() + m_layout.spacing.pageGap;
    const double x = (page - m_appStore.state().currentPage()) * stride + m_renderedOffset;
    const double scale = devicePixelRatioF();
    return std::round(x * scale) / scale;
}

LauncherGridPage::Props LauncherPagedGrid::pageProps(int page) const {
    const QList<QList<LauncherItem>> all = pages();
    LauncherGridPage::Props props;
    props.items = page < all.size() ? all[page] : QList<LauncherItem>();
    props.firstGlobalIndex = page * m_layout.itemsPerPage;
    props.columns = m_layout.columns;
    props.cells = m_layout.cells;
    props.bitmapEpoch = m_bitmapEpoch;
    props.hiddenItemID = m_hiddenItemID;
    props.containerSize = QSizeF(m_layout.geometrySize.width(), pageHeight());
    props.showsNames = m_appStore.preferences().showAppNameBelowIcon();
    props.materialOpacity = m_appStore.preferences().materialOpacity();
    // Hidden (the window not shown yet), no cell draws here: the warm-up draws the page shown first,
    // and the show draws what it has not.
    if (!isVisible())
        props.onScreen = QRectF();
    return props;
}

std::optional<LauncherGridPageInteraction> LauncherPagedGrid::interaction() const {
    if (m_isFolderOpen)
        return std::nullopt;
    LauncherGridPageInteraction interaction;
    interaction.frameEpoch = m_frameEpoch;
    interaction.onItemTap = [this](const LauncherItem& item, QRectF frame) { onItemTap(item, frame); };
    interaction.commitRename = [this] { m_rename.commit(m_appStore.folderLayoutEditor()); };
    interaction.isKeyboardNavigationActive = m_isKeyboardNavigationActive;
    interaction.selectedIndex = m_selectedIndex;
    return interaction;
}

const QImage& LauncherPagedGrid::snapshot(int page) {
    const LauncherGridPage::Props props = pageProps(page);
    const double scale = devicePixelRatioF();
    Snapshot& entry = m_snapshots[page];
    const bool same = !entry.image.isNull() && entry.scale == scale && entry.props.items == props.items &&
                      entry.props.cells == props.cells && entry.props.bitmapEpoch == props.bitmapEpoch &&
                      entry.props.hiddenItemID == props.hiddenItemID &&
                      entry.props.containerSize == props.containerSize &&
                      entry.props.showsNames == props.showsNames && entry.props.columns == props.columns &&
                      entry.props.materialOpacity == props.materialOpacity;
    const bool onScreen = isOnScreen(page);
    if (!same || (onScreen && !entry.isComplete)) {
        // Off screen the cells take only the bitmaps the background warm-up has drawn: a page
        // beside the one shown costs no drawing of icons on this thread.
        LauncherGridPage::Props drawn = props;
        if (!onScreen)
            drawn.onScreen = QRectF();
        bool complete = true;
        entry = {props, scale, LauncherGridPage::snapshot(drawn, m_drag, m_rename, scale, &complete),
                 complete};
        ++m_snapshotBuilds;
    }
    return entry.image;
}

bool LauncherPagedGrid::isSnapshotComplete(int page) const {
    const auto it = m_snapshots.constFind(page);
    return it != m_snapshots.cend() && it->isComplete;
}

// Lays the live page out and brings the drawn window's snapshots up to date; paint only blits.
void LauncherPagedGrid::refresh() {
    if (m_layout.geometrySize.isEmpty())
        return;
    // A drag page no longer needed gives up its cells first: their frames are the live page's now.
    const std::optional<int> dragPage = dragPageIndex();
    const bool showsDragPage = m_dragPage && dragPage && placeLivePage(m_dragPage, *dragPage);
    if (m_dragPage && !showsDragPage && !m_dragPage->props().items.isEmpty()) {
        m_dragPage->hide();
        m_dragPage->setProps({}, std::nullopt);
    }
    if (m_livePage && placeLivePage(m_livePage, m_realPageIndex))
        m_livePage->setProps(pageProps(m_realPageIndex), interaction());
    if (showsDragPage)
        m_dragPage->setProps(pageProps(*dragPage), interaction());
    placeLibraryPage();
    refreshSnapshots();
}

LibraryPageHost* LauncherPagedGrid::libraryPage() const {
    return m_libraryPage;
}

void LauncherPagedGrid::setLibraryPageFactory(std::function<LibraryPageHost*(QWidget*)> factory) {
    m_libraryFactory = std::move(factory);
    refresh();
}

// The library page covers its column of the row from the window's top to its bottom edge, with the
// grid's insets, so its cards rest where the grid's cells do; it is shown only while the drawn
// window reaches it (leaving closes an open card).
void LauncherPagedGrid::placeLibraryPage() {
    const std::optional<int> page = libraryPageIndex();
    if (!m_libraryFactory || !m_appStore.preferences().showsAppGrid() || !page) {
        if (m_libraryPage) {
            // Hidden first, so an open card closes and gives back its claim on the input.
            m_libraryPage->hide();
            m_libraryPage->deleteLater();
            m_libraryPage = nullptr;
        }
        return;
    }
    if (!m_libraryPage) {
        m_libraryPage = m_libraryFactory(this);
        m_libraryPage->hide();
    }
    const auto [lower, upper] = drawnWindow();
    const bool shown = page && *page >= lower && *page <= upper && isOnScreen(*page);
    if (shown) {
        m_libraryPage->setContentInsets(m_layout.topInset, m_layout.bottomInset);
        m_libraryPage->setIconSize(m_layout.cells.iconSize);
        m_libraryPage->setGeometry(
            QRectF(pageX(*page), 0, m_layout.geometrySize.width(), m_layout.geometrySize.height())
                .toAlignedRect());
    }
    if (m_libraryPage->isVisible() != shown)
        m_libraryPage->setVisible(shown);
}

void LauncherPagedGrid::refreshSnapshots() {
    const QList<int> drawn = drawnPages();
    const QSet<int> live = realPages();
    for (auto it = m_snapshots.begin(); it != m_snapshots.end();) {
        if (!drawn.contains(it.key()) || live.contains(it.key()))
            it = m_snapshots.erase(it);
        else
            ++it;
    }
    bool hiddenSnapshot = false;
    for (int page : drawn) {
        if (live.contains(page))
            continue;
        if (isOnScreen(page))
            snapshot(page);
        else
            hiddenSnapshot = true;
    }
    if (hiddenSnapshot)
        prepareHiddenSnapshots();
    // The grid paints only its snapshots; the live cells repaint themselves where they change. A
    // settled grid's snapshots lie beside it, so a new item list repaints the cells, not the window.
    const QRegion region = snapshotRegion();
    update(region | m_snapshotRegion);
    m_snapshotRegion = region;
}

bool LauncherPagedGrid::isOnScreen(int page) const {
    const double x = pageX(page);
    return x < width() && x + m_layout.geometrySize.width() > 0;
}

// The pages beside a settled grid are drawn only once a swipe moves them in: their snapshots are
// brought up to date after the frame that shows the change (posted below the repaint's priority,
// so it runs right after the repaint on the same turn), and at once should a swipe move one in first.
void LauncherPagedGrid::prepareHiddenSnapshots() {
    if (m_hiddenSnapshotsPending)
        return;
    m_hiddenSnapshotsPending = true;
    QCoreApplication::postEvent(this, new QEvent(hiddenSnapshotsEvent()), Qt::LowEventPriority - 1);
}

QEvent::Type LauncherPagedGrid::hiddenSnapshotsEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool LauncherPagedGrid::event(QEvent* event) {
    if (event->type() != hiddenSnapshotsEvent())
        return QWidget::event(event);
    m_hiddenSnapshotsPending = false;
    if (!m_layout.geometrySize.isEmpty()) {
        const QSet<int> live = realPages();
        for (int page : drawnPages()) {
            if (!live.contains(page))
                snapshot(page);
        }
    }
    return true;
}

QRegion LauncherPagedGrid::snapshotRegion() const {
    const double top = pageTop();
    QRegion region;
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it)
        region |= QRectF(QPointF(pageX(it.key()), top), it->image.deviceIndependentSize()).toAlignedRect();
    return region & rect();
}

bool LauncherPagedGrid::placeLivePage(LauncherGridPage* page, int index) {
    if (!page || m_layout.geometrySize.isEmpty())
        return false;
    const bool shown = drawnPages().contains(index);
    page->setVisible(shown);
    if (shown) {
        page->setGeometry(
            QRectF(pageX(index), pageTop(), m_layout.geometrySize.width(), pageHeight()).toAlignedRect());
    }
    return shown;
}

void LauncherPagedGrid::placeLivePages() {
    placeLivePage(m_livePage, m_realPageIndex);
    if (const std::optional<int> dragPage = dragPageIndex())
        placeLivePage(m_dragPage, *dragPage);
}

void LauncherPagedGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double top = pageTop();
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it)
        painter.drawImage(QPointF(pageX(it.key()), top), it->image);
}

// A live page made while hidden draws its icons now; one made on screen is as it was. At the first
// show the warm-up starts.
void LauncherPagedGrid::showEvent(QShowEvent*) {
    if (m_livePage && m_livePage->props().onScreen)
        refresh();
    if (!std::exchange(m_wasShown, true))
        preloadIcons();
}

void LauncherPagedGrid::resizeEvent(QResizeEvent*) {
    refresh();
}

std::optional<LauncherPagedGrid::SnapshotCell> LauncherPagedGrid::snapshotCellAt(QPointF point) const {
    const double top = pageTop();
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
        const QPointF origin(pageX(it.key()), top);
        if (const auto hit = LauncherGridPage::cellAt(it->props, point - origin))
            return SnapshotCell{it.key(), hit->first, hit->second.translated(origin)};
    }
    return std::nullopt;
}

void LauncherPagedGrid::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    m_pressedSnapshotCell = left ? snapshotCellAt(event->position()) : std::nullopt;
    // The library page passes on presses between its cards (for the pointer paging); a click
    // there is no tap on the grid's background.
    m_pressedOnLibraryPage = left && m_libraryPage && m_libraryPage->isVisible() &&
                             m_libraryPage->geometry().contains(event->position().toPoint());
    event->setAccepted(left);
}

// Clicks reach the grid itself between the live page's cells and on pages drawn from their snapshot:
// the page the row is still settling onto, or one whose live cells are made on the next turn. A
// cell there answers as its live cell would (an empty one does nothing); only the space between
// cells is the background.
void LauncherPagedGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<SnapshotCell> pressed = std::exchange(m_pressedSnapshotCell, std::nullopt);
    if (std::exchange(m_pressedOnLibraryPage, false) || !rect().contains(event->position().toPoint()))
        return;
    const std::optional<SnapshotCell> released = snapshotCellAt(event->position());
    if (!pressed && !released) {
        onEmptyTap();
        return;
    }
    if (!pressed || !released || pressed->page != released->page || pressed->item != released->item ||
        !interaction())
        return;
    if (m_drag.consumeClickSuppression())
        return;
    onItemTap(released->item, released->frame.translated(mapTo(window(), QPoint(0, 0))));
}
