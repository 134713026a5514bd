/*
 * Builds the launcher's main widget as a stack of backdrop, content layer, folder panel and drag
 * overlay, and wires it to the shared state. Input goes to the paging, keyboard, drag, rename and
 * folder controllers; they or the view change LauncherState, whose signals come back here, where
 * content, layout and opacity are worked out again. Opening a folder follows that loop: a tap asks
 * the presentation controller, the state's open folder changes, and the panel is created in
 * response. The constructor builds and wires, while recording sizes and observing the window wait
 * for the first show.
 */
#include "Features/Launcher/Presentation/LauncherView.h"

#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/DragOverlayView.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Folder/FolderContentTransition.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/Folder/GridOpacityEffect.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/LauncherEmptySearchView.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageDots.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"
#include "Features/Launcher/Presentation/Keyboard/LauncherKeyHandler.h"
#include "Features/Launcher/Presentation/LauncherBackdrop.h"
#include "Features/Launcher/Presentation/LauncherFittingPreference.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherGridContextMenus.h"
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Navigation/PointerPagingGesture.h"
#include "Features/Launcher/Presentation/Navigation/ScrollEventCatcher.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchOverlay.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridSurface.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridArea.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Launcher/Public/LauncherWindowNotifications.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/Logging/AppLog.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

// Members are initialised in the order the class declares them, not the order listed here. Later
// ones use earlier ones, such as m_contentLayer as a parent and m_metrics for the page dots, so
// that order must be kept when members are moved.
LauncherView::LauncherView(LauncherViewModel& appStore, DisplayTraits traits, OpenApplication openApplication,
                           QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_traits(traits)
    , m_openApplication(std::move(openApplication))
    , m_paging(new LauncherPagingController(appStore, this))
    , m_metrics(new LauncherGridMetrics(this))
    , m_drag([this, &appStore] {
        // The controller takes over ownership of this grid. The plain pointer kept in m_dragGrid
        // is for makeScrollModeArea() and is good only as long as the controller keeps the object.
        auto grid = std::make_unique<AppStoreDragGrid>(appStore);
        m_dragGrid = grid.get();
        return new LauncherDragController(std::move(grid), this);
    }())
    , m_folderPresentation(new FolderPresentationController(this))
    , m_rename(new LauncherRenameController(this))
    , m_keyboard(new KeyboardNavigationController(
          appStore, [this](int page, bool animated) { animateToPage(page, animated); }, this))
    , m_scrollLibraryPager(new ScrollModeLibraryPagerModel(this))
    , m_scrollCatcher(new ScrollEventCatcher(this))
    , m_backdrop(new LauncherBackdrop(appStore.preferences(), traits, this))
    , m_contentLayer(new QWidget(this))
    , m_gridSurface(new GridSurface([this](QWidget* parent) { return makePagedGrid(parent); },
                                    [this](QWidget* parent) { return makeScrollModeArea(parent); },
                                    m_contentLayer))
    , m_library(makeLibraryPage(m_contentLayer))
    , m_emptySearch(new LauncherEmptySearchView(m_contentLayer))
    , m_pageDots(new LauncherPageDots(appStore, *m_metrics, m_contentLayer))
    , m_searchOverlay(new LauncherSearchOverlay(appStore, m_contentLayer))
    , m_dragOverlay(new DragOverlayView(*m_drag, this))
    , m_contextMenus(new LauncherGridContextMenus(*this, appStore, *m_drag, *m_rename)) {
    LauncherKeyHandler::Access keys;
    keys.isFolderOpen = [this] { return isFolderOpen(); };
    keys.closeOpenFolder = [this] { closeOpenFolder(); };
    // A key press has no clicked frame to offer; std::nullopt makes handleItemTap() ask the drag
    // controller for the folder's frame.
    keys.activateItem = [this](const LauncherItem& item) { handleItemTap(item, std::nullopt); };
    keys.isSearchFieldFocused = [this] { return isSearchFieldFocused(); };
    keys.focusSearchField = [this] { setSearchFieldFocused(true); };
    keys.isComposing = [this] { return m_searchOverlay->searchBar().isComposing(); };
    keys.searchField = [this]() -> const QObject* { return &m_searchOverlay->searchBar().field(); };
    m_keyHandler = new LauncherKeyHandler(appStore, *m_keyboard, *m_rename, std::move(keys), this);
    m_searchOverlay->setQuickMenuButton(
        new LauncherQuickMenu(appStore, appStore.preferences(), QuickMenuPlacement::mainWindow));
    // The guarded pointer turns null when the view model is destroyed. The two writers below then
    // do nothing, and isOpenFolderPresent answers false.
    QPointer<LauncherViewModel> weakHub(&appStore);
    m_folderPresentation->setOpenFolder = [weakHub](const FolderInfo& folder) {
        if (weakHub)
            weakHub->state().setOpenFolder(folder);
    };
    m_folderPresentation->clearOpenFolder = [weakHub] {
        if (weakHub)
            weakHub->state().setOpenFolder(std::nullopt);
    };
    m_folderPresentation->isOpenFolderPresent = [weakHub] {
        return weakHub && weakHub->state().openFolder().has_value();
    };
    m_drag->setEventRoot(this);
    m_drag->onRequestCloseFolder = [presentation = QPointer(m_folderPresentation)] {
        if (presentation)
            presentation->close();
    };
    m_drag->performPageFlip = [this](int page) { turnPageDuringDrag(page); };
    // A dot turns the page as the keyboard does, so a selection keeps its row and column; the
    // library's dot, past the grid's pages, turns the row there directly.
    m_pageDots->onSelect = [this](int page) {
        if (LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size())
                .isLibraryPage(page))
            m_paging->animateToPage(page, true);
        else
            m_keyboard->navigateToPage(page, true);
    };
    // The content fades in once per process: a view made after that shows it at once.
    if (appStore.state().contentRevealed())
        m_reveal.set(1);
    // Attached after the starting value is set, so that setting it cannot reach
    // updateContentOpacity() during construction; the call at the end of the constructor applies
    // both starting values together.
    m_reveal.onChange = [this](const double&) { updateContentOpacity(); };
    if (appStore.state().isBackgroundDimmed())
        m_dimming.set(1);
    m_dimming.onChange = [this](const double&) { updateContentOpacity(); };
    observeState();
    observeKeyboard();
    bindPaging();
    chooseGridStrategy();
    chooseContent();
    updateContentOpacity();
}

