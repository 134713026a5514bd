#pragma once

#include <QPointF>
#include <QPointer>
#include <QScrollArea>

// Scrolls a vertically scrolling grid step by step while an icon is dragged near its top or bottom
// edge. Holds the scroll area weakly: it does nothing once the area is gone.
class ScrollViewScroller {
public:
    explicit ScrollViewScroller(QScrollArea* scrollArea = nullptr)
        : m_scrollArea(scrollArea) {}

    void setScrollArea(QScrollArea* scrollArea) { m_scrollArea = scrollArea; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // `windowPoint` in the area's window coordinates. Within min(height / 3, 48) points of the top
    // edge it scrolls up by `step`, of the bottom edge down; true when the content moved (false at
    // either end, outside the bands, or without an area).
    bool autoScroll(QPointF windowPoint, double step) const;

private:
    QPointer<QScrollArea> m_scrollArea;
};
