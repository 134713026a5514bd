#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class ScrollModeLibraryPager;
class ScrollModeLibraryPagerModel;

// The scroll mode's arrangement: the two-page pager with the vertical grid first and the library
// second, and the change notices the grid area acts on (the arrangement shown, a new page width, the
// library switched, an icon drag started or ended). No change notice fires for the first value.
class GridScrollingStrategy : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onAppear = [] {};
        std::function<void(double)> onChangePageWidth = [](double) {};
        std::function<void(bool)> onChangeShowsLibrary = [](bool) {};
        std::function<void(bool)> onChangeDragActive = [](bool) {};
    };

    GridScrollingStrategy(ScrollModeLibraryPagerModel& model, QWidget* grid, QWidget* library,
                          Callbacks callbacks, QWidget* parent = nullptr);

    void setShowsLibrary(bool showsLibrary);
    void setPageWidth(double pageWidth);
    void setDragging(bool isDragging);
    ScrollModeLibraryPager& pager() const { return *m_pager; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScrollModeLibraryPager* m_pager;
    Callbacks m_callbacks;
    bool m_hasAppeared = false;
    // The first value of each is the initial one.
    std::optional<bool> m_showsLibrary;
    std::optional<double> m_pageWidth;
    std::optional<bool> m_isDragging;
};
