/*
 * Lays out one page of items and presents it as live child views, as a painted image or as a hit
 * test. forEachCell() computes the cells and frames for all three, so they share one layout. The
 * live page is driven by setProps(), which reuses views by item id, makes or drops the others and
 * then settles the rename field. Clicks and presses come back from the views with an id, which
 * activate() and startDrag() look up in the current items. Frames go to the drag controller in
 * window coordinates, so they are reported again when the page moves, shows or hides.
 */
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellGridLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridCell.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"

#include <QPainter>

#include <cmath>

namespace {

double contentWidth(const LauncherGridPage::Props& props) {
    return props.cells.contentWidth > 0 ? props.cells.contentWidth : props.containerSize.width();
}

// Calls `visit(index, cell, frame)` for each item, the frame in page coordinates.
template <typename Visit>
void forEachCell(const LauncherGridPage::Props& props, int frameEpoch,
                 const std::optional<int>& selectedIndex, bool interactive, Visit&& visit) {
    const LauncherCellGridLayout layout{props.columns,          props.cells.cellWidth,
                                        props.cells.cellHeight, props.cells.columnSpacing,
                                        props.cells.rowSpacing, contentWidth(props)};
    const double originX = (props.containerSize.width() - layout.contentWidth) * 0.5;
    for (int i = 0; i < props.items.size(); ++i) {
        const LauncherItem& item = props.items[i];
        // The values follow the member order of LauncherGridCell, so a member inserted there
        // shifts them here. An empty selectedIndex equals no index, which leaves every cell
        // unselected. drawsBitmaps is set afterwards because it depends on the frame.
        LauncherGridCell cell{item,
                              props.cells,
                              frameEpoch,
                              props.showsNames,
                              selectedIndex == props.firstGlobalIndex + i,
                              props.hiddenItemID && item.hasId(*props.hiddenItemID),
                              interactive,
                              props.materialOpacity};
        const QRectF frame = cell.frame(layout.position(props.firstSlot + i) + QPointF(originX, 0));
        cell.drawsBitmaps = !props.onScreen || props.onScreen->intersects(frame);
        visit(i, cell, frame);
    }
}

// A cell view covers what its drawing needs past its frame, up to half the gap to its neighbours so
// that no two views overlap (a view on top would take the other's presses).
QMargins overflowMargins(const QMarginsF& needed, const LauncherGridPage::Props& props) {
    // Less one pixel: the frames are rounded outwards to whole pixels.
    const double side = std::max(0.0, std::floor(props.cells.columnSpacing * 0.5) - 1);
    const double vertical = std::max(0.0, std::floor(props.cells.rowSpacing * 0.5) - 1);
    // Rounds the need up so that no drawing is cut, then caps it. With a spacing of 20 the limit
    // is 10 - 1 = 9: a need of 5.2 becomes 6, while 12.3 becomes 13 and ends as 9.
    const auto up = [](double value, double limit) {
        return int(std::floor(std::min(std::ceil(value), limit)));
    };
    return {up(needed.left(), side), up(needed.top(), vertical), up(needed.right(), side),
            up(needed.bottom(), vertical)};
}

} // namespace

// Both controllers are held by reference and must outlive the page. The connection hands
// setProps() the page's own m_props, and m_interaction as a copy, which setProps() then moves back
// into the member.
LauncherGridPage::LauncherGridPage(LauncherDragController& drag, LauncherRenameController& rename,
                                   QWidget* parent)
    : QWidget(parent)
    , m_drag(drag)
    , m_rename(rename) {
    // A rename begun or ended shows or drops the field and the label under it.
    connect(&rename, &LauncherRenameController::targetChanged, this,
            [this] { setProps(m_props, m_interaction); });
}

LauncherRenameField* LauncherGridPage::renameField() const {
    return m_renameField;
}

LauncherCellView* LauncherGridPage::cellView(const QString& itemID) const {
    return qobject_cast<LauncherCellView*>(m_views.value(itemID));
}

LauncherItemButton* LauncherGridPage::folderButton(const QString& itemID) const {
    return qobject_cast<LauncherItemButton*>(m_views.value(itemID));
}