LauncherView::~LauncherView() {
    // Key handling stops before anything is torn down, so that no key reaches a panel or grid that
    // is being deleted.
    m_keyHandler->remove();
    // The cells and the folder panel report to the drag controller until they are gone: they go first.
    delete m_folderOverlay;
    delete m_contentLayer;
    // The tokens are empty when the view was never shown, because onAppear() is what registers the
    // observers.
    for (const auto& token : {m_windowObserver, m_windowHiddenObserver}) {
        if (token)
            NotificationCenter::defaultCenter().removeObserver(*token);
    }
}

void LauncherView::observeState() {
    LauncherState& state = m_appStore.state();
    LauncherPreferences& preferences = m_appStore.preferences();
    // The list may have shrunk, so the selection and then the page are brought back into range.
    // The open folder is checked as well, since the change may have removed it.
    connect(&state, &LauncherState::itemsChanged, this, [this] {
        m_keyboard->clampSelection();
        clampCurrentPage();
        closeOpenFolderIfMissing();
    });
    connect(&state, &LauncherState::openFolderChanged, this, [this] {
        // Covers a folder cleared from anywhere, not just by closeOpenFolder(). A fade already on
        // its way to 0 is not cut short, because the dimming slot sets the value only when the
        // target differs.
        if (!m_appStore.state().openFolder()) {
            m_folderPresentation->resetClosed();
            m_appStore.state().setBackgroundDimmed(false);
        }
        // The panel is created or deleted before the layout, which gives it its geometry and tells
        // the grids whether a folder is open. The opacity follows from the same state.
        updateFolderOverlay();
        layoutLayers();
        updateContentOpacity();
    });
    connect(m_drag, &LauncherDragController::exitingFolderChanged, this, &LauncherView::updateContentOpacity);
    // The signal does not carry the old text, so the mutable lambda keeps a copy between calls.
    // Going from "" to "s" begins a search, "s" to "sa" continues it, and after clearing the text
    // the next letter begins one again.
    QString previousSearch = state.searchText();
    connect(&state, &LauncherState::searchTextChanged, this, [this, previousSearch]() mutable {
        const QString text = m_appStore.state().searchText();
        const bool begins = !text.isEmpty() && previousSearch.isEmpty();
        previousSearch = text;
        // An open folder leaves page and selection alone. The previous text was updated above all
        // the same, so text entered meanwhile is not taken for the beginning of a search later.
        if (isFolderOpen())
            return;
        if (begins)
            m_paging->resetToFirstPage();
        // Clamped on both sides of the keyboard reset: first so that the reset starts from a page
        // in range, then again in case it moved the page.
        clampCurrentPage();
        m_keyboard->resetForSearchTextChange(int(m_appStore.state().filteredItems().size()));
        clampCurrentPage();
    });
    // The choice depends on both the result list and the text, which change one after the other,
    // so whichever signal comes last settles it.
    for (auto signal : {&LauncherState::filteredItemsChanged, &LauncherState::searchTextChanged})
        connect(&state, signal, this, &LauncherView::chooseContent);
    // Dimming through setBackgroundDimmed() animates; any other change of the flag (a window show,
    // a folder gone) takes effect at once.
    connect(&state, &LauncherState::backgroundDimmedChanged, this, [this] {
        const double dimming = m_appStore.state().isBackgroundDimmed() ? 1 : 0;
        if (m_dimming.target() != dimming)
            m_dimming.set(dimming);
        updateContentOpacity();
    });
    connect(&state, &LauncherState::contentRevealedChanged, this, &LauncherView::updateContentOpacity);
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this, &LauncherView::chooseContent);
    // The grid is replaced on the next turn, so that no handler of the grid that goes is still running.
    connect(&preferences, &LauncherPreferences::navigationModeChanged, this,
            &LauncherView::chooseGridStrategy, Qt::QueuedConnection);
    for (auto signal : {&LauncherPreferences::gridColumnsChanged, &LauncherPreferences::gridRowsChanged})
        connect(&preferences, signal, this, &LauncherView::layoutLayers);
    connect(m_metrics, &LauncherGridMetrics::changed, this, &LauncherView::updateDragOverlay);
    connect(&preferences, &LauncherPreferences::showAppNameBelowIconChanged, this,
            &LauncherView::updateDragOverlay);
    connect(&preferences, &LauncherPreferences::materialOpacityChanged, this,
            &LauncherView::updateDragOverlay);
    // The signals report later changes only, so the starting values are passed on by hand.
    updateDragOverlay();
}

