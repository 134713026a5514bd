#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGrid.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGridModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryChevronTile.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppIconMetrics.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The drag engine owns the grid it drags on; the collection's grid model belongs to the library
// page, which may let go of it while the engine still puts a cancelled drag back: the engine holds
// it shared.
class SharedCollectionGrid final : public LauncherDragGrid {
public:
    explicit SharedCollectionGrid(std::shared_ptr<CollectionAppsGridModel> model)
        : m_model(std::move(model)) {}

    QList<LauncherItem> items() const override { return m_model->items(); }
    void setItems(const QList<LauncherItem>& items) override { m_model->setItems(items); }
    LauncherDragCapabilities capabilities() const override { return m_model->capabilities(); }
    void refreshAfterMutation() override { m_model->refreshAfterMutation(); }
    void persistOrder() override { m_model->persistOrder(); }

private:
    std::shared_ptr<CollectionAppsGridModel> m_model;
};

} // namespace

// The tile after the last app, closing the card: a soft square with a double chevron back.
class CollectionAppsGrid::CollapseTile : public QWidget {
public:
    explicit CollapseTile(CollectionAppsGrid* grid)
        : QWidget(grid)
        , m_grid(grid) {
        setToolTip(Bundle::main().localizedString(QStringLiteral("AppLibraryCollapse")));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double side = width();
        LibraryChevronTile::paint(painter, rect(), AppIconMetrics::visibleSide(side),
                                  LibraryChevronTile::collapseSymbolSize(side), false, palette());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_grid->onCollapse();
    }

private:
    CollectionAppsGrid* m_grid;
};

CollectionAppsGrid::CollectionAppsGrid(QWidget* parent)
    : QWidget(parent)
    , m_collapse(new CollapseTile(this)) {}

// A drag still running is put back without telling anyone: the owner goes with this grid.
CollectionAppsGrid::~CollectionAppsGrid() {
    if (m_drag) {
        disconnect(m_drag, nullptr, this, nullptr);
        m_drag->cancelDrag();
    }
}

QRectF CollectionAppsGrid::cellRect(int index, double side, double spacing, int columns) {
    const int n = std::max(1, columns);
    const double step = side + spacing;
    return {(index % n) * step, (index / n) * step, side, side};
}

QSizeF CollectionAppsGrid::contentSize(int appCount, double side, double spacing, int columns) {
    const int n = std::max(1, columns);
    const int rows = std::max(1, (appCount + 1 + n - 1) / n);
    return {side * n + spacing * (n - 1), side * rows + spacing * std::max(0, rows - 1)};
}

void CollectionAppsGrid::setProps(const Props& props) {
    if (props == m_props)
        return;
    const bool newModel = props.model != m_props.model;
    if (newModel)
        dropDragController();
    m_props = props;
    sync();
    if (newModel && isVisible())
        installDragControllerIfNeeded();
}

void CollectionAppsGrid::sync() {
    const QList<AppInfo> apps = m_props.model ? m_props.model->apps() : QList<AppInfo>();
    const int columns = m_props.columns;
    resize(contentSize(int(apps.size()), m_props.side, m_props.spacing, columns).toSize());
    QHash<QString, LauncherCellView*> previous = std::move(m_cells);
    m_cells.clear();
    for (int index = 0; index < apps.size(); ++index) {
        const QString id = LauncherItem::app(apps[index]).id();
        LauncherCellView* cell = previous.take(id);
        const bool wasPlaced = cell != nullptr;
        if (!cell) {
            cell = new LauncherCellView(this);
            cell->setCallbacks({[this](const QString& itemID, QRectF) {
                                    for (const AppInfo& app : m_props.model->apps()) {
                                        if (LauncherItem::app(app).hasId(itemID))
                                            return onActivate(app);
                                    }
                                },
                                [this](const QString& itemID, QPointF press, QRectF frame) {
                                    if (!m_props.isDraggable || !m_drag)
                                        return;
                                    for (const AppInfo& app : m_props.model->apps()) {
                                        if (LauncherItem::app(app).hasId(itemID))
                                            return m_drag->startDrag(LauncherItem::app(app), press, frame);
                                    }
                                },
                                {}, // the grid reports the frames from its own layout
                                [this] { return m_drag && m_drag->consumeClickSuppression(); }});
        }
        m_cells.insert(id, cell);
        m_slides.place(id, cell, cellRect(index, m_props.side, m_props.spacing, columns).toAlignedRect(),
                       wasPlaced);
        cell->setContent(content(apps[index], index));
        cell->setToolTip(apps[index].name);
        cell->show();
        reportFrame(id);
    }
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        if (m_drag)
            m_drag->setFrame(QRectF(), it.key());
        m_slides.forget(it.key());
        it.value()->hide();
        // Later: the cell may be the one whose click led here.
        it.value()->deleteLater();
    }
    m_collapse->setGeometry(
        cellRect(int(apps.size()), m_props.side, m_props.spacing, columns).toAlignedRect());
    updateIcons(reach(), true);
}

