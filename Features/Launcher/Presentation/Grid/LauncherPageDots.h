#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageDotsModel.h"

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
    LauncherPageDots(LauncherViewModel& appStore, LauncherGridMetrics& metrics, QWidget* parent = nullptr);

    std::function<void(int page)> onSelect = [](int) {};

    // The launcher area the row sits at the bottom of, and its spacing values.
    void setArea(const QRectF& area, const LauncherLayoutSpacing& spacing);
    void setRenderedOffset(double offset);

    int pageCount() const;
    bool isShown() const;
    // What the row shows now: the highlight's position, each dot's weight and scale, the row's
    // opacity.
    LauncherPageDotsModel::Row row() const;
    // The centre of page `page`'s dot, in the coordinates of the area given to setArea().
    QPointF dotCentre(int page) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    // Each dot stands centred in a square click target of 1.5 times its size; the targets are
    // `pageDotGap` apart.
    double hitSide() const { return m_spacing.pageDotSize * 1.5; }
    double pitch() const { return hitSide() + m_spacing.pageDotGap; }
    // The first dot's centre inside the widget.
    QPointF firstCentre() const;

    LauncherViewModel& m_appStore;
    LauncherGridMetrics& m_metrics;
    QRectF m_area;
    LauncherLayoutSpacing m_spacing;
    double m_renderedOffset = 0;
};