void LauncherView::updateDragOverlay() {
    const LauncherPreferences& preferences = m_appStore.preferences();
    m_dragOverlay->setProps({m_metrics->iconSize(), preferences.showAppNameBelowIcon(),
                             m_metrics->labelFontSize(), preferences.materialOpacity()});
}

void LauncherView::observeKeyboard() {
    connect(m_keyboard, &KeyboardNavigationController::selectedIndexChanged, this,
            &LauncherView::updateGridSelection);
    connect(m_keyboard, &KeyboardNavigationController::keyboardNavigationActiveChanged, this,
            &LauncherView::updateGridSelection);
    // Focus in the search field ends grid navigation, so that the two do not both claim the keys.
    connect(&m_searchOverlay->searchBar(), &LauncherSearchBar::fieldFocusChanged, this, [this](bool focused) {
        if (focused)
            m_keyboard->deactivate();
    });
    connect(&m_appStore.preferences(), &LauncherPreferences::isKeyboardNavigationEnabledChanged, this,
            [this](bool enabled) {
                if (!enabled)
                    m_keyboard->deactivate();
            });
    // The two modes index the selection apart: a switch ends navigation, which starts afresh.
    connect(&m_appStore.preferences(), &LauncherPreferences::navigationModeChanged, m_keyboard,
            &KeyboardNavigationController::deactivate);
}

void LauncherView::animateToPage(int page, bool animated) {
    m_paging->animateToPage(page, animated);
}

bool LauncherView::isSearchFieldFocused() const {
    return m_searchOverlay->showsSearchBar() && m_searchOverlay->searchBar().isFieldFocused();
}

