#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Grid/GridConfig.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Host/NotificationCenter.h"
#include "Platform/Animation/AnimatedValue.h"
#include "Platform/DesignSystem/DisplayTraits.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class AppStoreDragGrid;
class DragOverlayView;
class FolderOverlayView;
class FolderPresentationController;
class GridSurface;
class KeyboardNavigationController;
class LauncherBackdrop;
class LauncherDragController;
class LauncherEmptySearchView;
class LauncherGridContextMenus;
class LauncherGridMetrics;
class LauncherKeyHandler;
class LauncherPageDots;
class LauncherPagedGrid;
class LauncherPagingController;
class LauncherRenameController;
class LauncherSearchOverlay;
class LauncherViewModel;
class LibraryPagedHost;
class GridOpacityEffect;
class ScrollEventCatcher;
class ScrollModeGridArea;
class ScrollModeLibraryPagerModel;

// The root of the launcher window's content: owns the per-window controllers, stacks the backdrop,
// the grid area and the page dots with geometry from the launcher layout, opens an app (hiding the
// window first) or a folder when an item is tapped, and reacts to the window being shown or hidden.
class LauncherView : public QWidget {
    Q_OBJECT

public:
    // Opens an application bundle or desktop entry by path; the result is not awaited.
    using OpenApplication = std::function<void(const QString& path)>;
    enum class Content { library, emptySearch, grid };

    LauncherView(LauncherViewModel& appStore, DisplayTraits traits, OpenApplication openApplication,
                 QWidget* parent = nullptr);
    ~LauncherView() override;

    void setDisplayTraits(DisplayTraits traits);
    GridConfig config() const;
    bool isFolderOpen() const;
    Content content() const { return m_content; }

    void handleItemTap(const LauncherItem& item, std::optional<QRectF> sourceFrame);
    void launchApp(const AppInfo& app);
    void closeOpenFolder();
    void closeOpenFolderIfMissing();
    void handleGridEmptyTap();

    // The grid of the navigation mode: the paged grid, or the scroll mode's area (none in the other).
    GridSurface& gridSurface() const { return *m_gridSurface; }
    LauncherPagedGrid& pagedGrid() const;
    ScrollModeGridArea* scrollModeArea() const;
    LauncherPageDots& pageDots() const { return *m_pageDots; }
    LauncherBackdrop& backdrop() const { return *m_backdrop; }
    LauncherDragController& drag() const { return *m_drag; }
    DragOverlayView& dragOverlay() const { return *m_dragOverlay; }
    LauncherGridMetrics& metrics() const { return *m_metrics; }
    LauncherPagingController& paging() const { return *m_paging; }
    ScrollModeLibraryPagerModel& scrollLibraryPager() const { return *m_scrollLibraryPager; }
    FolderPresentationController& folderPresentation() const { return *m_folderPresentation; }
    LauncherGridContextMenus& contextMenus() const { return *m_contextMenus; }
    KeyboardNavigationController& keyboard() const { return *m_keyboard; }
    LauncherKeyHandler& keyHandler() const { return *m_keyHandler; }
    LauncherRenameController& rename() const { return *m_rename; }
    LauncherSearchOverlay& searchOverlay() const { return *m_searchOverlay; }
    bool isSearchFieldFocused() const;
    void setSearchFieldFocused(bool focused);
    // The open folder's layer over the grid; none while no folder is open.
    FolderOverlayView* folderOverlay() const { return m_folderOverlay; }
    // The grid's opacity behind an open folder (times the reveal fade).
    double contentOpacity() const { return m_contentOpacity; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onAppear();
    void scheduleContentReveal();
    void setBackgroundDimmed(bool dimmed);
    void chooseContent();
    void layoutLayers();
    void recordContentSize();
    void updateContentOpacity();
    void clampCurrentPage();
    void turnPageDuringDrag(int page);
    void updateDragOverlay();
    void updateFolderOverlay();
    void observeState();
    void observeKeyboard();
    // Turns the grid to a page for the keyboard, through the paging engine.
    void animateToPage(int page, bool animated);
    void bindPaging();
    QWidget* makePagedGrid(QWidget* parent);
    LibraryPagedHost* makeLibraryPage(QWidget* parent);
    QWidget* makeScrollModeArea(QWidget* parent);
    void chooseGridStrategy();
    void updateGridSelection();

    LauncherViewModel& m_appStore;
    DisplayTraits m_traits;
    OpenApplication m_openApplication;
    LauncherPagingController* m_paging;
    LauncherGridMetrics* m_metrics;
    // The drag engine's grid over the view model's layout, owned by the engine.
    AppStoreDragGrid* m_dragGrid = nullptr;
    LauncherDragController* m_drag;
    FolderPresentationController* m_folderPresentation;
    LauncherRenameController* m_rename;
    KeyboardNavigationController* m_keyboard;
    LauncherKeyHandler* m_keyHandler = nullptr;
    ScrollModeLibraryPagerModel* m_scrollLibraryPager;
    ScrollEventCatcher* m_scrollCatcher;

    LauncherBackdrop* m_backdrop;
    QWidget* m_contentLayer;
    GridSurface* m_gridSurface;
    QPointer<LauncherPagedGrid> m_pagedGrid;
    QPointer<ScrollModeGridArea> m_scrollModeArea;
    LibraryPagedHost* m_library;
    LauncherEmptySearchView* m_emptySearch;
    LauncherPageDots* m_pageDots;
    LauncherSearchOverlay* m_searchOverlay;
    DragOverlayView* m_dragOverlay;
    LauncherGridContextMenus* m_contextMenus;
    GridOpacityEffect* m_opacityEffect = nullptr;
    FolderOverlayView* m_folderOverlay = nullptr;
    double m_contentOpacity = 0;
    AnimatedValue<double> m_reveal{0};
    // How far the grid has faded behind an open folder: 0 shown, 1 dimmed.
    AnimatedValue<double> m_dimming{0};
    Content m_content = Content::grid;

    bool m_hasAppeared = false;
    std::optional<NotificationCenter::Token> m_windowObserver;
    std::optional<NotificationCenter::Token> m_windowHiddenObserver;
};
