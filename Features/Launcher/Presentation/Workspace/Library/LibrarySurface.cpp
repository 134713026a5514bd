/*
 * Paints the library's cards, lets one of them open in place, and turns clicks, tooltips and menu
 * requests into actions on the model or the app callback. A change in the model leads to relayout,
 * which computes the target frames. An opening or closing card runs one shared move of all frames,
 * m_disclosure, and a pair of fades of its own. Painting and hit testing both read the frames of
 * the moment from cardFrames, so they agree while cards move. Settled closed cards are drawn from
 * stored pictures, and the settled open card leaves its apps to the child grid, which updateGrid
 * shows or hides.
 */
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurface.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/CollectionDestinationMenu.h"
#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"
#include "Features/Launcher/Presentation/Menu/MenuGlyphs.h"
#include "Features/Launcher/Presentation/Menu/MenuText.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGrid.h"
#include "Features/Launcher/Presentation/Workspace/Library/DragPreviewLayer.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryCardQuadrants.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryChevronTile.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Host/Bundle.h"
#include "Host/Dispatch.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppIconMetrics.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Below each card: a spacing of 8 and a title line of 20.
constexpr double titleSpacing = 8;
constexpr double titleHeight = 20;
constexpr double rowGap = 16;
// Counts only in the minimum height, below the lowest frame, and moves no card.
constexpr double bottomPadding = 24;
// The open card's content appears this long after the card starts to open or close.
constexpr auto expandedFadeDelay = 80ms;

// Linear and not clamped: 0 gives `from`, 1 gives `to`, and a value past 1 goes beyond `to`. From
// x 10 to x 30 at 0.25 the result is x 15.
QRectF lerp(const QRectF& from, const QRectF& to, double t) {
    return {from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
            from.width() + (to.width() - from.width()) * t,
            from.height() + (to.height() - from.height()) * t};
}

// Keeps the centre of `rect`, whatever its size, so a side larger than `rect` reaches out evenly
// on both sides.
QRectF centredSquare(const QRectF& rect, double side) {
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

} // namespace

// The two opacities of a card that opens or closes: its closed content and its open content.
struct LibrarySurface::CardFade {
    // These defaults describe a closed card; fade() replaces them with the form the card really
    // had before the first change is animated.
    AnimatedValue<double> closed{1.0};
    AnimatedValue<double> expanded{0.0};
};

