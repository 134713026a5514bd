#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QRectF>
#include <QScrollArea>

#include <functional>
#include <optional>

class LauncherDragController;
class LauncherGridPage;
class LauncherRenameController;
class LauncherViewModel;

// The grid of the scroll navigation mode: every filtered item except the empty cells in one tall grid
// of `columns` columns, centred, scrolling vertically with no scroll bars over a transparent
// background. Positions are those of the visible list (ScrollModeGridIndex): the keyboard selection
// highlights the cell at its position, and a tap opens that cell's item. Only the rows in view and a
// view's height above and below have cells; those off screen, and all of them while the grid is
// hidden, show the bitmaps the background warm-up has drawn, and the rows and the warm-up follow as
// the grid scrolls.
class LauncherVerticalScrollGrid : public QScrollArea {
    Q_OBJECT

public:
    struct Layout {
        int columns = 1;
        LauncherLayoutCells cells;
        double topInset = 0;
        double bottomInset = 0;
        double centeringOffset = 0;

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    LauncherVerticalScrollGrid(LauncherViewModel& appStore, LauncherDragController& drag,
                               LauncherRenameController& rename, QWidget* parent = nullptr);

    std::function<void(const LauncherItem&, QRectF sourceFrame)> onItemTap = [](const LauncherItem&, QRectF) {
    };

    void setGridLayout(const Layout& layout);
    // False while a folder is open: no cell reacts and nothing is selected.
    void setInteractive(bool isInteractive);
    void setHiddenItemID(const std::optional<QString>& itemID);
    // `selectedIndex` is a position in the visible list.
    void setKeyboardSelection(bool isActive, std::optional<int> selectedIndex);
    // Raised when a bitmap warm-up drew something: the cells pick up the new bitmaps.
    int bitmapEpoch() const { return m_bitmapEpoch; }

    LauncherGridPage& page() const { return *m_page; }
    const QList<LauncherItem>& visibleItems() const { return m_visible; }
    // The rows that have cells, and those on screen, first and last included (empty when none).
    struct Rows {
        int first = 0;
        int last = -1;

        friend bool operator==(const Rows&, const Rows&) = default;
    };
    Rows cellRows() const { return m_cellRows; }
    Rows rowsOnScreen() const { return m_rowsOnScreen; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void revealSelection();
    // Refreshes when a scroll moved other rows into view.
    void followScroll();
    Rows rowsWithin(double top, double bottom) const;
    // Warms the bitmaps of the rows that have cells.
    void warmRowsWithCells();

    LauncherViewModel& m_appStore;
    LauncherGridPage* m_page;
    QWidget* m_holder;
    Layout m_layout;
    bool m_isInteractive = true;
    std::optional<QString> m_hiddenItemID;
    bool m_isKeyboardNavigationActive = false;
    std::optional<int> m_selectedIndex;
    int m_bitmapEpoch = 0;
    bool m_wasShown = false;
    // What the warm-up was last asked for.
    struct WarmTarget {
        QList<LauncherItem> items;
        LauncherLayoutCells cells;
        double scale = 0;

        friend bool operator==(const WarmTarget&, const WarmTarget&) = default;
    };
    WarmTarget m_warmTarget;
    QList<LauncherItem> m_visible;
    Rows m_cellRows;
    Rows m_rowsOnScreen;
};
