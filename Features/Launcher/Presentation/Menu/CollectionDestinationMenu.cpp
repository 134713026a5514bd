/*
 * Builds the submenu from the collections in the state at the moment the menu is made, and routes
 * a chosen entry back to the hub.
 */
#include "Features/Launcher/Presentation/Menu/CollectionDestinationMenu.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/MenuText.h"

#include <QMenu>
#include <QPointer>

QString CollectionDestinationMenu::title(const std::optional<AppCollection>& containing) {
    return MenuText::text(containing ? "MoveToCollection" : "AddToCollection");
}

void CollectionDestinationMenu::add(QMenu* menu, const AppInfo& app, LauncherViewModel& appStore) {
    const QList<AppCollection>& collections = appStore.state().libraryCollections();
    if (collections.isEmpty())
        return;
    const std::optional<AppCollection> current = appStore.collectionContaining(app);
    QMenu* submenu = menu->addMenu(title(current));
    // The menu may outlive the hub, so the entries hold a guarded pointer and do nothing once it
    // is gone.
    const QPointer<LauncherViewModel> weakAppStore(&appStore);
    for (const AppCollection& collection : collections) {
        QAction* action = submenu->addAction(collection.displayName());
        // Matching is by id, so two collections with the same display name stay distinct.
        if (current && current->id == collection.id) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setEnabled(false);
        }
        // The collection and the app are captured by value, as the loop's references end before an
        // entry is triggered.
        QObject::connect(action, &QAction::triggered, submenu, [weakAppStore, collection, app] {
            if (weakAppStore)
                weakAppStore->addToCollection(collection, app);
        });
    }
}