void LauncherView::setSearchFieldFocused(bool focused) {
    // With the search row hidden, a request for focus turns into a request to drop it, so a field
    // that cannot be seen does not take the typing.
    m_searchOverlay->searchBar().setFieldFocused(focused && m_searchOverlay->showsSearchBar());
}

void LauncherView::bindPaging() {
    m_scrollLibraryPager->setArbiter(&m_paging->arbiter());
    m_scrollLibraryPager->setEnabled(m_appStore.preferences().showsAppLibrary());
    m_paging->setScrollModeLibrary(m_scrollLibraryPager);
    // The page step is read at each event instead of being captured once, so a resize between two
    // scroll events is taken into account.
    m_scrollCatcher->onScroll = [this](const ScrollEvent& event) {
        m_paging->handleScroll(event, m_metrics->containerSize().width() + m_metrics->pageGap());
    };
    // The page is also written outside the paging controller, for example by resetCurrentPage().
    // This carries the stored page over to the row on screen.
    connect(&m_appStore.state(), &LauncherState::currentPageChanged, m_paging,
            [this] { m_paging->syncPageForExternalChange(m_appStore.state().currentPage()); });
    connect(m_drag, &LauncherDragController::draggingItemIDChanged, m_paging,
            [this] { m_paging->arbiter().setDrag(m_drag->isDragging()); });
    connect(&m_appStore.preferences(), &LauncherPreferences::showsAppLibraryChanged, m_paging,
            [this](bool shows) {
                m_scrollLibraryPager->setEnabled(shows);
                // The library page comes after the grid's pages. With grid pages 0 to 2 the
                // library is page 3; once it is switched off page 3 no longer exists, and a
                // current page of 3 has to be brought back into range.
                m_paging->clampCurrentPage();
            });
}

// Call this in paged mode only, after makePagedGrid() has run. Q_ASSERT is compiled out of release
// builds, where a null pointer would be dereferenced.
LauncherPagedGrid& LauncherView::pagedGrid() const {
    Q_ASSERT(m_pagedGrid);
    return *m_pagedGrid;
}

ScrollModeGridArea* LauncherView::scrollModeArea() const {
    return m_scrollModeArea;
}

// Passes the selection to whichever grid exists. It is also called after a change of strategy, as
// a newly made grid has not received the earlier signals.
void LauncherView::updateGridSelection() {
    const bool active = m_keyboard->isKeyboardNavigationActive();
    const std::optional<int> selected = m_keyboard->selectedIndex();
    if (m_pagedGrid)
        m_pagedGrid->setKeyboardSelection(active, selected);
    if (m_scrollModeArea)
        m_scrollModeArea->setKeyboardSelection(active, selected);
}

// Each mode's grid is made afresh when the mode is chosen, wired to the paging engine.
// The library page alone, or as the paged deck's last page.
LibraryPagedHost* LauncherView::makeLibraryPage(QWidget* parent) {
    // The empty frame loses nothing: handleItemTap() uses the frame for folders only, and this
    // page hands over apps.
    return new LibraryPagedHost(
        m_appStore, m_appStore.preferences(),
        [this](const AppInfo& app) { handleItemTap(LauncherItem::app(app), QRectF()); },
        // An open card, or a drag in it, holds the scroll and pointer input: no page turns.
        [this](bool claim) { m_paging->arbiter().setLibrary(claim); }, parent);
}

