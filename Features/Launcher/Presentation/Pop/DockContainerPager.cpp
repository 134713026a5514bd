/*
 * Shows pages of app icons side by side on a sliding strip, scrolls their rows and lets icons be
 * dragged into a new order. The model holds the pages and the selected index; its signals make
 * this widget clamp the scroll offset, place the strip and refresh the drag engine's hit frames.
 * Strip, reveal and reorder slide are animated values that request repaints, and paintEvent()
 * gathers them with the preferences into one scene for the painter. The drag engine is built on
 * demand and edits the model through a drag grid.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Pop/DockContainerDragGrid.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"
#include "Platform/DesignSystem/AppMotion.h"

#include <QMouseEvent>
#include <QPainter>

DockContainerPager::DockContainerPager(DockContainerPagerModel& model, LauncherPreferences& preferences,
                                       Callbacks callbacks, QWidget* headerMenu, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_preferences(preferences)
    , m_callbacks(std::move(callbacks))
    , m_headerMenu(headerMenu)
    , m_painter(this)
    , m_input(*this) {
    setObjectName(QStringLiteral("DockContainerPager"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    setAccessibleName(m_model.currentName());
    if (m_headerMenu) {
        m_headerMenu->setParent(this);
        m_headerMenu->setFixedSize(18, 18);
    }
    // The strip offset is the negative page position: index 2 at a page width of 300 gives -600.
    // It is set before onChange is attached, so this placement requests no repaint.
    m_strip.set(-m_model.index() * pageWidth());
    m_strip.onChange = [this](const double&) { update(); };
    m_reveal.onChange = [this](const double&) { update(); };
    m_reveal.animate(1.0, AppMotion::selection);
    connect(&m_model, &DockContainerPagerModel::indexChanged, this, [this](int index) {
        setAccessibleName(m_model.currentName());
        // One scroll offset serves all pages, and the new page may have fewer rows than the last.
        m_scrollOffset = std::clamp(m_scrollOffset, 0.0, maxScrollForCurrent());
        // Compares with the strip's target, not its present value, so an animation already heading
        // for this page is left to finish. Otherwise the strip jumps.
        if (std::abs(index * pageWidth() + m_strip.target()) > 0.5)
            syncPage();
        resetShownOrder();
        registerFrames();
        update();
    });
    connect(&m_preferences, &LauncherPreferences::showAppNameBelowIconChanged, this,
            [this] { invalidatePages(); });
    connect(&m_preferences, &LauncherPreferences::popDragEnabledChanged, this, [this](bool on) {
        // Only switching on needs work here. An existing engine stays when the preference goes
        // off, and startItemDrag() refuses new drags.
        if (on && isVisible())
            setUpDragIfNeeded(true);
    });
    connect(&m_model, &DockContainerPagerModel::contentChanged, this, [this] {
        m_scrollOffset = std::clamp(m_scrollOffset, 0.0, maxScrollForCurrent());
        setAccessibleName(m_model.currentName());
        resetShownOrder();
        invalidatePages();
        registerFrames();
    });
    connect(&m_model, &DockContainerPagerModel::entriesChanged, this, [this](int page) {
        // Only the selected page has a shown order and registered frames; a change to another page
        // just needs the repaint.
        if (page == m_model.index()) {
            slideToNewOrder();
            registerFrames();
        }
        update();
    });
    m_slide.set(1.0);
    m_slide.onChange = [this](const double&) { update(); };
    resetShownOrder();
    connect(&m_preferences, &LauncherPreferences::materialOpacityChanged, this, [this] { update(); });
    resize(sizeHint());
}

DockContainerPager::~DockContainerPager() = default;

DockContainerPagerGeometry DockContainerPager::geometry() const {
    return DockContainerPagerGeometry::from(&m_preferences);
}

QSize DockContainerPager::sizeHint() const {
    return geometry().size().toSize();
}

// The slot's origin within its page, below the header and shifted up by the scroll offset. The
// strip is not included, so callers have to work in page coordinates.
QPointF DockContainerPager::position(int slot) const {
    return geometry().slotOrigin(slot) + QPointF(0, headerBand - m_scrollOffset);
}

std::optional<QString> DockContainerPager::entryAt(const QPointF& point) const {
    const int page = m_model.index();
    // Rows scrolled up lie behind the header band, so points in the band must not hit them.
    if (page < 0 || page >= m_model.entries().size() || point.y() < headerBand)
        return std::nullopt;
    const QList<DockContainerEntry>& entries = m_model.entries().at(page);
    const DockContainerPagerGeometry g = geometry();
    // Removes the page's present left edge from x. With page 1, a width of 300 and the strip at
    // -250, that edge is at 50, so a point at x = 60 becomes 10.
    const QPointF inPage(point.x() - (m_strip.value() + page * g.pageWidth()), point.y());
    for (int slot = 0; slot < entries.size(); ++slot) {
        if (QRectF(position(slot), QSizeF(g.cellWidth(), cellHeight)).contains(inPage))
            return entries.at(slot).id();
    }
    return std::nullopt;
}

void DockContainerPager::setOpaqueGlass(bool opaque) {
    m_opaqueGlass = opaque;
    update();
}

// An index without a page gives 0, which makes the callers clamp the scroll offset to 0.
double DockContainerPager::maxScrollForCurrent() const {
    const int page = m_model.index();
    if (page < 0 || page >= m_model.entries().size())
        return 0;
    return geometry().maxScroll(m_model.entries().at(page).size());
}

void DockContainerPager::setScrollOffset(double offset) {
    const double clamped = std::clamp(offset, 0.0, maxScrollForCurrent());
    if (clamped == m_scrollOffset)
        return;
    m_scrollOffset = clamped;
    // Other cells now lie under the pointer, so the old hover is dropped, and the engine's frames
    // must follow the rows.
    m_hovered.reset();
    registerFrames();
    update();
}

void DockContainerPager::setHovered(const std::optional<QString>& hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

// ---- The page strip

void DockContainerPager::moveStrip(double offset) {
    // The offset is relative to the selected page: page 1 at a width of 300 with an offset of -40
    // puts the strip at -340.
    m_strip.set(-m_model.index() * pageWidth() + offset);
}

// Animates the strip only; the model's index is not changed here.
void DockContainerPager::settleOnPage(int page) {
    m_strip.animate(-page * pageWidth(), AppMotion::selection);
}

void DockContainerPager::syncPage() {
    m_strip.set(-m_model.index() * pageWidth());
}

// ---- Events

void DockContainerPager::mousePressEvent(QMouseEvent* event) {
    m_input.mousePress(*event);
}

void DockContainerPager::mouseMoveEvent(QMouseEvent* event) {
    m_input.mouseMove(*event);
}

void DockContainerPager::mouseReleaseEvent(QMouseEvent* event) {
    m_input.mouseRelease(*event);
}

void DockContainerPager::leaveEvent(QEvent*) {
    setHovered(std::nullopt);
}

void DockContainerPager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at every show, but the engine is built at most once.
    setUpDragIfNeeded(m_preferences.popDragEnabled());
}

void DockContainerPager::resizeEvent(QResizeEvent*) {
    if (m_headerMenu)
        m_headerMenu->move(width() - 8 - m_headerMenu->width(), 7);
    invalidatePages();
    syncPage();
}

void DockContainerPager::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        invalidatePages();
    QWidget::changeEvent(event);
}

void DockContainerPager::invalidatePages() {
    m_painter.invalidate();
    update();
}

void DockContainerPager::paintEvent(QPaintEvent*) {
    DockContainerPagerPainter::Scene scene;
    scene.geometry = geometry();
    scene.model = &m_model;
    scene.bounds = QRectF(rect());
    scene.palette = palette();
    scene.scale = devicePixelRatioF();
    scene.reveal = m_reveal.value();
    scene.materialOpacity = m_opaqueGlass ? 1.0 : m_preferences.materialOpacity();
    scene.strip = m_strip.value();
    scene.scroll = m_scrollOffset;
    scene.showsLabels = m_preferences.showAppNameBelowIcon();
    // No hover is passed while the strip moves or an icon is dragged, since the cells and the
    // pointer then move against each other.
    if (!m_strip.isAnimating() && !isDragging())
        scene.hovered = m_hovered;
    // True while a drag or a slide runs, the time in which cells can stand away from their slots;
    // liveOrigin gives their place.
    scene.livePage = isDragging() || m_slide.isAnimating();
    scene.liveOrigin = [this](const QString& id, int slot) { return shownOrigin(id, slot); };
    scene.isLifted = [this](const DockContainerEntry& entry) {
        return m_drag && m_drag->isDraggingItem(LauncherItem::app(entry.app).id());
    };
    {
        // The inner scope ends the painter before painted() is emitted, so a slot never runs with
        // painting still active on this widget.
        QPainter painter(this);
        m_painter.paint(painter, scene);
    }
    m_hasPainted = true;
    Q_EMIT painted();
}

// ---- Dragging icons

bool DockContainerPager::isDragging() const {
    return m_drag && m_drag->isDragging();
}

// Builds the engine, its grid and the preview the first time dragging is enabled; later calls
// return at once.
void DockContainerPager::setUpDragIfNeeded(bool dragEnabled) {
    if (m_drag || !dragEnabled)
        return;
    auto grid =
        std::make_unique<DockContainerDragGrid>(m_model, [this](const QString& id, const QStringList& paths) {
            if (m_callbacks.onReorder)
                m_callbacks.onReorder(id, paths);
        });
    grid->onAutoScroll = [this](QPointF point) { autoScroll(point); };
    // A plain pointer kept for setPage() and items(). It has to be read before the move below,
    // which empties `grid` and gives ownership to the controller.
    m_dragGrid = grid.get();
    m_drag = std::make_unique<LauncherDragController>(std::move(grid));
    m_drag->setEventRoot(this);
    m_preview = new LauncherDragPreviewView(this);
    m_preview->hide();
    connect(m_drag.get(), &LauncherDragController::draggingItemIDChanged, this, [this] {
        updatePreview();
        update();
    });
    connect(m_drag.get(), &LauncherDragController::previewChanged, this, [this] { updatePreview(); });
    // The model may already hold entries, and no signal would announce them to the new engine.
    registerFrames();
}

void DockContainerPager::startItemDrag(const QString& id, QPointF pressAt) {
    if (!m_drag || !m_preferences.popDragEnabled())
        return;
    const int page = m_model.index();
    // Holding a copy keeps the iterators below valid, and an index without a page gives an empty
    // list, which ends in the return.
    const QList<DockContainerEntry> entries = m_model.entries().value(page);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const DockContainerEntry& entry) { return entry.id() == id; });
    if (found == entries.end())
        return;
    m_hovered.reset();
    // Must come before items() is called, because the grid lists whichever page was set last.
    m_dragGrid->setPage(page);
    registerFrames();
    // The grid lists one item per entry in the same order, so the entry's index is also the
    // item's.
    const int slot = int(found - entries.begin());
    // The item as the drag grid lists it.
    const QList<LauncherItem> items = m_dragGrid->items();
    m_drag->startDrag(items.at(slot), mapTo(window(), pressAt), slotFrameInWindow(slot));
    update();
}

// Adds the page's place on the strip to the slot's origin. At rest the two strip terms cancel out;
// during a page turn they give the cell's moving position.
QRectF DockContainerPager::slotFrameInWindow(int slot) const {
    const DockContainerPagerGeometry g = geometry();
    const QPointF origin = g.slotOrigin(slot) + QPointF(m_strip.value() + m_model.index() * g.pageWidth(),
                                                        headerBand - m_scrollOffset);
    return {mapTo(window(), origin), QSizeF(g.cellWidth(), cellHeight)};
}

// The cells' frames for the engine's hit tests: the selected page's, where they now stand.
void DockContainerPager::registerFrames() {
    if (!m_drag)
        return;
    QSet<QString> registered;
    const QList<DockContainerEntry> entries = m_model.entries().value(m_model.index());
    for (int slot = 0; slot < entries.size(); ++slot) {
        const QString itemID = LauncherItem::app(entries.at(slot).app).id();
        m_drag->setFrame(slotFrameInWindow(slot), itemID);
        registered.insert(itemID);
    }
    // Items registered last time but no longer on the selected page get an empty frame, so their
    // old rectangles do not linger in the engine.
    for (const QString& gone : std::as_const(m_registeredFrames)) {
        if (!registered.contains(gone))
            m_drag->setFrame(QRectF(), gone);
    }
    m_registeredFrames = registered;
}

// Takes over the model's order without motion: with the slide at 1 and no start points, each cell
// stands in its slot.
void DockContainerPager::resetShownOrder() {
    m_shownIDs.clear();
    for (const DockContainerEntry& entry : m_model.entries().value(m_model.index()))
        m_shownIDs.append(entry.id());
    m_slideFrom.clear();
    m_slide.set(1.0);
}

// The selected page's cells slide from where they are shown to their slots in the new order.
void DockContainerPager::slideToNewOrder() {
    // Collected before the shown ids and start points are replaced, since shownOrigin() reads the
    // old slide. A reorder in the middle of a slide therefore continues from where the cells are,
    // without a jump.
    QHash<QString, QPointF> from;
    for (int slot = 0; slot < m_shownIDs.size(); ++slot)
        from.insert(m_shownIDs.at(slot), shownOrigin(m_shownIDs.at(slot), slot));
    m_shownIDs.clear();
    for (const DockContainerEntry& entry : m_model.entries().value(m_model.index()))
        m_shownIDs.append(entry.id());
    m_slideFrom = std::move(from);
    // Restarted only after the new start points are in place, so the first repaint draws the cells
    // where they were.
    m_slide.set(0.0);
    m_slide.animate(1.0, AppMotion::reorder);
}

// Interpolates in slot coordinates, without header or scroll offset. From x = 0 to 80 at a slide
// value of 0.25 the cell is at 20. An id without a start point goes straight to its slot.
QPointF DockContainerPager::shownOrigin(const QString& id, int slot) const {
    const QPointF to = geometry().slotOrigin(slot);
    const auto from = m_slideFrom.constFind(id);
    if (from == m_slideFrom.cend() || m_slide.value() >= 1.0)
        return to;
    return *from + (to - *from) * m_slide.value();
}

// The picked-up icon floats under the pointer, a little larger, with its name when names are shown.
void DockContainerPager::updatePreview() {
    if (!m_drag || !m_preview)
        return;
    // Without a preview or an item no drag is to be shown, so the widget is hidden but kept for
    // the next one.
    if (!m_drag->preview() || !m_drag->draggingItem()) {
        m_preview->hide();
        return;
    }
    m_preview->setProps({*m_drag->draggingItem(), double(iconSize()), previewLabelWidth,
                         m_preferences.showAppNameBelowIcon(), double(labelFontSize()), pickupScale,
                         m_preferences.materialOpacity()});
    // The engine works in window coordinates, while the preview is a child of this widget.
    m_preview->setCenter(mapFrom(window(), m_drag->preview()->center()));
    if (!m_preview->isVisible()) {
        m_preview->show();
        m_preview->raise();
    }
}

// Scrolls the rows while an icon is held near the top or bottom of the area below the header. Does
// nothing when the page fits without scrolling.
void DockContainerPager::autoScroll(QPointF windowPoint) {
    const double maximum = maxScrollForCurrent();
    const double height = viewportHeight();
    if (maximum <= 0 || height <= 0)
        return;
    const QRectF viewport(mapTo(window(), QPointF(0, headerBand)), QSizeF(pageWidth(), height));
    // The bands take at most a third of the height, so a neutral middle remains: 90 points give
    // bands of 30, 300 give 44.
    const double band = std::min(height / 3, 44.0);
    double step = 0;
    int direction = 0;
    if (windowPoint.y() > viewport.bottom() - band) {
        // The speed grows with the depth into the band: 2 points in gives the minimum of 1, 20
        // give 8, and from 30 on it stays at 12.
        step = std::clamp((windowPoint.y() - (viewport.bottom() - band)) * 0.4, 1.0, 12.0);
        direction = 1;
    } else if (windowPoint.y() < viewport.top() + band) {
        step = std::clamp((viewport.top() + band - windowPoint.y()) * 0.4, 1.0, 12.0);
        direction = -1;
    } else {
        return;
    }
    const double next = std::clamp(m_scrollOffset + step * direction, 0.0, maximum);
    // At either end nothing moves, so the hover refresh is skipped as well.
    if (next == m_scrollOffset)
        return;
    // Also registers the cells' frames anew, so the hover refresh queued below tests the scrolled
    // positions.
    setScrollOffset(next);
    // The hover step again at the pointer, over the rows now under it.
    if (LauncherDragController* engine = m_drag.get())
        DispatchQueue::main().async(engine, [engine] { engine->refreshHover(); });
}
