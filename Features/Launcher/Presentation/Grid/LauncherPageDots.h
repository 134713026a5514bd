#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QWidget>

#include <functional>

class LauncherGridMetrics;
class LauncherViewModel;

// The row of page dots under the paged grid: the current page's dot active and enlarged, the
// highlight sliding with the row's offset during a swipe, a click asking for that page. The widget
// covers only the row, so it never takes clicks meant for the grid.
class LauncherPageDots : public QWidget {
    Q_OBJECT

public:
    LauncherPageDots(LauncherViewModel& hub, LauncherGridMetrics& metrics, QWidget* parent = nullptr);

    std::function<void(int page)> onSelect = [](int) {};

    // The launcher area the row sits at the bottom of, and its spacing values.
    void setArea(const QRectF& area, const LauncherLayoutSpacing& spacing);
    void setRenderedOffset(double offset);

    int pageCount() const;
    bool isShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    double hitSide() const { return m_spacing.pageDotSize * 1.5; }
    double pitch() const { return m_spacing.pageDotSize + m_spacing.pageDotGap; }

    LauncherViewModel& m_hub;
    LauncherGridMetrics& m_metrics;
    QRectF m_area;
    LauncherLayoutSpacing m_spacing;
    double m_renderedOffset = 0;
};