QWidget* LauncherView::makePagedGrid(QWidget* parent) {
    auto* grid = new LauncherPagedGrid(m_appStore, *m_drag, *m_rename, *m_metrics, parent);
    grid->onItemTap = [this](const LauncherItem& item, QRectF frame) { handleItemTap(item, frame); };
    grid->onEmptyTap = [this] { handleGridEmptyTap(); };
    grid->setLibraryPageFactory([this](QWidget* parent) { return makeLibraryPage(parent); });
    new PointerPagingGesture(grid, *m_paging, [this] { return isFolderOpen(); });
    // Signals report changes only. Without these two calls a grid made in the middle of a session
    // would keep its default offset and interaction state until the next movement.
    grid->setPagingInteractionActive(m_paging->isPagingInteractionActive());
    grid->setRenderedOffset(m_paging->scrollState().renderedOffset());
    connect(m_paging, &LauncherPagingController::pagingInteractionActiveChanged, grid,
            &LauncherPagedGrid::setPagingInteractionActive);
    connect(&m_paging->scrollState(), &ScrollInteractionState::renderedOffsetChanged, grid,
            &LauncherPagedGrid::setRenderedOffset);
    // The dots' highlight slides with the row.
    m_pageDots->setRenderedOffset(m_paging->scrollState().renderedOffset());
    // The grid is the context object although the slot serves the dots, so the connection ends
    // when the grid is replaced. With the view as context, each return to paged mode would add one
    // more slot.
    connect(&m_paging->scrollState(), &ScrollInteractionState::renderedOffsetChanged, grid,
            [this](double offset) { m_pageDots->setRenderedOffset(offset); });
    m_pagedGrid = grid;
    return grid;
}

QWidget* LauncherView::makeScrollModeArea(QWidget* parent) {
    auto* area = new ScrollModeGridArea(
        {m_appStore, *m_paging, *m_scrollLibraryPager, *m_drag, *m_dragGrid, *m_rename, *m_metrics},
        [this](const LauncherItem& item, QRectF frame) { handleItemTap(item, frame); }, parent);
    m_scrollModeArea = area;
    return area;
}

void LauncherView::chooseGridStrategy() {
    const bool scrolls = m_appStore.preferences().navigationModeValue() == LauncherNavigationMode::scroll;
    const GridSurface::Strategy strategy =
        scrolls ? GridSurface::Strategy::scrolling : GridSurface::Strategy::paged;
    if (m_gridSurface->strategy() == strategy)
        return;
    // The new grid knows neither layout nor selection, so both are pushed to it after the switch.
    // The drag's content size is recorded again only once the view has appeared, as onAppear()
    // makes the first record.
    m_gridSurface->setStrategy(strategy);
    layoutLayers();
    updateGridSelection();
    if (m_hasAppeared)
        recordContentSize();
}

void LauncherView::setDisplayTraits(DisplayTraits traits) {
    if (traits == m_traits)
        return;
    m_traits = traits;
    // The backdrop and an open folder panel are told directly; the grids get the fullscreen flag's
    // effect through config() in layoutLayers().
    m_backdrop->setDisplayTraits(traits);
    if (m_folderOverlay)
        m_folderOverlay->setFullscreen(traits.isFullscreen());
    layoutLayers();
}

// Each count is raised to at least 1, so the layout is not asked to fit zero columns, rows or
// items: a stored 0 becomes 1, while 7 stays 7.
GridConfig LauncherView::config() const {
    const LauncherPreferences& preferences = m_appStore.preferences();
    return {m_traits.isFullscreen(), std::max(1, int(preferences.gridColumns())),
            std::max(1, int(preferences.gridRows())), std::max(1, preferences.itemsPerPage())};
}

bool LauncherView::isFolderOpen() const {
    return m_appStore.state().openFolder().has_value();
}

void LauncherView::chooseContent() {
    const LauncherState& state = m_appStore.state();
    // One of the three contents is shown at a time, and a switched-off app grid wins over the
    // rest. The notice needs an empty result and a search text, so a launcher without items still
    // shows the grid when nothing is being searched.
    if (!m_appStore.preferences().showsAppGrid())
        m_content = Content::library;
    else if (state.filteredItems().isEmpty() && !state.searchText().isEmpty())
        m_content = Content::emptySearch;
    else
        m_content = Content::grid;
    m_library->setVisible(m_content == Content::library);
    m_emptySearch->setVisible(m_content == Content::emptySearch);
    m_gridSurface->setVisible(m_content == Content::grid);
}

