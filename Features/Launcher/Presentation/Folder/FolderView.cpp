/*
 * Shows an open folder as a painted title above a container of one tile per app. The setters store
 * the folder and its layout, `updateMount` builds the tiles once the presentation mounts them,
 * `layoutTiles` places them and `refreshTiles` fills them. Drag, rename and preference signals
 * lead back to `refreshTiles`, which reads all state afresh and also keeps the app name field in
 * step. Keys reach `handleKey` through an event filter on the application, installed at the first
 * show. The shared rename controller decides what is being edited; the fields here merely follow
 * it.
 */
#include "Features/Launcher/Presentation/Folder/FolderView.h"

#include "Features/Launcher/Domain/LauncherCellLayout.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"
#include "Features/Launcher/Presentation/Folder/FolderKeyFilter.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/IconRendering/FolderFlightAssetsBox.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

FolderView::FolderView(Context context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setAttribute(Qt::WA_NoSystemBackground);
    // Clicks on the panel's background must not take the title field's focus away by themselves:
    // a click elsewhere commits the rename explicitly.
    setFocusPolicy(Qt::NoFocus);
    // Each step of the fade repaints the title strip alone, not the area behind the tiles.
    m_titleOpacity.onChange = [this](const double&) { update(titleRect().toAlignedRect()); };
    FolderPresentationController& presentation = context.presentation;
    connect(&presentation, &FolderPresentationController::panelContentMountedChanged, this,
            &FolderView::updateMount);
    connect(&presentation, &FolderPresentationController::gridInteractiveChanged, this,
            &FolderView::updateInteractive);
    LauncherDragController& drag = context.drag;
    for (auto signal : {&LauncherDragController::draggingItemIDChanged,
                        &LauncherDragController::draggingSourceFolderIDChanged})
        connect(&drag, signal, this, &FolderView::refreshTiles);
    // A new rename target hides that app's label and, at the end of the refresh, creates or drops
    // its name field.
    connect(&context.rename, &LauncherRenameController::targetChanged, this, &FolderView::refreshTiles);
    LauncherPreferences& preferences = context.appStore.preferences();
    connect(&preferences, &LauncherPreferences::showAppNameBelowIconChanged, this, &FolderView::refreshTiles);
    // Switching navigation off has to clear a selection that is already drawn, as the keys that
    // would move or close it no longer apply.
    connect(&preferences, &LauncherPreferences::isKeyboardNavigationEnabledChanged, this, [this](bool on) {
        if (!on) {
            m_keyboard.deactivate();
            refreshTiles();
        }
    });
    // The signal reports changes only, so the present state is read once here.
    updateInteractive();
}

// The key filter goes first, so no key can reach a panel that is being torn down. The empty
// rectangle then withdraws the panel's frame from the drag controller.
FolderView::~FolderView() {
    removeKeyHandlers();
    discardRename();
    m_context.drag.setFolderPanelFrame(QRectF());
}

// A changed app list or another folder rebuilds the tiles, because each tile's callbacks hold
// their own copy of the app. A new name alone just repaints the title.
void FolderView::setFolder(const FolderInfo& folder) {
    const bool appsChanged = folder.apps != m_folder.apps || folder.id != m_folder.id;
    m_folder = folder;
    if (appsChanged) {
        // Clamped before the rebuild, which draws the selection from this index: after a removal
        // it could lie past the last app.
        m_keyboard.clampSelection(int(m_folder.apps.size()));
        if (m_grid) {
            delete m_grid;
            // `updateMount` returns early while this pointer is set, so it must be null for the
            // tiles to be built again. Whether they are built is still up to the presentation.
            m_grid = nullptr;
            m_tiles.clear();
            updateMount();
        }
    }
    update();
}

void FolderView::setLayout(const FolderGridLayout::Metrics& layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    if (m_titleField) {
        m_titleField->setFont(AppTypography::label(m_layout.titleFontSize));
        m_titleField->setGeometry(titleRect().toAlignedRect());
    }
    layoutTiles();
    update();
}