void CollectionAppsGrid::setVisibleBand(const QRectF& band) {
    if (m_band == band)
        return;
    const std::pair<int, int> previous = reach();
    m_band = band;
    updateIcons(previous, true);
}

std::pair<int, int> CollectionAppsGrid::cellsIn(const QRectF& area, int count, double side, double spacing,
                                                int columns) {
    const int n = std::max(1, columns);
    const double step = side + spacing;
    const int firstRow = std::max(0, int(std::floor(area.top() / step)));
    const int endRow = std::max(0, int(std::floor(area.bottom() / step)) + 1);
    return {std::min(count, firstRow * n), std::min(count, endRow * n)};
}

std::pair<int, int> CollectionAppsGrid::reach() const {
    const int count = m_props.model ? int(m_props.model->apps().size()) : 0;
    if (!m_band)
        return {0, count};
    const QRectF ahead = m_band->adjusted(0, -m_band->height(), 0, m_band->height());
    return cellsIn(ahead, count, m_props.side, m_props.spacing, m_props.columns);
}

// A cell that shows draws its icon now; one ahead takes it from the cache, and one further away
// holds none, so that the grid keeps no more bitmaps alive than the cache's bound.
std::optional<QImage> CollectionAppsGrid::icon(const AppInfo& app, int index) const {
    const auto [first, end] = reach();
    if (index < first || index >= end)
        return std::nullopt;
    IconRasterizer& rasterizer = IconRasterizer::shared();
    const double scale = devicePixelRatioF();
    if (!m_band || cellRect(index, m_props.side, m_props.spacing, m_props.columns).intersects(*m_band))
        return rasterizer.rasterized(IconSourceResolver::shared().displayIcon(app), app.url, m_props.side,
                                     scale);
    return rasterizer.cached(app.url, m_props.side, scale);
}

void CollectionAppsGrid::updateIcons(std::pair<int, int> previous, bool warmAhead) {
    if (!m_props.model)
        return;
    const QList<AppInfo> apps = m_props.model->apps();
    const std::pair<int, int> now = reach();
    for (const auto [first, end] : {previous, now}) {
        for (int index = first; index < std::min(end, int(apps.size())); ++index) {
            if (LauncherCellView* cell = m_cells.value(LauncherItem::app(apps[index]).id()))
                cell->setContent(content(apps[index], index));
        }
    }
    if (!warmAhead || !m_band)
        return;
    // Back on the main queue (or at once, when all of it was queued already): the cells ahead take
    // what the warm-up drew, without asking for more.
    IconRasterizer::shared().warmInBackground(nearRequests(apps, now), [self = QPointer(this), now] {
        if (self && self->reach() == now)
            self->updateIcons(now, false);
    });
}

