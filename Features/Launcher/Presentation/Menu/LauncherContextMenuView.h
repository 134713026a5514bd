#pragma once

#include "Features/Launcher/Presentation/Menu/LauncherContextMenuModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuTarget.h"

#include <functional>

class LauncherContextMenuController;
class LauncherViewModel;
class QMenu;

// The context menu of one icon: its model from the hub at the moment the menu opens, and the menu's
// entries, each calling one controller or hub operation.
class LauncherContextMenuView {
public:
    // What the entries do; an entry whose action is empty is left out where the model allows that.
    struct Actions {
        std::function<void()> open;
        std::function<void()> showInFinder;
        std::function<void()> removeFromFolder;
        std::function<void(int pageIndex)> moveToPage;
        std::function<void(const FolderInfo& folder)> moveToFolder;
        // Appends the collection submenu; empty for a target without an app.
        std::function<void(QMenu* menu)> addCollectionMenu;
        // Empty unless the app is in a collection.
        std::function<void()> removeFromCollection;
        std::function<void()> toggleHidden;
        std::function<void()> rename;
        std::function<void()> dissolve;
    };

    LauncherContextMenuView(LauncherContextMenuTarget target, LauncherViewModel& appStore,
                            LauncherContextMenuController& controller, std::function<void()> onOpen);

    // The whole grid (not the search results), the items per page, the effective hidden apps and the
    // browsing mode, as they are now.
    LauncherContextMenuModel model() const;
    Actions actions(const LauncherContextMenuModel& model) const;
    // Replaces the menu's entries by the target's, from the current state.
    void populate(QMenu* menu) const;

    // The entries of `model` in their fixed order.
    static void populate(QMenu* menu, const LauncherContextMenuModel& model, const Actions& actions);

private:
    LauncherContextMenuTarget m_target;
    LauncherViewModel& m_appStore;
    LauncherContextMenuController& m_controller;
    std::function<void()> m_onOpen;
};