// The title strip inset by the padding on both sides: a panel 400 wide gives x 16 and width 368.
// The width stays at least 1, even before the panel has a real size. Painting, the text field and
// the double click all use this one rectangle.
QRectF FolderView::titleRect() const {
    return {titlePadding, 0, std::max(1.0, width() - 2 * titlePadding), m_layout.titleHeight};
}

bool FolderView::showsNames() const {
    return m_context.appStore.preferences().showAppNameBelowIcon();
}

bool FolderView::isEditingTitle() const {
    return m_context.rename.isEditingFolder(m_folder.id);
}

// The attribute covers the tiles as well as the panel. While it is set, the pointer's events go to
// whatever lies below.
void FolderView::updateInteractive() {
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_context.presentation.isGridInteractive());
}

// Brings the grid in line with the presentation and can be called at any time: it does nothing
// when a mounted grid already exists.
void FolderView::updateMount() {
    const bool mounted = m_context.presentation.isPanelContentMounted();
    if (!mounted) {
        // The tiles are children of the container and are destroyed with it, so the map must be
        // emptied too or it would keep dangling pointers.
        delete m_grid;
        m_grid = nullptr;
        m_tiles.clear();
        return;
    }
    if (m_grid)
        return;
    m_grid = new QWidget(this);
    m_grid->setAttribute(Qt::WA_NoSystemBackground);
    // The callbacks capture `app` by value, so they do not depend on `m_folder`, which `setFolder`
    // may replace.
    for (const AppInfo& app : m_folder.apps) {
        auto* tile = new LauncherCellView(m_grid);
        const QString path = app.id();
        LauncherDragController& drag = m_context.drag;
        tile->setCallbacks({
            [this, app](const QString&, QRectF) {
                // Checked at the moment of the click: while any name is being edited, a click must
                // not open an app.
                if (!m_context.rename.isEditing())
                    onLaunchApp(app);
            },
            [this, app](const QString&, QPointF press, QRectF frame) {
                // The folder's id goes along as the drag's source. It is read when the drag
                // starts, not when the tile is built.
                if (!m_context.rename.isEditing())
                    m_context.drag.startDrag(LauncherItem::app(app), press, frame, m_folder.id);
            },
            [&drag](const QString& id, QRectF frame) { drag.setFrame(frame, id); },
            [&drag] { return drag.consumeClickSuppression(); },
        });
        m_tiles.insert(path, tile);
    }
    // Geometry and content are set before the container is shown, so the tiles first appear in
    // place and filled. The explicit show is needed because a child added to a visible parent
    // starts hidden.
    layoutTiles();
    refreshTiles();
    m_grid->show();
}

// Places the container below the title and each tile in its slot, row by row in the folder's
// order. It leaves the tiles' content alone.
void FolderView::layoutTiles() {
    if (!m_grid)
        return;
    const FolderGridLayout::CellSpec& cell = m_layout.cell;
    m_grid->setGeometry(QRectF(0, m_layout.titleHeight, std::max(1.0, m_layout.panelWidth()),
                               std::max(1.0, m_layout.contentHeight + 2 * m_layout.verticalPadding))
                            .toAlignedRect());
    // A cell may be narrower than its icon (the grid's gaps are wide): each tile spans its whole
    // column stride and a margin above and below, so the icon, its selection growth and a wide label
    // are not clipped. The cell view centres the icon and label block in its bounds, which puts the
    // icon exactly on the slot's icon centre.
    const int columns = std::max(1, m_layout.columns);
    // With cells 80 wide and gaps of 40 a tile is 120 wide, its full stride, unless the icon at
    // its hover scale is wider still.
    const double width =
        std::max(cell.cellWidth + cell.columnSpacing, cell.iconSize * LauncherCellView::defaultHoverScale);
    // Half the row gap on each side, so neighbouring rows meet without overlapping, or half of the
    // icon's growth if that is more.
    const double margin =
        std::max(cell.rowSpacing / 2, cell.iconSize * (LauncherCellView::defaultHoverScale - 1) / 2);
    for (int i = 0; i < m_folder.apps.size(); ++i) {
        LauncherCellView* tile = m_tiles.value(m_folder.apps[i].id());
        if (!tile)
            continue;
        // For example, app 5 in 4 columns is in column 1 of row 1. With a padding of 20, cells 80
        // wide and gaps of 40, its centre is 20 + 120 + 40 = 180, and a tile 120 wide starts at
        // 120.
        const double centre = m_layout.horizontalPadding +
                              (i % columns) * (cell.cellWidth + cell.columnSpacing) + cell.cellWidth / 2;
        const double top = m_layout.verticalPadding + (i / columns) * (cell.cellHeight + cell.rowSpacing);
        tile->setGeometry(
            QRectF(centre - width / 2, top - margin, width, cell.cellHeight + 2 * margin).toAlignedRect());
    }
}

