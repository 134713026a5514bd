/*
 * Turns a context-menu event on the launcher view into a popup for the item under the pointer. The
 * event filter maps the position to window coordinates, itemAt() tests it against the frames kept
 * by the drag controller, and makeMenu() picks the kind of target and fills the menu. Both helpers
 * read the open folder from the view model's state, so that state decides whether tiles or grid
 * cells respond.
 */
#include "Features/Launcher/Presentation/Menu/LauncherGridContextMenus.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuController.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuView.h"
#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"

#include <QContextMenuEvent>

LauncherGridContextMenus::LauncherGridContextMenus(LauncherView& view, LauncherViewModel& appStore,
                                                   LauncherDragController& drag,
                                                   LauncherRenameController& rename)
    : QObject(&view)
    , m_view(&view)
    , m_appStore(appStore)
    , m_drag(drag)
    , m_controller(new LauncherContextMenuController(appStore, rename, this)) {
    view.installEventFilter(this);
}

std::optional<LauncherItem> LauncherGridContextMenus::itemAt(QPointF windowPoint) const {
    const LauncherState& state = m_appStore.state();
    if (m_drag.isDragging())
        return std::nullopt;
    // Over an open folder only its tiles have menus; the grid behind it has none.
    if (const std::optional<FolderInfo>& folder = state.openFolder()) {
        for (const AppInfo& app : folder->apps) {
            const LauncherItem item = LauncherItem::app(app);
            if (const std::optional<QRectF> frame = m_drag.frame(item.id());
                frame && frame->contains(windowPoint))
                return item;
        }
        return std::nullopt;
    }
    // Only the cells on screen have frames.
    for (const LauncherItem& item : state.filteredItems()) {
        // The first frame that contains the point settles the search. An unoccupied cell there
        // yields no item instead of letting the loop go on to later cells.
        if (const std::optional<QRectF> frame = m_drag.frame(item.id());
            frame && frame->contains(windowPoint))
            return item.isOccupied() ? std::optional(item) : std::nullopt;
    }
    return std::nullopt;
}

LauncherMenu* LauncherGridContextMenus::makeMenu(const LauncherItem& item, QWidget* parent) const {
    std::optional<LauncherContextMenuTarget> target;
    const std::optional<FolderInfo>& openFolder = m_appStore.state().openFolder();
    // An app counts as a folder tile only while a folder is open and contains it; otherwise it
    // gets the entries of a grid app.
    if (const AppInfo* app = item.appInfo())
        target = openFolder && openFolder->apps.contains(*app)
                     ? LauncherContextMenuTarget::folderApp(*app, *openFolder)
                     : LauncherContextMenuTarget::gridApp(*app);
    else if (const FolderInfo* folder = item.folderInfo())
        target = LauncherContextMenuTarget::gridFolder(*folder);
    if (!target)
        return nullptr;
    const QPointer<LauncherView> view = m_view;
    const QString id = item.id();
    auto* menu = new LauncherMenu(parent);
    // The view object is a temporary that ends with this statement, while the entries keep their
    // own copies. The frame is looked up when Open is chosen, not now, because the cell may have
    // moved by then.
    LauncherContextMenuView(*target, m_appStore, *m_controller, [view, item, id] {
        if (view)
            view->handleItemTap(item, view->drag().frame(id));
    }).populate(menu);
    return menu;
}

bool LauncherGridContextMenus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu || watched != m_view)
        return false;
    auto* request = static_cast<QContextMenuEvent*>(event);
    // The frames are in window coordinates, so the global position is mapped through the top-level
    // window and not through the view.
    const QPointF windowPoint = m_view->window()->mapFromGlobal(request->globalPos());
    const std::optional<LauncherItem> item = itemAt(windowPoint);
    // Returning false lets the event continue to its normal handling.
    if (!item)
        return false;
    LauncherMenu* menu = makeMenu(*item, m_view);
    // popup() returns at once, so nobody here can delete the menu afterwards; it deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request->globalPos());
    return true;
}