// Takes the card that is open in the model as already shown, so a surface made while a card is
// open starts with it open instead of animating it.
LibrarySurface::LibrarySurface(LibrarySurfaceModel& model, const LibraryMetrics& metrics,
                               std::function<void(const AppInfo&)> onSelect, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_metrics(metrics)
    , m_onSelect(std::move(onSelect))
    , m_shownExpandedID(model.expandedID())
    , m_grid(new CollectionAppsGrid(this))
    , m_previewLayer(new DragPreviewLayer(this)) {
    setMouseTracking(true);
    m_grid->hide();
    m_previewLayer->setIconSize(m_metrics.side());
    connect(&m_model, &LibrarySurfaceModel::dragControllerChanged, this,
            [this] { m_previewLayer->setDrag(m_model.dragController()); });
    // The grid never acts on its own: it reports an activated app, a collapse and its drag state
    // here, and they go on to the owner's callback or the model.
    m_grid->onActivate = [this](const AppInfo& app) {
        if (m_onSelect)
            m_onSelect(app);
    };
    m_grid->onCollapse = [this] { m_model.collapse(); };
    m_grid->onDragActiveChange = [this](bool active) { m_model.noteDragActive(active); };
    m_grid->onControllerChange = [this](LauncherDragController* drag) { m_model.noteDragController(drag); };
    // Each step of the move repaints the cards and checks the grid again, because the grid may
    // show only when the cards stand still.
    m_disclosure.onChange = [this](double) {
        update();
        updateGrid();
    };
    connect(&m_model, &LibrarySurfaceModel::sectionsChanged, this, [this] {
        // The pictures are kept by section id, and the check in drawCard does not see a changed
        // title or list of apps, so they have to go before the next paint.
        dropPictures();
        relayout(false);
    });
    connect(&m_model, &LibrarySurfaceModel::expandedIDChanged, this, &LibrarySurface::expandedChanged);
    // The open card's picture leaves its apps to the grid's cells, and a change of their number
    // changes its size: no picture has to go.
    connect(&m_model, &LibrarySurfaceModel::collectionGridChanged, this, [this] {
        // The number of apps decides the height of the open card, and with it the place of the
        // cards after it.
        relayout(false);
        // The open grid's apps changed (a live reorder, a refresh): inside the drag engine's
        // animation the cells slide to their places.
        if (m_grid->props().model && m_grid->props().model.get() == m_model.collectionGrid())
            m_grid->sync();
    });
    relayout(false);
}

LibrarySurface::~LibrarySurface() = default;

void LibrarySurface::setMetrics(const LibraryMetrics& metrics) {
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    m_previewLayer->setIconSize(m_metrics.side());
    // Spacing or padding inside a card can change while its outer size stays the same, which the
    // size check in drawCard would miss.
    dropPictures();
    relayout(false);
}

// The top inset moves all cards down, the bottom one only adds to the minimum height. The pictures
// stay, as they do not depend on where a card stands.
void LibrarySurface::setInsets(double top, double bottom) {
    if (top == m_topInset && bottom == m_bottomInset)
        return;
    m_topInset = top;
    m_bottomInset = bottom;
    relayout(false);
}

void LibrarySurface::setMaterialOpacity(double opacity) {
    if (opacity == m_materialOpacity)
        return;
    m_materialOpacity = opacity;
    // The glass is painted into the pictures with this opacity. The frames do not depend on it, so
    // a repaint is enough.
    dropPictures();
    update();
}

void LibrarySurface::dropPictures() {
    m_pictures.clear();
}

// Collects the input of the layout from the metrics and the model. The open card's height is set
// only when a card is open and follows from the number of its apps.
LibraryCardFlowLayout LibrarySurface::flowLayout() const {
    LibraryCardFlowLayout flow;
    flow.cardWidth = m_metrics.cardWidth();
    flow.cardHeight = m_metrics.cardHeight();
    flow.spacing = m_metrics.iconSpacing();
    flow.gap = rowGap;
    flow.columnCount = m_metrics.columnCount;
    flow.expandedIndex = m_model.expandedIndex();
    flow.expandedWidth = m_metrics.expandedWidth();
    if (flow.expandedIndex)
        flow.expandedHeight = m_metrics.expandedBlockHeight(int(gridApps(*flow.expandedIndex).size()));
    return flow;
}

// Where the cards come to rest, in this widget's coordinates. The layout knows nothing of the
// inset and padding: with an inset of 40 and a padding of 16, a card laid out at y 0 stands at y
// 56.
QList<QRectF> LibrarySurface::targetFrames() const {
    const auto result = flowLayout().layout(width(), int(m_model.sections().size()));
    QList<QRectF> frames;
    for (const QRectF& frame : result.frames)
        frames.append(frame.translated(0, m_topInset + m_metrics.pagePadding));
    return frames;
}

// The frames as they are on screen now: at rest the targets, during a move a blend of start and
// target. If sections came or went during a move, the two lists differ in length and cannot be
// paired, so the targets are used at once.
QList<QRectF> LibrarySurface::cardFrames() const {
    if (!m_disclosure.isAnimating() || m_fromFrames.size() != m_toFrames.size())
        return m_toFrames;
    QList<QRectF> frames;
    for (qsizetype index = 0; index < m_toFrames.size(); ++index)
        frames.append(lerp(m_fromFrames[index], m_toFrames[index], m_disclosure.value()));
    return frames;
}

// Animated, it starts a new move from the present frames. Not animated, it replaces the targets
// only: cards at rest jump there, while a running move keeps its start frames and heads for the
// new targets.
void LibrarySurface::relayout(bool animated) {
    // Read before the targets and the animation value are replaced, so a card toggled in the
    // middle of a move goes on from where it is seen and does not jump.
    if (animated)
        m_fromFrames = cardFrames();
    m_toFrames = targetFrames();
    double bottom = 0;
    // Start and target frames both count, so a closing card is not cut off while it shrinks: from
    // a bottom of 900 to one of 600, the height still has room for 900.
    for (const QRectF& frame : m_toFrames + m_fromFrames)
        bottom = std::max(bottom, frame.bottom());
    setMinimumHeight(int(std::ceil(bottom + bottomPadding + m_bottomInset)));
    if (animated) {
        // The last move left the value at 1, which would put the cards at their targets at once; 0
        // puts them at the start frames.
        m_disclosure.set(0);
        m_disclosure.animate(1, AppMotion::disclosure, [this] { relayout(false); });
    } else if (!m_disclosure.isAnimating()) {
        // At rest both lists are the same, so old start frames do not count in the height of the
        // next layout.
        m_fromFrames = m_toFrames;
    }
    update();
    updateGrid();
}

// True when the grid's cells draw this section's apps, in which case the painting and the warm-up
// leave them out. isVisibleTo asks about the grid itself, so the answer holds even while the page
// is hidden.
bool LibrarySurface::showsGrid(int section) const {
    return m_grid->isVisibleTo(this) && m_model.expandedIndex() == section;
}

// Shows the grid only when a card is open, its grid model exists, no card moves and the fade has
// ended. In every other state the grid is hidden and paintExpandedContent draws the apps. Calling
// it again in the same state is harmless, so relayout and the animation steps call it freely.
void LibrarySurface::updateGrid() {
    const std::optional<int> section = m_model.expandedIndex();
    // settledForm gives no value during a fade, and that compares unequal to true, so a card
    // halfway open counts as not settled.
    const bool settled = section && m_model.collectionGrid() && !m_disclosure.isAnimating() &&
                         settledForm(m_model.sections()[*section].id) == true;
    if (!settled) {
        if (!m_grid->isHidden()) {
            m_grid->hide();
            // With the grid gone the apps have to be painted here, which needs a new paint. The
            // same holds the other way round when the grid appears.
            update();
        }
        return;
    }
    const auto& open = m_model.sections()[*section];
    // Placed first, so that the cells know which of them show.
    m_grid->move(gridOrigin(*section).toPoint());
    // The band goes from this widget's coordinates to the grid's: with the grid at y 300 and a
    // band starting at y 500, the grid sees it from y 200.
    m_grid->setVisibleBand(visibleBand().translated(-m_grid->pos()));
    m_grid->setProps({m_model.sharedCollectionGrid(), m_metrics.side(), m_metrics.iconSpacing(),
                      gridColumns(), !open.isUnassigned});
    if (m_grid->isHidden()) {
        m_grid->show();
        // Under the dragged app's picture.
        m_grid->stackUnder(m_previewLayer);
        update();
    }
}

// Fades the card that was open back to its closed content and the new one to its open content,
// then moves all frames. Either card may be missing, as when the only open card closes.
void LibrarySurface::expandedChanged() {
    // Exchanged before the first call of fade(), which reads m_shownExpandedID to tell which form
    // a card had until now.
    const std::optional<QString> previous = std::exchange(m_shownExpandedID, m_model.expandedID());
    if (previous) {
        CardFade& closing = fade(*previous);
        closing.closed.animate(1, AppMotion::overlayDismiss);
        // The card is looked up by id again when the delay is over. Delays are equal, so the
        // latest change has the last word: a card opened at 0 ms and closed at 50 ms is due to
        // fade in at 80 ms and out again at 130 ms.
        DispatchQueue::main().asyncAfter(expandedFadeDelay, this, [this, id = *previous] {
            fade(id).expanded.animate(0, AppMotion::disclosure);
        });
    }
    if (m_shownExpandedID) {
        CardFade& opening = fade(*m_shownExpandedID);
        opening.closed.animate(0, AppMotion::overlayDismiss);
        DispatchQueue::main().asyncAfter(expandedFadeDelay, this, [this, id = *m_shownExpandedID] {
            fade(id).expanded.animate(1, AppMotion::disclosure);
        });
    }
    // Comes after the fades, because a card without an entry in m_fades reads as settled in its
    // new form at once.
    relayout(true);
}

// Makes a card's fade on first use. The entry is held by pointer, so a reference to it stays valid
// when another card's entry makes the hash grow.
LibrarySurface::CardFade& LibrarySurface::fade(const QString& id) {
    std::shared_ptr<CardFade>& entry = m_fades[id];
    if (!entry) {
        entry = std::make_shared<CardFade>();
        // m_shownExpandedID already holds the new state, so the form before it is the opposite:
        // the card now open starts with closed 1 and expanded 0, the one that was open with closed
        // 0 and expanded 1.
        const bool open = m_shownExpandedID == id;
        // A card that has not faded yet starts from the form it had before this change.
        entry->closed.set(open ? 1 : 0);
        entry->expanded.set(open ? 0 : 1);
        // Attached after the start values are set, so setting them does not call back here.
        entry->closed.onChange = [this](double) { update(); };
        entry->expanded.onChange = [this](double) {
            update();
            updateGrid();
        };
    }
    return *entry;
}

// Reads without making an entry. A card that has never faded is simply open or closed: the open
// one gives 0 here and 1 in expandedOpacity, the others 1 and 0.
double LibrarySurface::closedOpacity(const QString& id) const {
    const auto found = m_fades.constFind(id);
    if (found != m_fades.constEnd())
        return (*found)->closed.value();
    return m_shownExpandedID == id ? 0 : 1;
}

double LibrarySurface::expandedOpacity(const QString& id) const {
    const auto found = m_fades.constFind(id);
    if (found != m_fades.constEnd())
        return (*found)->expanded.value();
    return m_shownExpandedID == id ? 1 : 0;
}

// The frames and the fades run on their own clocks, so either can outlast the other and both are
// asked.
bool LibrarySurface::isAnimating() const {
    if (m_disclosure.isAnimating())
        return true;
    for (const auto& fade : m_fades) {
        if (fade->closed.isAnimating() || fade->expanded.isAnimating())
            return true;
    }
    return false;
}

// The apps of a card in display order: the open grid's, else the section's (also while a card
// closes, its grid model being gone already).
QList<AppInfo> LibrarySurface::gridApps(int section) const {
    // The index is not checked here: callers pass one that belongs to the present sections.
    const auto& sections = m_model.sections();
    if (m_model.collectionGrid() && m_model.expandedID() == sections[section].id)
        return m_model.collectionGrid()->apps();
    return sections[section].apps;
}

// The card without the title strip below it, 28 points less than its frame: a frame 200 high gives
// a surface 172 high. It follows a running move, and an index out of range gives an empty
// rectangle.
QRectF LibrarySurface::surfaceRect(int section) const {
    const QList<QRectF> frames = cardFrames();
    if (section < 0 || section >= frames.size())
        return {};
    const QRectF frame = frames[section];
    return frame.adjusted(0, 0, 0, -(titleSpacing + titleHeight));
}

int LibrarySurface::gridColumns() const {
    // At least one column, because gridCellRect divides by this number.
    return std::max(1, m_metrics.expandedColumnCount());
}

// The block of cells is centred across the card and starts at the padding from the top. With a
// surface 500 wide, a padding of 20, a side of 72, a spacing of 20 and 4 columns, the cells take
// 348 of 460 points and start 20 + 56 = 76 from the left.
QPointF LibrarySurface::gridOrigin(int section) const {
    const QRectF surface = surfaceRect(section);
    const int columns = gridColumns();
    const double content = m_metrics.side() * columns + m_metrics.iconSpacing() * (columns - 1);
    const double inner = surface.width() - 2 * m_metrics.cardPadding;
    return surface.topLeft() + QPointF(m_metrics.cardPadding + (inner - content) / 2, m_metrics.cardPadding);
}

// Quadrants run row by row without gaps: 0 and 1 above, 2 and 3 below. The last one, at the bottom
// right, holds the small icons.
QRectF LibrarySurface::quadrantRect(int section, int quadrant) const {
    const QRectF surface = surfaceRect(section);
    const double side = m_metrics.side();
    const QPointF origin = surface.topLeft() + QPointF(m_metrics.cardPadding, m_metrics.cardPadding);
    return {origin + QPointF((quadrant % 2) * side, (quadrant / 2) * side), QSizeF(side, side)};
}

// Cells run row by row: with 4 columns, index 6 is the third cell of the second row. An index
// equal to the number of apps is allowed and gives the place of the collapse tile.
QRectF LibrarySurface::gridCellRect(int section, int index) const {
    const int columns = gridColumns();
    const double step = m_metrics.side() + m_metrics.iconSpacing();
    const QPointF origin = gridOrigin(section) + QPointF((index % columns) * step, (index / columns) * step);
    return {origin, QSizeF(m_metrics.side(), m_metrics.side())};
}

// Gives the first cell and the one after the last, as the loops over it expect, with `area` in
// this widget's coordinates.
std::pair<int, int> LibrarySurface::gridCellsIn(int section, const QRectF& area, int count) const {
    return CollectionAppsGrid::cellsIn(area.translated(-gridOrigin(section)), count, m_metrics.side(),
                                       m_metrics.iconSpacing(), gridColumns());
}

// The part of the surface that shows through the parent, in the surface's own coordinates.
// Scrolled up by 300 in a parent 600 high, it runs from y 300 to y 900. Without a parent it is the
// whole surface.
QRectF LibrarySurface::visibleBand() const {
    const QWidget* viewport = parentWidget();
    if (!viewport)
        return rect();
    return QRectF(rect()).intersected(QRectF(mapFromParent(QPoint(0, 0)), viewport->size()));
}

// The bottom right place in the two by two block of small icons. Painting and hit testing share
// it, so the tile is hit where it is drawn.
QRectF LibrarySurface::overflowRect(int section) const {
    const QRectF block = centredSquare(quadrantRect(section, 3), 2 * m_metrics.miniCell());
    const double mini = m_metrics.miniCell();
    return {block.topLeft() + QPointF(mini, mini), QSizeF(mini, mini)};
}

// Finds what lies under a point with the same rectangles the painting uses. The title strip, the
// gaps and the area outside the rounded corners belong to no card. The model's open card is tested
// as open from the moment it changes, also while it still fades.
LibrarySurface::Hit LibrarySurface::hitAt(const QPointF& point) const {
    const auto& sections = m_model.sections();
    for (int section = 0; section < sections.size(); ++section) {
        const QRectF surface = surfaceRect(section);
        if (!AppCornerShape(AppCornerRole::card).path(surface).contains(point))
            continue;
        if (m_model.expandedID() == sections[section].id) {
            const int count = int(gridApps(section).size());
            // One step past the last app, since the cell after it is the collapse tile: with 5
            // apps, index 5 means collapse.
            for (int index = 0; index <= count; ++index) {
                if (gridCellRect(section, index).contains(point))
                    return {index == count ? Hit::Kind::collapse : Hit::Kind::app, section, index};
            }
            return {Hit::Kind::card, section, -1};
        }
        const LibraryCardQuadrants quadrants = LibraryCardQuadrants::make(int(sections[section].apps.size()));
        if (quadrants.overflowCount > 0 && overflowRect(section).contains(point))
            return {Hit::Kind::overflow, section, -1};
        for (int quadrant = 0; quadrant < quadrants.large.size(); ++quadrant) {
            // A negative entry is a quadrant without a large icon; a point there falls through to
            // the small icons or the card itself.
            if (quadrants.large[quadrant] >= 0 && quadrantRect(section, quadrant).contains(point))
                return {Hit::Kind::app, section, quadrants.large[quadrant]};
        }
        const QRectF block = centredSquare(quadrantRect(section, 3), 2 * m_metrics.miniCell());
        const double mini = m_metrics.miniCell();
        for (int slot = 0; slot < quadrants.minis.size(); ++slot) {
            const QRectF rect(block.topLeft() + QPointF((slot % 2) * mini, (slot / 2) * mini),
                              QSizeF(mini, mini));
            if (rect.contains(point))
                return {Hit::Kind::app, section, quadrants.minis[slot]};
        }
        return {Hit::Kind::card, section, -1};
    }
    return {};
}

void LibrarySurface::activate(const Hit& hit) {
    // A copy: opening or closing a card may refresh the list the section comes from.
    const auto sections = m_model.sections();
    if (hit.section < 0 || hit.section >= sections.size())
        return;
    const auto& section = sections[hit.section];
    switch (hit.kind) {
    case Hit::Kind::none:
        return;
    case Hit::Kind::card:
        // The background of a card works both ways, opening a closed card and closing an open one,
        // while the overflow tile only opens.
        m_model.toggle(section);
        return;
    case Hit::Kind::overflow:
        m_model.expand(section);
        return;
    case Hit::Kind::collapse:
        m_model.collapse();
        return;
    case Hit::Kind::app: {
        const QList<AppInfo> apps = gridApps(hit.section);
        if (hit.app < apps.size() && m_onSelect)
            m_onSelect(apps[hit.app]);
        return;
    }
    }
}

void LibrarySurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Only remembered here; the action waits for the release, which must hit the same thing.
    m_pressed = hitAt(event->position());
    // A press between the cards is the page's, not a card's: it goes on to the view holding the
    // page, so a drag there turns the launcher's pages like one on the grid's background (the moves
    // go on by themselves: this view takes none).
    if (m_pressed.kind == Hit::Kind::none)
        event->ignore();
}

void LibrarySurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared on taking it, so one press can lead to one action at most.
    const Hit pressed = std::exchange(m_pressed, Hit{});
    // The release of a press passed on goes the same way (Qt sends it to the widget pressed).
    if (pressed.kind == Hit::Kind::none) {
        event->ignore();
        return;
    }
    const Hit released = hitAt(event->position());
    // Kind, section and app all have to match: pressing one app and letting go over its neighbour
    // does nothing.
    if (released.kind == pressed.kind && released.section == pressed.section && released.app == pressed.app)
        activate(released);
}

// Gives null when the point is not on an app or the menu would have no entries, so callers have to
// check. Otherwise the menu belongs to `parent`.
QMenu* LibrarySurface::makeContextMenu(const QPointF& point, QWidget* parent) {
    const Hit hit = hitAt(point);
    if (hit.kind != Hit::Kind::app)
        return nullptr;
    const QList<AppInfo> apps = gridApps(hit.section);
    if (hit.app < 0 || hit.app >= apps.size())
        return nullptr;
    // A copy, because the menu stays open after this method returns and the lists may change
    // meanwhile. The store is held by a QPointer for the same reason: it may be gone when the
    // entry is chosen.
    const AppInfo app = apps[hit.app];
    LauncherViewModel& appStore = m_model.appStore();
    auto* menu = new LauncherMenu(parent);
    CollectionDestinationMenu::add(menu, app, appStore);
    if (appStore.collectionContaining(app)) {
        const QIcon icon =
            MenuGlyphs::icon(MenuGlyphs::Symbol::minusCircle, AppColor::textPrimary(menu->palette()));
        QAction* remove = menu->addAction(icon, MenuText::text("RemoveFromCollection"));
        connect(remove, &QAction::triggered, menu, [appStore = QPointer(&appStore), app] {
            if (appStore)
                appStore->removeFromCollection(app);
        });
    }
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

// Reaches here from the open grid's cells too: they leave the request to the page.
void LibrarySurface::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(event->pos(), this);
    if (!menu) {
        // Ignored, so that the request goes on to the parent widget.
        event->ignore();
        return;
    }
    // popup returns while the menu is still open, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LibrarySurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides the layout. The minimum height set there can lead to another resize, which
    // finds the same width and settles.
    relayout(false);
}

