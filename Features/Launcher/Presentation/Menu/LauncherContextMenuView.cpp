/*
 * Builds the context menu of one target in three steps: model() takes a snapshot of the grid and
 * preferences, actions() binds the operations to the target, and the static populate() turns both
 * into menu entries. The entries outlive the view object that made them, so the bound operations
 * hold copies of the target's data and guarded pointers to the controller and view model. Which
 * entries appear depends on the model's flags and, for several of them, on whether the matching
 * action is set.
 */
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuView.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/CollectionDestinationMenu.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuBuilder.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuController.h"
#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"
#include "Features/Launcher/Presentation/Menu/MenuGlyphs.h"
#include "Features/Launcher/Presentation/Menu/MenuText.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/DesignSystem/AppColor.h"

#include <QMenu>
#include <QPointer>

namespace {

// Connects an entry to its action; the menu owns the connection.
void onTriggered(QAction* action, std::function<void()> run) {
    // The action is sender and context object at once, so the connection goes when the menu
    // deletes its entry. An empty function leaves the entry visible but without effect.
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] {
        if (run)
            run();
    });
}

// The page's title, checked on the target's own page.
void labelPage(QAction* action, const LauncherContextMenuPage& page) {
    action->setText(MenuText::pageTitle(page.pageIndex));
    // Checkable has to come first, because Qt ignores setChecked(true) on an action that is not
    // checkable.
    action->setCheckable(page.isCurrentPage);
    action->setChecked(page.isCurrentPage);
}

void addFolderEntries(QMenu* menu, const QList<FolderInfo>& folders,
                      const LauncherContextMenuView::Actions& actions) {
    const QIcon icon = MenuGlyphs::icon(MenuGlyphs::Symbol::folder, AppColor::textPrimary(menu->palette()));
    // The lambda copies the folder and the actions, since it runs long after this loop and its
    // references have ended.
    for (const FolderInfo& folder : folders)
        onTriggered(menu->addAction(icon, folder.name), [actions, folder] { actions.moveToFolder(folder); });
}

void addPageEntries(QMenu* menu, const QList<LauncherContextMenuPage>& pages,
                    const LauncherContextMenuView::Actions& actions) {
    // A page without folders becomes a single entry; a page with folders becomes a submenu with
    // "move here" on top and the folders below. For the target's own page the single entry is
    // disabled, but the submenu stays open to use and only its first entry is disabled, so the
    // folders on that page can still be chosen.
    for (const LauncherContextMenuPage& page : pages) {
        const int index = page.pageIndex;
        auto moveHere = [actions, index] { actions.moveToPage(index); };
        if (page.folders.isEmpty()) {
            QAction* entry = menu->addAction(QString());
            labelPage(entry, page);
            entry->setEnabled(!page.isCurrentPage);
            onTriggered(entry, moveHere);
            continue;
        }
        QMenu* submenu = menu->addMenu(QString());
        labelPage(submenu->menuAction(), page);
        QAction* here = submenu->addAction(MenuText::text("MoveToPage"));
        here->setEnabled(!page.isCurrentPage);
        onTriggered(here, moveHere);
        submenu->addSeparator();
        addFolderEntries(submenu, page.folders, actions);
    }
}

} // namespace

LauncherContextMenuView::LauncherContextMenuView(LauncherContextMenuTarget target,
                                                 LauncherViewModel& appStore,
                                                 LauncherContextMenuController& controller,
                                                 std::function<void()> onOpen)
    : m_target(std::move(target))
    , m_appStore(appStore)
    , m_controller(controller)
    , m_onOpen(std::move(onOpen)) {}

LauncherContextMenuModel LauncherContextMenuView::model() const {
    const LauncherPreferences& preferences = m_appStore.preferences();
    // Every mode other than scroll counts as paged.
    const bool usesPages = preferences.navigationModeValue() != LauncherNavigationMode::scroll;
    return LauncherContextMenuBuilder::make(m_target, m_appStore.state().items(), preferences.itemsPerPage(),
                                            m_appStore.effectiveHiddenPaths(), usesPages);
}