// Rebuilds the content of every tile from the current drag, rename, keyboard and preference state.
// Without a grid there is nothing to fill, and `updateMount` calls it again once there is one.
void FolderView::refreshTiles() {
    if (!m_grid)
        return;
    const double scale = devicePixelRatioF();
    const FolderGridLayout::CellSpec& cell = m_layout.cell;
    // The first asset with an id wins. The map points into the assets' own list, so it must not
    // outlive this call.
    QHash<QString, const FolderFlightAssets::Item*> assets;
    for (const FolderFlightAssets::Item& item : m_context.assets.assets.items) {
        if (!assets.contains(item.id))
            assets.insert(item.id, &item);
    }
    const QFont font = FolderFlightGeometry::labelFont(cell.labelFontSize);
    const QColor color = FolderFlightGeometry::labelColor();
    const bool names = showsNames();
    const bool renaming = m_context.rename.isEditing();
    for (int i = 0; i < m_folder.apps.size(); ++i) {
        const AppInfo& app = m_folder.apps[i];
        LauncherCellView* tile = m_tiles.value(app.id());
        if (!tile)
            continue;
        const FolderFlightAssets::Item* asset = assets.value(app.id());
        // The drag controller knows items by their item id, while the rename controller, the
        // assets and the tile map are asked by the app's own id.
        const QString itemID = LauncherItem::app(app).id();
        const bool isDragging = m_context.drag.isDraggingItem(itemID);
        const bool isRenamingThis = m_context.rename.isEditingApp(app.id());
        LauncherCellView::Content content;
        content.itemID = itemID;
        content.itemName = app.name;
        // A picture already made for the flight is used again; without one the icon is rasterized
        // here at the cell's size and the screen's scale.
        content.icon =
            asset && asset->expanded
                ? asset->expanded
                : IconRasterizer::shared().rasterized(IconSourceResolver::shared().displayIcon(app), app.id(),
                                                      cell.iconSize, scale);
        // The label image is supplied even for a dragged app, whose label is hidden below by
        // `showsLabel`.
        if (names && !isRenamingThis && !app.name.isEmpty())
            content.label = asset && asset->label
                                ? asset->label
                                : FolderLabelRasterizer::shared().cached(
                                      app.name, font, color, QSizeF(cell.cellWidth, cell.labelHeight), scale);
        content.showsLabel = names && !isRenamingThis && !isDragging && !app.name.isEmpty();
        // The space follows the layout and not whether the label is visible now, so the icon does
        // not shift when a drag or a rename hides its label.
        content.reservesLabelSpace = cell.showsLabel;
        content.iconSize = cell.iconSize;
        content.labelWidth = cell.cellWidth;
        content.labelHeight = cell.labelHeight;
        content.labelFontSize = cell.labelFontSize;
        content.labelGap = cell.labelGap;
        content.isSelected = m_keyboard.isActive() && m_keyboard.selectedIndex() == i;
        content.isDimmed = isDragging;
        // Only the tile under the name field is disabled. The next two lines stop launches and
        // drags on all tiles while anything is being renamed.
        content.isEnabled = !isRenamingThis;
        content.canActivate = !renaming;
        content.canDrag = !renaming && m_context.drag.canDrag(LauncherItem::app(app));
        tile->setContent(content);
    }
    // Comes last on each refresh. The rename controller's signal is connected to `refreshTiles`,
    // so this is how the field appears and goes.
    updateAppNameField();
}