// The cells of the reach, those that show first, then the others nearest them, those cached too: the
// warm-up's limits then fall on the same cells each time the band moves a little, and what it draws
// never pushes out the icons that show.
QList<IconRasterizer::WarmRequest> CollectionAppsGrid::nearRequests(const QList<AppInfo>& apps,
                                                                    std::pair<int, int> reach) const {
    const auto [bandFirst, bandEnd] =
        cellsIn(*m_band, int(apps.size()), m_props.side, m_props.spacing, m_props.columns);
    const auto distance = [bandFirst, bandEnd](int index) {
        return index < bandFirst ? bandFirst - index : std::max(0, index - bandEnd + 1);
    };
    QList<int> near;
    for (int index = reach.first; index < std::min(reach.second, int(apps.size())); ++index)
        near.append(index);
    std::stable_sort(near.begin(), near.end(), [&](int a, int b) { return distance(a) < distance(b); });
    const double scale = devicePixelRatioF();
    QList<IconRasterizer::WarmRequest> requests;
    for (int index : near)
        requests.append(
            {IconSourceResolver::shared().displayIcon(apps[index]), apps[index].url, m_props.side, scale});
    return requests;
}

LauncherCellView::Content CollectionAppsGrid::content(const AppInfo& app, int index) const {
    LauncherCellView::Content content;
    content.itemID = LauncherItem::app(app).id();
    content.itemName = app.name;
    content.icon = icon(app, index);
    content.showsLabel = false;
    content.reservesLabelSpace = false;
    content.iconSize = m_props.side;
    content.labelWidth = m_props.side;
    content.labelHeight = 0;
    content.labelFontSize = 11;
    content.labelGap = 0;
    content.isDimmed = m_drag && m_drag->isDraggingItem(content.itemID);
    // Every grid opens its apps on a click; only a collection's grid also drags.
    content.isEnabled = true;
    content.canActivate = !m_drag || !m_drag->isDragging();
    content.canDrag = m_props.isDraggable;
    content.frameEpoch = m_frameEpoch;
    return content;
}

void CollectionAppsGrid::reportFrame(const QString& itemID) {
    if (!m_drag)
        return;
    const bool shown = isVisible();
    m_drag->setFrame(
        shown ? QRectF(m_slides.frame(itemID)).translated(mapTo(window(), QPoint(0, 0))) : QRectF(), itemID);
}

void CollectionAppsGrid::reportFrames() {
    ++m_frameEpoch;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        reportFrame(it.key());
}

void CollectionAppsGrid::installDragControllerIfNeeded() {
    if (m_drag || !m_props.model)
        return;
    m_drag = new LauncherDragController(std::make_unique<SharedCollectionGrid>(m_props.model), this);
    m_drag->setEventRoot(this);
    connect(m_drag, &LauncherDragController::draggingItemIDChanged, this,
            &CollectionAppsGrid::dragStateChanged);
    onControllerChange(m_drag);
    reportFrames();
}

// A running drag is put back, the drag reported over and the engine reported gone. The engine goes
// later: this may run inside its own drop (a stored order that refreshes the page).
void CollectionAppsGrid::dropDragController() {
    if (!m_drag)
        return;
    LauncherDragController* drag = std::exchange(m_drag, nullptr);
    disconnect(drag, nullptr, this, nullptr);
    drag->cancelDrag();
    m_reportedDragging = false;
    onDragActiveChange(false);
    onControllerChange(nullptr);
    drag->deleteLater();
    dragStateChanged();
}

void CollectionAppsGrid::dragStateChanged() {
    const bool dragging = m_drag && m_drag->isDragging();
    if (m_props.model) {
        const QList<AppInfo> apps = m_props.model->apps();
        for (int index = 0; index < apps.size(); ++index) {
            if (LauncherCellView* cell = m_cells.value(LauncherItem::app(apps[index]).id()))
                cell->setContent(content(apps[index], index));
        }
    }
    if (dragging != m_reportedDragging) {
        m_reportedDragging = dragging;
        onDragActiveChange(dragging);
    }
}

void CollectionAppsGrid::showEvent(QShowEvent*) {
    installDragControllerIfNeeded();
    reportFrames();
}

void CollectionAppsGrid::hideEvent(QHideEvent*) {
    dropDragController();
}

void CollectionAppsGrid::moveEvent(QMoveEvent*) {
    reportFrames();
}