void LauncherView::layoutLayers() {
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    const GridConfig grid = config();
    const LauncherLayoutSpacing spacing = LauncherLayout::spacing(area.size(), grid.isFullscreen);
    const double topInset = spacing.gridTopInset();
    const double bottomInset = spacing.bottomPadding;
    // With a height of 800 and insets of 100 and 60, the grid gets 640. A window shorter than its
    // insets would give zero or less, so the height stops at 1.
    const double gridHeight = std::max(area.height() - topInset - bottomInset, 1.0);
    const LauncherLayoutCells cells =
        LauncherLayout::cells(QSizeF(std::max(area.width(), 1.0), gridHeight), grid.columns, grid.rows,
                              grid.isFullscreen, spacing.scale, LauncherFittingPreference::current());
    const double centering = LauncherLayout::centeringOffset(gridHeight, grid.rows, cells);

    m_backdrop->setGeometry(rect());
    m_contentLayer->setGeometry(rect());
    // The surface covers the whole view; the insets reach the grids through gridLayout instead of
    // through a smaller geometry.
    m_gridSurface->setGeometry(rect());
    const std::optional<FolderInfo>& open = m_appStore.state().openFolder();
    // A folder with the id "42" is named "folder_42" here, which has to match the item ids in the
    // grids. With no folder open there is no name.
    const std::optional<QString> hiddenItemID =
        open ? std::optional<QString>(QStringLiteral("folder_") + open->id) : std::nullopt;
    const LauncherGridAreaLayout gridLayout{area.size(), spacing,   cells,        topInset,
                                            bottomInset, centering, grid.columns, grid.itemsPerPage};
    if (m_pagedGrid) {
        m_pagedGrid->setGridLayout(gridLayout);
        m_pagedGrid->setFolderOpen(open.has_value(), hiddenItemID);
    }
    if (m_scrollModeArea) {
        m_scrollModeArea->setGridLayout(gridLayout);
        m_scrollModeArea->setFolderOpen(open.has_value(), hiddenItemID);
    }
    // The library rests between the insets but is not cut at their lines: its cards scroll on
    // under the search row and down to the window's edge.
    m_library->setGeometry(rect());
    // The lower inset is what the grid height leaves over: 800 - 100 - 640 = 60, the same as
    // bottomInset. When the height was raised to 1 the two differ: a window of 150 gives 150 - 100
    // - 1 = 49.
    m_library->setContentInsets(topInset, area.height() - topInset - gridHeight);
    m_library->setIconSize(cells.iconSize);
    QRect notice(QPoint(0, 0), m_emptySearch->sizeHint());
    notice.moveCenter(rect().center());
    m_emptySearch->setGeometry(notice);
    m_pageDots->setArea(area, spacing);
    m_searchOverlay->layoutRow(area.size(), spacing);
    // The library reaches under the search row, so the row is put on top of its siblings to stay
    // visible and clickable.
    m_searchOverlay->raise();
    if (m_folderOverlay)
        m_folderOverlay->setGeometry(rect());
    // One page step is the width plus the gap: 1200 with a gap of 40 gives 1240. It changes with
    // the window, so each layout passes it on.
    m_paging->updatePageWidth(area.width() + spacing.pageGap);
}

void LauncherView::resizeEvent(QResizeEvent*) {
    layoutLayers();
    // Sizes before the first show may be provisional and are not recorded; onAppear() makes the
    // first record.
    if (m_hasAppeared)
        recordContentSize();
}

void LauncherView::recordContentSize() {
    // The edge bands of a drag lie in the grid area, in the drag's window coordinates.
    m_drag->setContentSize(m_gridSurface->size(), m_gridSurface->mapTo(window(), QPointF(0, 0)));
    LauncherState& state = m_appStore.state();
    // Recorded only while the stored size is still 0 by 0, so the first real size stays as the
    // reference and later resizes leave it alone.
    if (state.referenceContentSize().isNull() || state.referenceContentSize() == QSizeF(0, 0))
        state.setReferenceContentSize(size());
}

void LauncherView::showEvent(QShowEvent*) {
    // Installed at each show and removed at each hide, so that a hidden launcher does not handle
    // keys. The rest of the setup runs at the first show only.
    m_keyHandler->install();
    if (!m_hasAppeared)
        onAppear();
}

void LauncherView::hideEvent(QHideEvent*) {
    m_keyHandler->remove();
}