// The name field of an app of this folder being renamed, the grid's own: over its label.
void FolderView::updateAppNameField() {
    std::optional<int> index;
    for (int i = 0; i < m_folder.apps.size() && m_grid; ++i) {
        if (m_context.rename.isEditingApp(m_folder.apps[i].id()))
            index = i;
    }
    if (!index) {
        if (m_appField) {
            // The focus leaves it now, while nothing is renamed, so that the field cannot commit a
            // later rename of the same app; it goes later, as this may run inside its own handlers.
            m_appField->clearFocus();
            m_appField->hide();
            m_appField->deleteLater();
            m_appField = nullptr;
        }
        return;
    }
    const AppInfo& app = m_folder.apps[*index];
    const QString itemID = LauncherItem::app(app).id();
    // A refresh during the edit, for instance after a drag or preference change, keeps the field
    // with its text, cursor and focus.
    if (m_appField && m_appField->itemID() == itemID)
        return;
    delete m_appField;
    const FolderGridLayout::CellSpec& cell = m_layout.cell;
    LauncherRenameController& rename = m_context.rename;
    FolderLayoutEditor& editor = m_context.appStore.folderLayoutEditor();
    // The commit callback refers to the controller and the editor, not to this view. The grid is
    // the parent, so the geometry below is in its coordinates and the field is destroyed with it.
    auto* field = new LauncherRenameField(
        rename, itemID, [&rename, &editor] { rename.commit(editor); }, m_grid);
    m_appField = field;
    field->setFontSize(cell.labelFontSize);
    const int columns = std::max(1, m_layout.columns);
    const double x = m_layout.horizontalPadding + (*index % columns) * (cell.cellWidth + cell.columnSpacing);
    // On the label's line, as the tile centres its icon and label block in the cell.
    const double top = m_layout.verticalPadding + (*index / columns) * (cell.cellHeight + cell.rowSpacing);
    const double block =
        LauncherCellLayout::blockHeight(cell.iconSize, cell.labelGap, cell.labelHeight, cell.showsLabel);
    // The block is centred in the cell, and the label's band follows the icon and the gap. With a
    // cell 120 high, a block of 90, an icon of 64 and a gap of 6, the band starts 15 + 64 + 6 = 85
    // below the cell's top.
    const double bandTop = top + (cell.cellHeight - block) / 2 + cell.iconSize + cell.labelGap;
    const double height = field->preferredHeight();
    const double centreY = LauncherCellLayout::labelCentreY(bandTop, cell.labelHeight, height);
    const double pad = LauncherRenameField::horizontalPadding;
    // Widened by the pad on both sides, which leaves the label's own width, `cellWidth`, between
    // the pads.
    field->setGeometry(
        QRectF(x - pad, centreY - height / 2, cell.cellWidth + 2 * pad, height).toAlignedRect());
    field->show();
    // Raised above the tiles, which share its parent. The focus is needed for typing, and
    // `handleKey` uses it to tell that keys belong to the field.
    field->raise();
    field->setFocus(Qt::OtherFocusReason);
}