// The scroll area moves the surface: the grid's cells are somewhere else in the window now, and
// other ones show.
void LibrarySurface::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A hidden grid needs nothing: updateGrid gives it its place and band before it shows.
    if (!m_grid->isHidden()) {
        m_grid->reportFrames();
        m_grid->setVisibleBand(visibleBand().translated(-m_grid->pos()));
    }
}

QString LibrarySurface::toolTipAt(const QPointF& point) const {
    const Hit hit = hitAt(point);
    const auto& sections = m_model.sections();
    switch (hit.kind) {
    case Hit::Kind::app: {
        const QList<AppInfo> apps = gridApps(hit.section);
        return hit.app < apps.size() ? apps[hit.app].name : QString();
    }
    case Hit::Kind::collapse:
        return Bundle::main().localizedString(QStringLiteral("AppLibraryCollapse"));
    case Hit::Kind::overflow: {
        const int count = LibraryCardQuadrants::make(int(sections[hit.section].apps.size())).overflowCount;
        return Bundle::main().localizedString(QStringLiteral("AppLibraryMore")).arg(count);
    }
    default:
        return {};
    }
}

bool LibrarySurface::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Handled even without a text, so the surrounding widgets do not show a tooltip of their
        // own for this point.
        return true;
    }
    return QWidget::event(event);
}