void LauncherView::onAppear() {
    // Set before the steps below, so that a resize or change of grid they set off already records
    // the content size.
    m_hasAppeared = true;
    AppLog::info(QStringLiteral("LauncherView.onAppear: begin"));
    recordContentSize();
    m_keyboard->setupInitialSelection();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_windowObserver =
        center.addObserver(LauncherWindowNotifications::shown, this, [this](const Notification&) {
            m_keyboard->resetForWindowShown();
            setSearchFieldFocused(false);
            // Written to the state directly, not through the view's own setter, so dimming left
            // from the last use goes at once instead of fading after the window is back.
            m_appStore.state().setBackgroundDimmed(false);
            scheduleContentReveal();
        });
    m_windowHiddenObserver =
        center.addObserver(LauncherWindowNotifications::hidden, this, [this](const Notification&) {
            m_keyboard->resetForWindowHidden();
            setSearchFieldFocused(false);
            // A drag or swipe still under way is ended here, so that none is carried over into the
            // next show.
            m_drag->cancelDrag();
            m_paging->cancelInteractive();
            // Hidden, the row can rest on its page at once: a cancelled swipe on a page that the hide's
            // reset leaves unchanged would otherwise show the row displaced at the next show.
            m_paging->scrollState().syncPage(m_appStore.state().currentPage());
        });
    m_keyboard->deactivate();
    m_keyboard->clampSelection();
    m_appStore.display().scanIfNeededOnAppear();
    scheduleContentReveal();
    AppLog::info(QStringLiteral("LauncherView.onAppear: end"));
}

void LauncherView::scheduleContentReveal() {
    // Both onAppear() and the window's shown notice can schedule this. The flag is therefore
    // tested when the block runs, not when it is queued: the first block fades the content in and
    // later ones return.
    DispatchQueue::main().asyncAfter(60ms, this, [this] {
        LauncherState& state = m_appStore.state();
        if (state.contentRevealed())
            return;
        AppLog::info(QStringLiteral("content.reveal: fade in"));
        // The flag goes first, because the opacity stays 0 while it is false and the animation
        // would run unseen.
        state.setContentRevealed(true);
        m_reveal.animate(1, AppMotion::entrance);
    });
}

void LauncherView::updateContentOpacity() {
    const LauncherState& state = m_appStore.state();
    // The product of two fades: a grid opacity of 0.5 with the reveal at 0.4 gives 0.2. The clamp
    // keeps an animation value outside 0 to 1 from leaving the valid range.
    const double opacity =
        FolderContentTransition::gridOpacity(state.contentRevealed(), isFolderOpen(),
                                             m_drag->isExitingFolder(), m_dimming.value()) *
        (state.contentRevealed() ? std::clamp(m_reveal.value(), 0.0, 1.0) : 0);
    m_contentOpacity = opacity;
    // Behind an open folder the grid is not painted at all; only the hand-off out of a folder and the
    // reveal fade draw it translucent.
    const bool hidden = opacity <= 0 && isFolderOpen();
    m_contentLayer->setVisible(!hidden);
    // A graphics effect makes Qt draw the whole layer through it, so none is kept when it would
    // change nothing. Removing it from the widget also deletes it, which is why the pointer is
    // cleared with it.
    if (opacity >= 1 || hidden) {
        m_contentLayer->setGraphicsEffect(nullptr);
        m_opacityEffect = nullptr;
        return;
    }
    // One effect serves the whole fade; later steps only change its opacity.
    if (!m_opacityEffect) {
        m_opacityEffect = new GridOpacityEffect(m_contentLayer);
        m_contentLayer->setGraphicsEffect(m_opacityEffect);
    }
    m_opacityEffect->setOpacity(opacity);
}

void LauncherView::updateFolderOverlay() {
    const bool open = isFolderOpen();
    // Acts only when state and panel disagree. Replacing one open folder by another, or changing
    // its contents, therefore keeps the existing panel.
    if (open == bool(m_folderOverlay))
        return;
    if (!open) {
        delete m_folderOverlay;
        m_folderOverlay = nullptr;
        return;
    }
    m_folderOverlay = new FolderOverlayView(
        {m_appStore, *m_folderPresentation, *m_metrics, *m_drag, *m_rename}, m_traits.isFullscreen(), this);
    m_folderOverlay->onClose = [this] { closeOpenFolder(); };
    m_folderOverlay->onLaunchApp = [this](const AppInfo& app) { launchApp(app); };
    m_folderOverlay->setGeometry(rect());
    // Right above the grid's layer, under anything stacked over it (the drag overlay).
    const QObjectList siblings = children();
    // The sibling list above is a copy taken before this call, since raising a widget moves it to
    // the end of its parent's list.
    m_folderOverlay->raise();
    // Looks for the first widget above the content layer and goes under it: with content layer,
    // drag overlay and panel in the list, the panel lands between the first two. If the content
    // layer were not found, indexOf() would give -1, the loop would start at 0 and end at once,
    // and the panel would stay on top.
    for (qsizetype i = siblings.indexOf(m_contentLayer) + 1; i >= 1 && i < siblings.size(); ++i) {
        auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (widget && widget != m_folderOverlay) {
            m_folderOverlay->stackUnder(widget);
            break;
        }
    }
    // A child widget created after its parent is shown stays hidden until it is shown itself.
    m_folderOverlay->show();
}