LauncherContextMenuView::Actions
LauncherContextMenuView::actions(const LauncherContextMenuModel& model) const {
    // The controller and view model may be destroyed while a menu is still open; QPointer then
    // turns null and the entry does nothing.
    const QPointer<LauncherContextMenuController> controller(&m_controller);
    const QPointer<LauncherViewModel> appStore(&m_appStore);
    // Every operation runs only while its controller lives.
    auto guarded = [controller](auto run) {
        // The generic lambda accepts whatever arguments the action's signature has and passes them
        // on after the controller, so one wrapper serves the plain actions, the page index and the
        // destination folder.
        return [controller, run](auto&&... arguments) {
            if (controller)
                run(*controller, arguments...);
        };
    };
    Actions actions;
    actions.open = m_onOpen;
    const std::optional<AppInfo>& app = m_target.app();
    const std::optional<FolderInfo> source = m_target.sourceFolder();
    // Only a folder cell yields a folder here. This branch returns early and leaves the app-only
    // actions empty, which makes populate() skip their entries.
    if (const std::optional<FolderInfo> folder = m_target.folder()) {
        const FolderInfo cell = *folder;
        actions.moveToPage = guarded([cell](LauncherContextMenuController& c, int page) {
            c.moveItemToPage(LauncherItem::folder(cell), page);
        });
        // A folder is not moved into another folder. A no-op is set because addFolderEntries()
        // calls moveToFolder unchecked, and calling an empty std::function throws.
        actions.moveToFolder = [](const FolderInfo&) {};
        actions.rename = guarded([cell](LauncherContextMenuController& c) { c.beginRenaming(cell); });
        actions.dissolve = guarded([cell](LauncherContextMenuController& c) { c.dissolveFolder(cell); });
        return actions;
    }
    // The folder cell has returned above, and the two remaining kinds are created with an app, so
    // the optional holds a value.
    const AppInfo target = *app;
    actions.showInFinder = guarded([target](LauncherContextMenuController& c) { c.showInFinder(target); });
    if (source) {
        const FolderInfo from = *source;
        actions.removeFromFolder = guarded(
            [target, from](LauncherContextMenuController& c) { c.removeAppFromFolder(target, from); });
    }
    // `source` is empty for an app on the grid and holds the open folder for a tile, which tells
    // the editor where the app is taken from.
    actions.moveToPage = guarded([target, source](LauncherContextMenuController& c, int page) {
        c.moveAppToPage(target, source, page);
    });
    actions.moveToFolder = guarded([target, source](LauncherContextMenuController& c, const FolderInfo& to) {
        c.moveAppToFolder(target, source, to);
    });
    actions.addCollectionMenu = [appStore, target](QMenu* menu) {
        if (appStore)
            CollectionDestinationMenu::add(menu, target, *appStore);
    };
    // Membership is checked while the actions are built; for an app in no collection the action
    // stays empty and the entry is left out.
    if (m_appStore.collectionContaining(target)) {
        actions.removeFromCollection = [appStore, target] {
            if (appStore)
                appStore->removeFromCollection(target);
        };
    }
    // The state comes from the model that also chooses the label, so both agree: with isHidden
    // true the entry reads "Unhide" and calls setHidden(false).
    const bool hidden = model.isHidden;
    actions.toggleHidden =
        guarded([target, hidden](LauncherContextMenuController& c) { c.setHidden(!hidden, target); });
    actions.rename = guarded([target](LauncherContextMenuController& c) { c.beginRenaming(target); });
    return actions;
}

void LauncherContextMenuView::populate(QMenu* menu) const {
    // One snapshot feeds both the actions and the entries; calling model() twice could pair a
    // label with an action from another state.
    const LauncherContextMenuModel current = model();
    populate(menu, current, actions(current));
}

void LauncherContextMenuView::populate(QMenu* menu, const LauncherContextMenuModel& model,
                                       const Actions& actions) {
    LauncherMenu::clearAll(menu);
    onTriggered(menu->addAction(MenuText::text("Open")), actions.open);
    if (model.showsShowInFinder && actions.showInFinder)
        onTriggered(menu->addAction(MenuText::text("ShowInFinder")), actions.showInFinder);
    if (model.showsRemoveFromFolder && actions.removeFromFolder)
        onTriggered(menu->addAction(MenuText::text("RemoveFromFolder")), actions.removeFromFolder);
    // Pages take precedence. When no page is listed, the flat folder list is used if it has
    // entries; with both empty there is no "Move to" submenu.
    if (model.usesPageDestinations && !model.movePages.isEmpty())
        addPageEntries(menu->addMenu(MenuText::text("MoveTo")), model.movePages, actions);
    else if (!model.moveFolders.isEmpty())
        addFolderEntries(menu->addMenu(MenuText::text("MoveTo")), model.moveFolders, actions);
    if (actions.addCollectionMenu)
        actions.addCollectionMenu(menu);
    if (actions.removeFromCollection) {
        const QIcon icon =
            MenuGlyphs::icon(MenuGlyphs::Symbol::minusCircle, AppColor::textPrimary(menu->palette()));
        onTriggered(menu->addAction(icon, MenuText::text("RemoveFromCollection")),
                    actions.removeFromCollection);
    }
    menu->addSeparator();
    if (model.showsHide && actions.toggleHidden)
        onTriggered(menu->addAction(MenuText::text(model.isHidden ? "Unhide" : "Hide")),
                    actions.toggleHidden);
    if (model.showsRename)
        onTriggered(menu->addAction(MenuText::text("Rename")), actions.rename);
    if (model.showsDissolve && actions.dissolve) {
        menu->addSeparator();
        const QIcon icon =
            MenuGlyphs::icon(MenuGlyphs::Symbol::folderBadgeMinus, AppColor::destructive(menu->palette()));
        QAction* dissolve = menu->addAction(icon, MenuText::text("DissolveFolder"));
        // Sets the property that LauncherMenu reads when drawing; a plain QMenu would show this
        // text in its normal colour.
        LauncherMenu::markDestructive(dissolve);
        onTriggered(dissolve, actions.dissolve);
    }
}
