/*
 * Keeps the open folder's geometry, flight layer and panel in step with the launcher state. Nearly
 * every change ends in refresh(), which picks the folder, derives the panel and glass rectangles,
 * places the items, configures the flight and hands the same values to the panel if one is
 * mounted. The first show then prepares the images and starts the opening animation. The panel
 * comes and goes through the mount gate, so placePanel() also runs when the gate's content
 * changes, working from the values the last refresh stored.
 */
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"

#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"
#include "Features/Launcher/Presentation/Folder/FolderPanelGeometry.h"
#include "Features/Launcher/Presentation/Folder/FolderScrimHitLayer.h"
#include "Features/Launcher/Presentation/Folder/FolderView.h"
#include "Features/Launcher/Presentation/Folder/GridMountGate.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QPointer>

#include <algorithm>

FolderOverlayView::FolderOverlayView(Context context, bool isFullscreen, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_isFullscreen(isFullscreen)
    , m_scrim(new FolderScrimHitLayer(this))
    , m_flight(new FolderFlightLayerView(context.presentation, this))
    , m_gate(new GridMountGate(
          context.presentation, [this] { return buildPanel(); }, this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    // The callback is still the empty default here; the lambda reads it at the tap, so one
    // assigned after construction is the one called.
    m_scrim->onTap = [this] { onClose(); };
    LauncherState& state = context.appStore.state();
    connect(&state, &LauncherState::foldersChanged, this, &FolderOverlayView::refresh);
    connect(&state, &LauncherState::openFolderChanged, this, &FolderOverlayView::refresh);
    connect(&context.metrics, &LauncherGridMetrics::changed, this, &FolderOverlayView::refresh);
    connect(&context.presentation, &FolderPresentationController::sourceIconFrameChanged, this,
            &FolderOverlayView::refresh);
    // The flight layer covers the panel exactly while the panel's content is not mounted.
    connect(&context.presentation, &FolderPresentationController::panelContentMountedChanged, this,
            [this] { m_flight->setCoversPanel(!m_context.presentation.isPanelContentMounted()); });
    connect(&context.appStore.preferences(), &LauncherPreferences::showAppNameBelowIconChanged, this,
            &FolderOverlayView::refresh);
    connect(m_gate, &GridMountGate::contentChanged, this, &FolderOverlayView::placePanel);
    // The signal reports changes only, so the state at construction is applied by hand.
    m_flight->setCoversPanel(!context.presentation.isPanelContentMounted());
    refresh();
    placePanel();
}

FolderOverlayView::~FolderOverlayView() {
    // The panel reports to the drag engine and the rename as it goes: before the rest.
    delete m_gate;
    // panel() tests this pointer, so a call made later in the destruction gets null instead of a
    // deleted gate.
    m_gate = nullptr;
}

void FolderOverlayView::setFullscreen(bool isFullscreen) {
    if (isFullscreen == m_isFullscreen)
        return;
    m_isFullscreen = isFullscreen;
    refresh();
}

// The entry in the state's list wins over the open folder's own copy, so a change to the list
// shows even if that copy still holds the earlier value.
std::optional<FolderInfo> FolderOverlayView::shownFolder() const {
    const LauncherState& state = m_context.appStore.state();
    const std::optional<FolderInfo>& open = state.openFolder();
    if (!open)
        return std::nullopt;
    for (const FolderInfo& folder : state.folders()) {
        if (folder.id == open->id)
            return folder;
    }
    return open;
}

FolderView* FolderOverlayView::panel() const {
    return m_gate ? qobject_cast<FolderView*>(m_gate->content()) : nullptr;
}

double FolderOverlayView::scale() const {
    return std::max(1.0, devicePixelRatioF());
}

void FolderOverlayView::refresh() {
    const std::optional<FolderInfo> folder = shownFolder();
    // With no open folder the last folder and geometry stay in place, and the flight and panel
    // keep what they were given.
    if (!folder)
        return;
    // Must be worked out before m_folder is overwritten. The id counts as well, so another folder
    // with equal apps is still a change.
    const bool appsChanged = !m_folder || m_folder->apps != folder->apps || m_folder->id != folder->id;
    m_folder = folder;

    const LauncherGridMetrics::Values& grid = m_context.metrics.values();
    const bool showsLabel = m_context.appStore.preferences().showAppNameBelowIcon();
    const FolderGridLayout::CellSpec cell = FolderPanelGeometry::cellSpec(grid, showsLabel);
    m_layout =
        m_metricsCache.metrics({int(folder->apps.size()), grid.columns, double(width()), grid.scale, cell});
    m_panelRect = FolderPanelGeometry::panelRect(size(), m_layout);
    m_expandedGlass = FolderPanelGeometry::expandedGlassRect(m_panelRect, m_layout);

    // The source frame is in the window's coordinates: move it into the overlay's.
    std::optional<QRectF> cellFrame = m_context.presentation.sourceIconFrame();
    // Subtracts the overlay's origin within the window: with the overlay at (0, 40), a frame at
    // (100, 240) becomes (100, 200).
    if (cellFrame && window())
        cellFrame = cellFrame->translated(-QPointF(mapTo(window(), QPoint(0, 0))));
    const std::optional<QRectF> source = FolderPanelGeometry::folderGlassSourceRect(
        cellFrame, grid.iconSize, grid.labelGap, grid.labelHeight, showsLabel);
    // Without a usable source frame the plate starts at the panel's own glass and radius, so it
    // does not grow from an icon.
    m_collapsedGlass = source.value_or(m_expandedGlass);
    m_collapsedRadius =
        source ? FolderPanelGeometry::collapsedRadius(*source) : FolderPanelGeometry::expandedRadius;

    QList<SurfaceTile> tiles;
    tiles.reserve(folder->apps.size());
    for (const AppInfo& app : folder->apps)
        tiles.append({app.id(), app.name, IconSourceResolver::shared().displayIcon(app)});
    m_items = SurfaceItem::make(tiles, m_layout, m_collapsedGlass, m_panelRect, grid.iconSize);

    m_scrim->setGeometry(rect());
    m_flight->setGeometry(rect());
    m_flight->configure(flightContent());
    // Before the first show nothing is prepared here, as showEvent() does it once the overlay
    // appears.
    if (appsChanged && m_hasAppeared)
        rebuildFlightAssets();
    placePanel();
}

FolderFlightLayerContent FolderOverlayView::flightContent() const {
    const FolderGridLayout::CellSpec& cell = m_layout.cell;
    // Icons are drawn from at least 24 points: a cell icon of 20 gives 24, one of 48 stays 48. The
    // two functions below repeat this expression, and all three must agree so that the images
    // warmed are of the size the flight content names.
    const double targetIcon = std::max(24.0, cell.iconSize);
    FolderFlightLayerContent content;
    content.items.reserve(m_items.size());
    for (const SurfaceItem& surface : m_items) {
        FolderFlightLayerItem item;
        item.id = item.key = surface.id();
        item.collapsed = surface.collapsed;
        item.expanded = surface.expanded;
        item.previewTile = surface.previewTile;
        item.isPreviewSlot = surface.isPreviewSlot;
        item.pointSize = targetIcon;
        item.scale = scale();
        // The text stays unset under the conditions for which warmFlightArtifacts() makes no label
        // either.
        if (cell.showsLabel && !surface.name().isEmpty())
            item.labelText = surface.name();
        item.labelFontSize = cell.labelFontSize;
        content.items.append(item);
    }
    content.collapsedGlass = m_collapsedGlass;
    content.collapsedRadius = m_collapsedRadius;
    content.expandedGlass = m_expandedGlass;
    content.expandedRadius = FolderPanelGeometry::expandedRadius;
    content.targetIcon = targetIcon;
    content.labelSize = QSizeF(cell.cellWidth, cell.labelHeight);
    content.labelGap = cell.labelGap;
    content.materialOpacity = m_context.appStore.preferences().materialOpacity();
    content.scrimMaxAlpha = 0.5;
    content.isFullscreen = m_isFullscreen;
    content.containerFill = AppColor::surface();
    content.containerStroke = AppColor::borderSubtle();
    content.scrimColor = AppColor::scrim();
    return content;
}

// Makes the assets twice: at once, from what is ready, so that opening need not wait, and again
// when the icons have been warmed.
void FolderOverlayView::rebuildFlightAssets() {
    const FolderGridLayout::CellSpec cell = m_layout.cell;
    const double targetIcon = std::max(24.0, cell.iconSize);
    // The warm-up can finish after the overlay is gone; the pointer then reads null and the
    // completion does nothing.
    QPointer<FolderOverlayView> self(this);
    const QList<SurfaceItem> items = m_items;
    warmFlightArtifacts([self, items, targetIcon, cell] {
        if (!self)
            return;
        self->m_assets.assets = FolderFlightAssets::make(items, targetIcon, cell, self->scale());
        // Nothing observes the box: the readers are told.
        self->m_flight->apply(self->m_flight->progress());
        if (FolderView* panel = self->panel())
            panel->refreshTiles();
    });
    m_assets.assets = FolderFlightAssets::make(items, targetIcon, cell, scale());
}

// The completion goes with the icon requests alone; the labels are asked for afterwards and it
// does not wait for them.
void FolderOverlayView::warmFlightArtifacts(std::function<void()> completion) {
    const FolderGridLayout::CellSpec& cell = m_layout.cell;
    const double targetIcon = std::max(24.0, cell.iconSize);
    if (targetIcon <= 0) {
        completion();
        return;
    }
    QList<IconRasterizer::WarmRequest> requests;
    requests.reserve(m_items.size());
    for (const SurfaceItem& item : m_items)
        requests.append({item.icon(), item.id(), targetIcon, scale()});
    IconRasterizer::shared().warmInBackground(requests, std::move(completion));
    // Leaves out the labels only; the icon requests are already under way.
    if (!cell.showsLabel || cell.cellWidth <= 0 || cell.labelHeight <= 0 || cell.labelFontSize <= 0)
        return;
    const QFont font = FolderFlightGeometry::labelFont(cell.labelFontSize);
    const QColor color = FolderFlightGeometry::labelColor();
    for (const SurfaceItem& item : m_items) {
        // The returned label is dropped: the call is made to have the rasterizer prepare it for
        // later.
        if (!item.name().isEmpty())
            FolderLabelRasterizer::shared().label(item.name(), font, color,
                                                  QSizeF(cell.cellWidth, cell.labelHeight), scale());
    }
}

// The gate calls this when it needs the panel. The new panel is a child of the overlay and has no
// folder or geometry until placePanel() runs.
QWidget* FolderOverlayView::buildPanel() {
    auto* panel = new FolderView(
        {m_context.appStore, m_context.drag, m_context.rename, m_context.presentation, m_assets}, this);
    panel->onClose = [this] { onClose(); };
    panel->onLaunchApp = [this](const AppInfo& app) { onLaunchApp(app); };
    return panel;
}

void FolderOverlayView::placePanel() {
    FolderView* view = panel();
    if (!view || !m_folder)
        return;
    view->setFolder(*m_folder);
    view->setLayout(m_layout);
    // Widget geometry is in whole numbers, so the rectangle is rounded outwards: a left of 100.5
    // and a width of 600 become 100 and 601, and no edge is cut off.
    view->setGeometry(m_panelRect.toAlignedRect());
    // Puts the panel above the scrim's hit layer and the flight layer, which are its siblings.
    view->raise();
    view->show();
}

// The overlay's width is part of the metrics key and its size centres the panel, so both are
// worked out again.
void FolderOverlayView::resizeEvent(QResizeEvent*) {
    refresh();
}

void FolderOverlayView::showEvent(QShowEvent*) {
    // Showing the overlay again after a hide does not replay the opening.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    refresh();
    rebuildFlightAssets();
    // Comes last, so the animation starts with current geometry and with the images already
    // requested.
    m_context.presentation.animateOpen();
}