// The callbacks carry an id and are set once, so a reused view needs no new ones when its item
// changes. For a folder the click suppression is checked here, before activate(); a cell view is
// handed the check as a callback.
QWidget* LauncherGridPage::makeView(const LauncherItem& item) {
    if (item.isFolder()) {
        auto* button = new LauncherItemButton(this);
        button->onTap = [this](const LauncherItem& tapped, QRectF frame) {
            if (!m_drag.consumeClickSuppression())
                activate(tapped.id(), frame);
        };
        button->onStartDrag = [this](const LauncherItem& dragged, QPointF press, QRectF frame) {
            startDrag(dragged.id(), press, frame);
        };
        return button;
    }
    auto* view = new LauncherCellView(this);
    view->setCallbacks(
        {[this](const QString& itemID, QRectF f) { activate(itemID, f); },
         [this](const QString& itemID, QPointF press, QRectF f) { startDrag(itemID, press, f); },
         {}, // the page reports the frames from its own layout
         [this] { return m_drag.consumeClickSuppression(); }});
    return view;
}

void LauncherGridPage::setProps(const Props& props, std::optional<LauncherGridPageInteraction> interaction) {
    m_props = props;
    m_interaction = std::move(interaction);
    // Moving the old map out lets the walk take views from it by id; what remains afterwards
    // belongs to items no longer on the page.
    QHash<QString, QWidget*> previous = std::move(m_views);
    m_views.clear();
    const bool interactive = m_interaction.has_value();
    const std::optional<int> selected = interactive && m_interaction->isKeyboardNavigationActive
                                            ? m_interaction->selectedIndex
                                            : std::nullopt;
    const double scale = devicePixelRatioF();
    std::optional<std::pair<LauncherGridCell, QRectF>> renamed;
    forEachCell(props, interactive ? m_interaction->frameEpoch : 0, selected, interactive,
                [&](int, const LauncherGridCell& cell, const QRectF& frame) {
                    if (interactive && !cell.isHidden && m_rename.isEditing(cell.item.id()))
                        renamed.emplace(cell, frame);
                    const QString id = cell.item.id();
                    QWidget* view = previous.take(id);
                    const bool wasPlaced = view != nullptr;
                    if (!view)
                        view = makeView(cell.item);
                    m_views.insert(id, view);
                    // Rounding outwards keeps the whole frame: a left edge of 10.3 and a right
                    // edge of 90.5 become 10 and 91. cellAt() and snapshot() round the same way.
                    const QRect cellFrame = frame.toAlignedRect();
                    if (auto* button = qobject_cast<LauncherItemButton*>(view)) {
                        const LauncherItemButton::Props buttonProps =
                            cell.buttonProps(m_drag, m_rename, scale);
                        const QMargins overflow = overflowMargins(
                            LauncherItemButton::overflow(buttonProps, cellFrame.size()), props);
                        m_slides.place(id, view, cellFrame, wasPlaced, overflow);
                        button->setOverflow(overflow);
                        button->setProps(buttonProps);
                        button->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive || cell.isHidden);
                    } else {
                        auto* cellView = static_cast<LauncherCellView*>(view);
                        const LauncherCellView::Content content = cell.content(m_drag, m_rename, scale);
                        const QMargins overflow =
                            overflowMargins(LauncherCellView::overflow(content, cellFrame.size()), props);
                        m_slides.place(id, view, cellFrame, wasPlaced, overflow);
                        cellView->setOverflow(overflow);
                        cellView->setContent(content);
                    }
                    view->show();
                    // Comes last because reportFrame() reads the frame that m_slides was given
                    // above, and sends an empty one for a view that is still hidden.
                    reportFrame(id, view);
                });
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        // Later: the view may be the one whose click led here.
        m_drag.setFrame(QRectF(), it.key());
        m_slides.forget(it.key());
        it.value()->hide();
        it.value()->deleteLater();
    }
    updateRenameField(renamed ? &renamed->first : nullptr, renamed ? renamed->second : QRectF());
}

// The field is dropped when no cell is being renamed or a different one is, kept while its item
// stays the same, and made when missing. Keeping the same object lets repeated setProps() calls
// run during an edit without replacing the field.
void LauncherGridPage::updateRenameField(const LauncherGridCell* renamed, const QRectF& frame) {
    if (m_renameField && (!renamed || !renamed->item.hasId(m_renameField->itemID()))) {
        // Later: this may run inside the field's own key or focus handling.
        m_renameField->hide();
        m_renameField->deleteLater();
        // A QPointer clears itself only once the object is destroyed, which happens later; without
        // this, isNew would be false and the outgoing field would be used again.
        m_renameField = nullptr;
    }
    if (!renamed)
        return;
    const bool isNew = !m_renameField;
    if (isNew)
        m_renameField = new LauncherRenameField(
            m_rename, renamed->item.id(), [commit = m_interaction->commitRename] { commit(); }, this);
    m_renameField->setFontSize(renamed->cells.labelFontSize);
    m_renameField->setGeometry(
        renamed->renameFieldFrame(frame, m_renameField->preferredHeight()).toAlignedRect());
    // Cell views made in the same pass stack above an older field, so it is brought back to the
    // top each time.
    m_renameField->raise();
    // Focus is taken once, on creation; taking it on every pass would pull it back from wherever
    // the user had moved it.
    if (isNew) {
        m_renameField->show();
        m_renameField->setFocus(Qt::OtherFocusReason);
    }
}