void LibrarySurface::changeEvent(QEvent* event) {
    // Colours and title font are painted into the pictures, and drawCard does not compare them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        dropPictures();
    QWidget::changeEvent(event);
}

void LibrarySurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QList<QRectF> frames = cardFrames();
    for (int section = 0; section < frames.size(); ++section) {
        if (frames[section].intersects(event->rect()))
            drawCard(painter, section, frames[section], event->rect());
    }
    warmAhead();
}

// The icons of the cards a page above and below what shows, drawn in the background, so that a
// scroll finds them ready: a paint draws only the icons that show. The cards that show come first,
// and the icons cached already are asked for too, so that the warm-up's limits fall on the same icons
// at every paint.
void LibrarySurface::warmAhead() const {
    const QRectF band = visibleBand();
    // Three times the visible height: a band from 300 to 900 becomes one from -300 to 1500.
    const QRectF ahead = band.adjusted(0, -band.height(), 0, band.height());
    const double scale = devicePixelRatioF();
    QList<IconRasterizer::WarmRequest> requests;
    const auto want = [&](const AppInfo& app, double side) {
        // Address, side and scale have to be those paintIcon asks for, or the icon it looks up in
        // the cache would not be the one warmed here. Large and small icons are thus separate
        // requests.
        requests.append({IconSourceResolver::shared().displayIcon(app), app.url, side, scale});
    };
    const QList<QRectF> frames = cardFrames();
    // The first pass takes the cards that touch the visible band, the second those that touch only
    // the wider one.
    for (const bool shows : {true, false}) {
        for (int section = 0; section < frames.size(); ++section) {
            if (frames[section].intersects(band) != shows || !frames[section].intersects(ahead))
                continue;
            const QString& id = m_model.sections()[section].id;
            // The same threshold as in paintCard, so the icons asked for are those a paint would
            // need. A card in the middle of a fade can ask for both its forms.
            if (closedOpacity(id) > 0.001) {
                const QList<AppInfo>& apps = m_model.sections()[section].apps;
                const LibraryCardQuadrants quadrants = LibraryCardQuadrants::make(int(apps.size()));
                for (int app : quadrants.large) {
                    if (app >= 0)
                        want(apps[app], m_metrics.side());
                }
                for (int app : quadrants.minis)
                    want(apps[app], m_metrics.miniCell());
            }
            if (expandedOpacity(id) > 0.001 && !showsGrid(section)) {
                const QList<AppInfo> apps = gridApps(section);
                const auto [first, end] = gridCellsIn(section, ahead, int(apps.size()));
                for (int index = first; index < end; ++index)
                    want(apps[index], m_metrics.side());
            }
        }
    }
    if (!requests.isEmpty())
        IconRasterizer::shared().warmInBackground(requests);
}