// The rename begins first, because the field's text is taken from the controller's draft. A field
// that is still open is reused with its connections rather than connected twice.
void FolderView::startEditing() {
    m_context.rename.beginRenaming(m_folder);
    if (!m_titleField) {
        m_titleField = new QLineEdit(this);
        m_titleField->setFrame(false);
        m_titleField->setAlignment(Qt::AlignCenter);
        m_titleField->setAttribute(Qt::WA_TranslucentBackground);
        m_titleField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        m_titleField->setPlaceholderText(Bundle::main().localizedString(QStringLiteral("FolderName")));
        // `textEdited` reports the user's typing and not `setText`, so filling the field below
        // does not write back into the draft.
        connect(m_titleField, &QLineEdit::textEdited, &m_context.rename,
                &LauncherRenameController::setDraftName);
        // Return raises both signals, while losing the focus raises just the second.
        // `finishEditing` disconnects the field on its first run, so one Return ends the edit
        // once.
        connect(m_titleField, &QLineEdit::returnPressed, this, &FolderView::finishEditing);
        connect(m_titleField, &QLineEdit::editingFinished, this, &FolderView::finishEditing);
    }
    // Set on every start, not just at creation, so that a reused field takes the current text
    // colour.
    QPalette palette = m_titleField->palette();
    palette.setColor(QPalette::Text, AppColor::textPrimary());
    m_titleField->setPalette(palette);
    m_titleField->setFont(AppTypography::label(m_layout.titleFontSize));
    m_titleField->setGeometry(titleRect().toAlignedRect());
    m_titleField->setText(m_context.rename.draftName());
    m_titleField->selectAll();
    m_titleField->show();
    m_titleField->setFocus(Qt::MouseFocusReason);
    m_context.appStore.state().setFolderNameEditing(true);
    update();
}

// Ends a title edit from Return, a lost focus or a press elsewhere in the panel. It may also be
// called with no field open, and then commits only if the controller still has this folder's
// rename.
void FolderView::finishEditing() {
    m_context.appStore.state().setFolderNameEditing(false);
    if (m_titleField) {
        QLineEdit* field = m_titleField;
        // Cleared and disconnected before hiding: hiding takes the focus away, and the resulting
        // `editingFinished` would enter this method again. Deletion waits for the event loop, as
        // this can run inside the field's own signal.
        m_titleField = nullptr;
        field->disconnect(this);
        field->hide();
        field->deleteLater();
    }
    // A rename that was cancelled or has moved to another item is not committed here.
    if (isEditingTitle())
        m_context.rename.commit(m_context.appStore.folderLayoutEditor());
    update();
}

// An edit still open when the panel goes away is dropped, whatever it renames.
void FolderView::discardRename() {
    // Cancelled first, so that a field losing the focus finds nothing to commit.
    if (m_context.rename.isEditing())
        m_context.rename.cancel();
    // The fields are children, destroyed after this destructor has run. Disconnecting them keeps
    // their last signals from calling into the view by then.
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{m_titleField.data(), m_appField.data()}) {
        if (field) {
            field->disconnect(this);
            field->hide();
        }
    }
    m_context.appStore.state().setFolderNameEditing(false);
}

// Gathers the state the navigation needs, lets it decide, and carries out its answer. The
// navigation changes the selection itself; launching and closing are left to the owner's
// callbacks.
bool FolderView::handleKey(int keyCode) {
    const LauncherState& state = m_context.appStore.state();
    FolderKeyboardNavigation::Context context;
    context.isSettingsPresented = state.isSettingsPresented();
    // Every key goes to a name field of the panel while it has the focus.
    context.isTitleFocused =
        (m_titleField && m_titleField->hasFocus()) || (m_appField && m_appField->hasFocus());
    context.isNavigationEnabled = m_context.appStore.preferences().isKeyboardNavigationEnabled();
    context.columns = m_layout.columns;
    context.appCount = int(m_folder.apps.size());
    // Compared with the state afterwards, so the tiles are refreshed only for a key that changed
    // the selection or its activity. The refresh comes before the action.
    const std::optional<int> before = m_keyboard.selectedIndex();
    const bool wasActive = m_keyboard.isActive();
    const FolderKeyboardNavigation::Action action = m_keyboard.handle(keyCode, context);
    if (before != m_keyboard.selectedIndex() || wasActive != m_keyboard.isActive())
        refreshTiles();
    switch (action) {
    case FolderKeyboardNavigation::Action::pass:
        return false;
    case FolderKeyboardNavigation::Action::consume:
        return true;
    case FolderKeyboardNavigation::Action::close:
        onClose();
        return true;
    case FolderKeyboardNavigation::Action::launch:
        // Relies on the navigation answering `launch` only with a selection inside the app list,
        // as the index is used unchecked.
        onLaunchApp(m_folder.apps[*m_keyboard.selectedIndex()]);
        return true;
    }
    return false;
}

