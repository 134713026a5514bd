/*
 * Places, paints and hit-tests the row of page dots. Page count and visibility are worked out from
 * the launcher state and preferences at each call and not stored, so the signals connected here
 * lead to relayout(), which sets the widget's geometry and visibility. The area and spacing come
 * from setArea(); during a swipe only the rendered offset changes, which repaints the highlight
 * over dots that keep their places.
 */
#include "Features/Launcher/Presentation/Grid/LauncherPageDots.h"

#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageDotsModel.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/DesignSystem/AppColor.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

LauncherPageDots::LauncherPageDots(LauncherViewModel& appStore, LauncherGridMetrics& metrics, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_metrics(metrics) {
    const LauncherState& state = appStore.state();
    const LauncherPreferences& preferences = appStore.preferences();
    // Queued, so relayout() runs from the event loop after the code that changed the state has
    // returned, and reads what holds then.
    for (auto signal : {&LauncherState::filteredItemsChanged, &LauncherState::currentPageChanged})
        connect(&state, signal, this, &LauncherPageDots::relayout, Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::showPageIndicatorChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::navigationModeChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::gridColumnsChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    connect(&preferences, &LauncherPreferences::gridRowsChanged, this, &LauncherPageDots::relayout,
            Qt::QueuedConnection);
    // The page stride only turns the offset into a share of a page, so a repaint is enough.
    connect(&metrics, &LauncherGridMetrics::changed, this, qOverload<>(&QWidget::update));
}

int LauncherPageDots::pageCount() const {
    return LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size())
        .pageCount();
}

bool LauncherPageDots::isShown() const {
    const WorkspaceDeck deck =
        LauncherPageSlicer::deck(m_appStore.preferences(), m_appStore.state().filteredItems().size());
    return LauncherPageDotsModel::isShown(m_appStore.preferences(), deck, m_appStore.state().currentPage());
}

void LauncherPageDots::setArea(const QRectF& area, const LauncherLayoutSpacing& spacing) {
    m_area = area;
    m_spacing = spacing;
    relayout();
}

void LauncherPageDots::setRenderedOffset(double offset) {
    if (offset == m_renderedOffset)
        return;
    m_renderedOffset = offset;
    update();
}

// The row of click targets stands on the bottom padding, centred across the area.
void LauncherPageDots::relayout() {
    const int count = pageCount();
    // Dots of size 8 with a gap of 4 have targets 12 wide and 16 apart, so three pages take 2 * 16
    // + 12 = 44.
    const double width = (count - 1) * pitch() + hitSide();
    const double height = hitSide();
    const QRectF row(m_area.center().x() - width * 0.5,
                     m_area.bottom() - m_spacing.pageDotsBottomPadding - height, width, height);
    setGeometry(row.toAlignedRect());
    setVisible(isShown() && m_spacing.pageDotSize > 0);
    update();
}

LauncherPageDotsModel::Row LauncherPageDots::row() const {
    return LauncherPageDotsModel::row(m_appStore.state().currentPage(), pageCount(), m_renderedOffset,
                                      m_metrics.pageStride());
}

// The widget covers whole pixels around the row: the dots are placed from the row's exact place.
QPointF LauncherPageDots::firstCentre() const {
    // Has to match the row in relayout(). In an area from 0 to 101 a row 44 wide starts at 28.5
    // but the widget at 28; the 0.5 left over moves the first centre to 0.5 + 6 = 6.5.
    const double width = (pageCount() - 1) * pitch() + hitSide();
    const QPointF rowOrigin(m_area.center().x() - width * 0.5,
                            m_area.bottom() - m_spacing.pageDotsBottomPadding - hitSide());
    return rowOrigin - QPointF(pos()) + QPointF(hitSide() * 0.5, hitSide() * 0.5);
}

QPointF LauncherPageDots::dotCentre(int page) const {
    return QPointF(pos()) + firstCentre() + QPointF(page * pitch(), 0);
}

void LauncherPageDots::paintEvent(QPaintEvent*) {
    const LauncherPageDotsModel::Row row = this->row();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(row.opacity);
    const QColor inactive = AppColor::indicatorInactive();
    QColor active = AppColor::indicatorActive();
    const double size = m_spacing.pageDotSize;
    const QPointF first = firstCentre();
    for (int i = 0; i < row.dots.size(); ++i) {
        const auto& dot = row.dots[i];
        const QPointF centre = first + QPointF(i * pitch(), 0);
        // The model's largest scale is 0.82 + 0.36 = 1.18, below the click target's 1.5, so an
        // enlarged dot is not cut off at the widget's edge.
        const double radius = size * dot.scale * 0.5;
        painter.setBrush(inactive);
        painter.drawEllipse(centre, radius, radius);
        // The alpha is read afresh from AppColor because `active` still carries the previous dot's
        // weight.
        active.setAlphaF(float(dot.weight) * AppColor::indicatorActive().alphaF());
        painter.setBrush(active);
        painter.drawEllipse(centre, radius, radius);
    }
}

void LauncherPageDots::mousePressEvent(QMouseEvent* event) {
    // A press left unaccepted goes on to the parent, as happens while a folder is open.
    event->setAccepted(event->button() == Qt::LeftButton && !m_appStore.state().openFolder());
}

void LauncherPageDots::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_appStore.state().openFolder())
        return;
    const double x = event->position().x() - (firstCentre().x() - hitSide() * 0.5);
    // A plain cast would turn -0.5 into page 0; floor() gives -1, which is rejected. With targets
    // 12 wide and 16 apart, x = 27 lies 11 into page 1's target, while x = 30 lies 14 in, in the
    // gap, and selects nothing.
    const int page = int(std::floor(x / pitch()));
    if (page >= 0 && page < pageCount() && x - page * pitch() <= hitSide())
        onSelect(page);
}