// The card's form when it is not fading between forms: true open, false closed.
std::optional<bool> LibrarySurface::settledForm(const QString& id) const {
    const double closed = closedOpacity(id);
    const double expanded = expandedOpacity(id);
    if (closed >= 1 && expanded <= 0)
        return false;
    if (closed <= 0 && expanded >= 1)
        return true;
    return std::nullopt;
}

// A settled closed card comes from its picture, drawn on a device pixel; a card that fades or
// changes size (the one opening or closing) is painted as it is, and so is the open card, which may
// hold every app: as far as the paint reaches, never as a whole. A picture that lacks an icon (one
// off screen, not drawn yet) is drawn again at the next paint.
void LibrarySurface::drawCard(QPainter& painter, int section, const QRectF& frame, const QRectF& clip) {
    const QString& id = m_model.sections()[section].id;
    const std::optional<bool> form = settledForm(id);
    // Read before the icons are drawn: if it changes while the picture is made, the picture
    // carries the old number and is drawn again.
    const quint64 generation = IconRasterizer::shared().generation();
    const double scale = devicePixelRatioF();
    // Only the size is compared, so a card that merely moves to a new place still uses its
    // picture.
    const bool resizing = section < m_toFrames.size() && frame.size() != m_toFrames[section].size();
    if (form != false || resizing) {
        paintCard(painter, section, clip);
        return;
    }
    CardPicture& picture = m_pictures[id];
    if (picture.image.isNull() || !picture.complete || picture.size != frame.size() ||
        picture.iconGeneration != generation || picture.image.devicePixelRatio() != scale) {
        // Rounded up, so a fractional size loses no edge: 150.3 points at a scale of 1.5 are
        // 225.45 pixels and get 226.
        const QSize pixels(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)));
        picture = {QImage(pixels, QImage::Format_ARGB32_Premultiplied), frame.size(), generation};
        picture.image.setDevicePixelRatio(scale);
        picture.image.fill(Qt::transparent);
        QPainter card(&picture.image);
        card.setRenderHints(painter.renderHints());
        // paintCard works in the surface's coordinates; this brings the card's corner to the
        // corner of the image.
        card.translate(-frame.topLeft());
        picture.complete = paintCard(card, section, frame);
    }
    const QPointF at(std::round(frame.x() * scale) / scale, std::round(frame.y() * scale) / scale);
    painter.drawImage(at, picture.image);
}

