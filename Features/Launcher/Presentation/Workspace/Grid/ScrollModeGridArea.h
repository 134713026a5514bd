#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridAreaLayout.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppStoreDragGrid;
class GridScrollingStrategy;
class LauncherDragController;
class LauncherGridMetrics;
class LauncherPagingController;
class LauncherRenameController;
class LauncherVerticalScrollGrid;
class LauncherViewModel;
class LibraryScrollHost;
class ScrollModeLibraryPagerModel;

// The grid area in the scroll navigation mode: the two-page pager with the vertical grid first and,
// when the library is shown, the library beside it. While it exists it writes the laid-out grid
// metrics and the paging width, lets an icon dragged near the grid's top or bottom edge scroll the
// grid, and tells the shared arbiter when an icon drag starts or ends.
class ScrollModeGridArea : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        LauncherViewModel& appStore;
        LauncherPagingController& paging;
        ScrollModeLibraryPagerModel& pager;
        LauncherDragController& drag;
        // The engine's grid, which asks this area to scroll during a drag.
        AppStoreDragGrid& dragGrid;
        LauncherRenameController& rename;
        LauncherGridMetrics& metrics;
    };
    using Layout = LauncherGridAreaLayout;

    ScrollModeGridArea(Parts parts, std::function<void(const LauncherItem&, QRectF sourceFrame)> onItemTap,
                       QWidget* parent = nullptr);
    ~ScrollModeGridArea() override;

    void setGridLayout(const Layout& layout);
    void setFolderOpen(bool isOpen, const std::optional<QString>& hiddenItemID);
    // `selectedIndex` is a position among the visible items (ScrollModeGridIndex).
    void setKeyboardSelection(bool isActive, std::optional<int> selectedIndex);

    GridScrollingStrategy& strategy() const { return *m_strategy; }
    LauncherVerticalScrollGrid& grid() const { return *m_grid; }
    LibraryScrollHost& library() const { return *m_library; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onAppear();
    void captureGridMetrics();
    void bindDragAutoScroll(bool install);
    void onDragActiveChanged(bool active);

    Parts m_parts;
    Layout m_layout;
    LauncherVerticalScrollGrid* m_grid;
    LibraryScrollHost* m_library;
    GridScrollingStrategy* m_strategy;
};