// Adds the page's offset in the window to the frame in the page: a cell at (40, 20) in a page at
// (100, 60) is sent as (140, 80). An empty rectangle withdraws the cell.
void LauncherGridPage::reportFrame(const QString& itemID, const QWidget* view) {
    const bool shown = m_interaction && isVisible() && !view->isHidden();
    m_drag.setFrame(
        shown ? QRectF(m_slides.frame(itemID)).translated(mapTo(window(), QPoint(0, 0))) : QRectF(), itemID);
}

void LauncherGridPage::reportFrames() {
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        reportFrame(it.key(), it.value());
}

void LauncherGridPage::moveEvent(QMoveEvent*) {
    reportFrames();
}

void LauncherGridPage::showEvent(QShowEvent*) {
    reportFrames();
}

// A page hidden by the program already counts as not visible when this event arrives, so
// reportFrame() sends an empty rectangle for each cell.
void LauncherGridPage::hideEvent(QHideEvent*) {
    reportFrames();
}

void LauncherGridPage::startDrag(const QString& itemID, QPointF pressInWindow, QRectF frame) {
    if (!m_interaction)
        return;
    for (const LauncherItem& item : std::as_const(m_props.items)) {
        if (item.hasId(itemID)) {
            m_drag.startDrag(item, pressInWindow, frame);
            return;
        }
    }
}

// Returns right after the call, since a tap can lead back into setProps(), which replaces the list
// being walked. An id that has left the page does nothing.
void LauncherGridPage::activate(const QString& itemID, QRectF frame) {
    if (!m_interaction)
        return;
    for (const LauncherItem& item : std::as_const(m_props.items)) {
        if (item.hasId(itemID)) {
            m_interaction->onItemTap(item, frame);
            return;
        }
    }
}

// Needs no live page and fetches no bitmaps, as only content() and buttonProps() do that.
// QRectF::contains() counts the edges in, so a point at 100 lies in both a frame from 0 to 100 and
// one from 100 to 200; the first in item order wins.
std::optional<std::pair<LauncherItem, QRectF>> LauncherGridPage::cellAt(const Props& props, QPointF point) {
    std::optional<std::pair<LauncherItem, QRectF>> hit;
    forEachCell(props, 0, std::nullopt, false, [&](int, const LauncherGridCell& cell, const QRectF& frame) {
        // The same whole-pixel frame a live cell gets.
        const QRectF cellRect(frame.toAlignedRect());
        if (!hit && !cell.isHidden && cellRect.contains(point))
            hit.emplace(cell.item, cellRect);
    });
    return hit;
}

QImage LauncherGridPage::snapshot(const Props& props, const LauncherDragController& drag,
                                  const LauncherRenameController& rename, double scale, bool* isComplete) {
    bool complete = true;
    // A width of 800.5 at scale 1.5 is 1200.75, rounded to 1201 pixels. The minimum of 1 matters
    // for an empty container: a QImage without pixels is null and cannot be painted on.
    const QSize pixels(std::max(1, int(std::lround(props.containerSize.width() * scale))),
                       std::max(1, int(std::lround(props.containerSize.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRect(QRectF(QPointF(0, 0), props.containerSize));
    forEachCell(props, 0, std::nullopt, false, [&](int, const LauncherGridCell& cell, const QRectF& frame) {
        if (cell.item.isFolder()) {
            const LauncherItemButton::Props button = cell.buttonProps(drag, rename, scale);
            LauncherItemButton::paint(painter, frame.toAlignedRect(), button, scale,
                                      LauncherItemButton::restingMotion(button));
        } else {
            const LauncherCellView::Content content = cell.content(drag, rename, scale);
            complete =
                complete && (!cell.item.appInfo() || content.icon) && (!content.showsLabel || content.label);
            LauncherCellView::paint(painter, frame.toAlignedRect(), content, {});
        }
    });
    if (isComplete)
        *isComplete = complete;
    return image;
}