// Paints glass, contents and title in that order, and returns false when an icon was not
// available, which keeps the card's picture from counting as complete.
bool LibrarySurface::paintCard(QPainter& painter, int section, const QRectF& clip) const {
    const auto& card = m_model.sections()[section];
    const QRectF surface = surfaceRect(section);
    const AppCornerShape shape(AppCornerRole::card);
    GlassPainter::paintGlass(painter, surface, shape,
                             GlassStyle{m_materialOpacity, GlassStyle::standard().cornerRadius}, palette());
    painter.save();
    // While the card changes size, its icons can reach past its edge; the clip holds them inside
    // the rounded shape.
    painter.setClipPath(shape.path(surface));
    bool complete = true;
    const double closed = closedOpacity(card.id);
    if (closed > 0.001) {
        painter.setOpacity(closed);
        complete = paintClosedContent(painter, section);
    }
    const double expanded = std::clamp(expandedOpacity(card.id), 0.0, 1.0);
    if (expanded > 0.001) {
        painter.setOpacity(expanded);
        // The painting stands before the &&, so the open content is drawn even when the closed
        // content lacked an icon. The icon loops keep the same order.
        complete = paintExpandedContent(painter, section, clip) && complete;
    }
    // Ends the clip and the fade before the title, which lies below the surface and would
    // otherwise be cut away.
    painter.restore();

    const QRectF title(surface.left(), surface.bottom() + titleSpacing, surface.width(), titleHeight);
    painter.setFont(AppTypography::title());
    painter.setPen(AppColor::textPrimary(palette()));
    const QString text = painter.fontMetrics().elidedText(card.title, Qt::ElideRight, int(title.width()));
    painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, text);
    return complete;
}