void LauncherView::clampCurrentPage() {
    m_paging->clampCurrentPage();
}

void LauncherView::turnPageDuringDrag(int page) {
    m_paging->performSmoothPageFlipDuringDrag(page);
}

void LauncherView::handleItemTap(const LauncherItem& item, std::optional<QRectF> sourceFrame) {
    if (const AppInfo* app = item.appInfo()) {
        launchApp(*app);
    } else if (const FolderInfo* folder = item.folderInfo()) {
        // A missing, null or zero-width frame gives the folder no place to open from, so the frame
        // the drag controller has for the item is used instead. Items activated by key take this
        // path.
        const bool usable = sourceFrame && !sourceFrame->isNull() && sourceFrame->width() > 0;
        m_folderPresentation->open(*folder, usable ? sourceFrame : m_drag->frame(item.id()));
        setBackgroundDimmed(true);
    }
}

void LauncherView::launchApp(const AppInfo& app) {
    // The application is opened from the callback handed to hideWindow(), not from here. The
    // lambda holds copies of the function and the path, so it depends on neither the view nor the
    // app reference when it runs.
    m_appStore.hideWindow([open = m_openApplication, path = app.url] {
        if (open)
            open(path);
    });
}

void LauncherView::closeOpenFolder() {
    // A copy, not a reference: closing can clear the open folder in the state, and
    // restoreSelection() still needs it afterwards.
    const std::optional<FolderInfo> folder = m_appStore.state().openFolder();
    if (!folder)
        return;
    m_folderPresentation->close();
    setBackgroundDimmed(false);
    m_keyboard->restoreSelection(*folder);
    setSearchFieldFocused(true);
}

void LauncherView::closeOpenFolderIfMissing() {
    const std::optional<FolderInfo>& open = m_appStore.state().openFolder();
    if (!open)
        return;
    // Compared by id, so a folder that was renamed or whose apps changed stays open.
    for (const FolderInfo& folder : m_appStore.state().folders()) {
        if (folder.id == open->id)
            return;
    }
    m_folderPresentation->resetClosed();
    // This runs the openFolderChanged slot at once, which deletes the panel and clears the dimming
    // flag. The call below then finds the flag already false and starts no fade.
    m_appStore.state().setOpenFolder(std::nullopt);
    setBackgroundDimmed(false);
}

void LauncherView::setBackgroundDimmed(bool dimmed) {
    if (m_appStore.state().isBackgroundDimmed() == dimmed)
        return;
    // The animation must start before the flag is written. The flag's slot compares the
    // animation's target with the new state, finds them equal and lets the fade run; in the other
    // order it would jump to the end value.
    m_dimming.animate(dimmed ? 1 : 0, AppMotion::dim);
    m_appStore.state().setBackgroundDimmed(dimmed);
}

void LauncherView::handleGridEmptyTap() {
    // The release that ends a drag, or a click right after it, is no tap on the background.
    if (m_drag->consumeClickSuppression())
        return;
    const LauncherState& state = m_appStore.state();
    // A tap on the background hides the launcher only in fullscreen, and not while a folder is
    // open, its name is being edited or the settings are shown. Nothing is launched, so
    // hideWindow() gets an empty callback.
    if (!m_traits.isFullscreen() || state.openFolder() || state.isFolderNameEditing() ||
        state.isSettingsPresented())
        return;
    m_appStore.hideWindow({});
}
