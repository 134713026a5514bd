#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class PagedOffsetView;
class ScrollModeLibraryPagerModel;

// The view of the scroll mode's two-page pager: the vertical grid and, while the model is enabled,
// the library beside it, shifted together by the model's offset. A left-button drag anywhere inside
// (cells included) that goes 6 points sideways before it goes up or down moves the pages; the view
// only watches those presses and moves, so the cells' own clicks and icon drags keep working.
class ScrollModeLibraryPager : public QWidget {
    Q_OBJECT

public:
    static constexpr double minimumDistance = 6;

    ScrollModeLibraryPager(ScrollModeLibraryPagerModel& model, QWidget* grid, QWidget* library,
                           QWidget* parent = nullptr);
    ~ScrollModeLibraryPager() override;

    QWidget* grid() const { return m_grid; }
    QWidget* library() const { return m_library; }
    bool isTrackingHorizontalDrag() const { return m_dragAxis == Qt::Horizontal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPages();
    bool isInside(QObject* object) const;
    void press(QPointF globalPosition);
    void move(QPointF globalPosition);
    void release(QPointF globalPosition);

    ScrollModeLibraryPagerModel& m_model;
    PagedOffsetView* m_offsetView;
    QWidget* m_row;
    QPointer<QWidget> m_grid;
    QPointer<QWidget> m_library;
    std::optional<QPointF> m_pressAt;
    std::optional<Qt::Orientation> m_dragAxis;
};