// Removing first keeps the filter and its flag in step if this is called twice.
void FolderView::setUpKeyHandlers() {
    removeKeyHandlers();
    qApp->installEventFilter(this);
    m_isKeyMonitorInstalled = true;
    LauncherState& state = m_context.appStore.state();
    // The flag is read for the initial selection and then reset, so it counts for this opening and
    // is not carried over to the next one.
    m_keyboard.setUp(state.openFolderActivatedByKeyboard(), int(m_folder.apps.size()));
    if (state.openFolderActivatedByKeyboard())
        state.setOpenFolderActivatedByKeyboard(false);
    refreshTiles();
}

void FolderView::removeKeyHandlers() {
    if (!m_isKeyMonitorInstalled)
        return;
    qApp->removeEventFilter(this);
    m_isKeyMonitorInstalled = false;
}

bool FolderView::eventFilter(QObject* watched, QEvent* event) {
    // Escape in an app's name field cancels that rename and stops here. Passed on, it would reach
    // the panel's key handling as well.
    if (watched == m_appField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_context.rename.cancel();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const std::optional<int> code = FolderKeyFilter::keyCode(*static_cast<QKeyEvent*>(event));
        // Returning true keeps the key from the focused widget. A key without a code, or one the
        // navigation passes, goes on to its receiver, which is how typing gets to the name fields.
        return code && handleKey(*code);
    }
    // A press anywhere in the panel but the title field commits the rename: the panel's background
    // and its tiles do not take the focus, so the field would keep it.
    if (event->type() == QEvent::MouseButtonPress && m_titleField && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != m_titleField && !m_titleField->isAncestorOf(widget) &&
            (widget == this || isAncestorOf(widget)))
            finishEditing();
    }
    // The press itself is not consumed: after the commit it still reaches the tile or background
    // it was meant for.
    return false;
}

// While the text field is open it shows the name itself, so painting the title too would double
// it.
void FolderView::paintEvent(QPaintEvent*) {
    if (m_titleField || m_titleOpacity.value() <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(std::clamp(m_titleOpacity.value(), 0.0, 1.0));
    painter.setFont(AppTypography::label(m_layout.titleFontSize));
    painter.setPen(AppColor::textPrimary());
    const QRectF rect = titleRect();
    // A name too wide for the strip ends in an ellipsis instead of running past the padding.
    const QString text = painter.fontMetrics().elidedText(m_folder.name, Qt::ElideRight, int(rect.width()));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void FolderView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && titleRect().contains(event->position()) && !m_titleField) {
        startEditing();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void FolderView::mousePressEvent(QMouseEvent* event) {
    // The panel keeps its clicks from the scrim below it.
    event->accept();
}

void FolderView::moveEvent(QMoveEvent*) {
    reportPanelFrame();
}

void FolderView::resizeEvent(QResizeEvent*) {
    if (m_titleField)
        m_titleField->setGeometry(titleRect().toAlignedRect());
    reportPanelFrame();
}

// Gives the drag controller the panel's frame in window coordinates. A hidden panel reports
// nothing, so a move or resize cannot bring back the frame that `hideEvent` cleared.
void FolderView::reportPanelFrame() {
    if (!isVisible())
        return;
    m_context.drag.setFolderPanelFrame(QRectF(mapTo(window(), QPoint(0, 0)), size()));
}

void FolderView::showEvent(QShowEvent*) {
    reportPanelFrame();
    // The fade, the key filter and the first mount belong to the first show. Later shows just
    // report the frame again.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    m_titleOpacity.animate(1, AppMotion::folderTitleFade);
    setUpKeyHandlers();
    // Picks up a mount that was signalled before this view was connected, as the constructor does
    // not look for one.
    updateMount();
}

void FolderView::hideEvent(QHideEvent*) {
    m_context.drag.setFolderPanelFrame(QRectF());
}