bool LibrarySurface::paintClosedContent(QPainter& painter, int section) const {
    const QList<AppInfo>& apps = m_model.sections()[section].apps;
    const LibraryCardQuadrants quadrants = LibraryCardQuadrants::make(int(apps.size()));
    bool complete = true;
    for (int quadrant = 0; quadrant < quadrants.large.size(); ++quadrant) {
        if (quadrants.large[quadrant] >= 0)
            complete = paintIcon(painter, apps[quadrants.large[quadrant]], quadrantRect(section, quadrant)) &&
                       complete;
    }
    // The small icons form a two by two block centred in the last quadrant, filled row by row.
    // hitAt computes the same rectangles, so a change here has to be made there as well.
    const QRectF block = centredSquare(quadrantRect(section, 3), 2 * m_metrics.miniCell());
    const double mini = m_metrics.miniCell();
    for (int slot = 0; slot < quadrants.minis.size(); ++slot) {
        const QRectF rect(block.topLeft() + QPointF((slot % 2) * mini, (slot / 2) * mini),
                          QSizeF(mini, mini));
        complete = paintIcon(painter, apps[quadrants.minis[slot]], rect) && complete;
    }
    if (quadrants.overflowCount > 0)
        LibraryChevronTile::paint(painter, overflowRect(section), m_metrics.miniVisibleSide(),
                                  LibraryChevronTile::overflowSymbolSize(m_metrics.miniVisibleSide()), true,
                                  palette());
    return complete;
}

// The grid's cells draw the settled open card's apps and tile themselves; otherwise the cells within
// `clip` are painted.
bool LibrarySurface::paintExpandedContent(QPainter& painter, int section, const QRectF& clip) const {
    if (showsGrid(section))
        return true;
    const QList<AppInfo> apps = gridApps(section);
    const auto [first, end] = gridCellsIn(section, clip, int(apps.size()));
    bool complete = true;
    for (int index = first; index < end; ++index)
        complete = paintIcon(painter, apps[index], gridCellRect(section, index)) && complete;
    // The tile takes the cell after the last app: with 4 columns, 7 apps leave it the end of the
    // second row, and 8 apps put it at the start of a third.
    const QRectF tile = gridCellRect(section, int(apps.size()));
    LibraryChevronTile::paint(painter, tile, AppIconMetrics::visibleSide(tile.width()),
                              LibraryChevronTile::collapseSymbolSize(tile.width()), false, palette());
    return complete;
}

// On device pixels, so that a moving card blits its icons instead of filtering them. An icon off
// screen comes from the cache alone (the warm-up draws it): false when it is not there yet.
bool LibrarySurface::paintIcon(QPainter& painter, const AppInfo& app, const QRectF& rect) const {
    const double scale = devicePixelRatioF();
    IconRasterizer& rasterizer = IconRasterizer::shared();
    const std::optional<QImage> bitmap =
        rect.intersects(visibleBand())
            ? std::optional(rasterizer.rasterized(IconSourceResolver::shared().displayIcon(app), app.url,
                                                  rect.width(), scale))
            : rasterizer.cached(app.url, rect.width(), scale);
    // No value means the icon is not cached yet, so a later paint has to try again. A null image
    // is an answer with nothing to draw and counts as done; otherwise the card's picture would be
    // drawn anew at each paint.
    if (!bitmap)
        return false;
    if (bitmap->isNull())
        return true;
    // Only the position is rounded: at a scale of 2, x 10.3 becomes pixel 21, which is 10.5.
    const QPointF at(std::round(rect.x() * scale) / scale, std::round(rect.y() * scale) / scale);
    painter.drawImage(QRectF(at, rect.size()), *bitmap);
    return true;
}
