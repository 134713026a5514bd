#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QString>

class LauncherViewModel;
class QMenu;

// The submenu that puts an app into one of the user's collections; shared by the grid's and the
// library page's icon menus.
namespace CollectionDestinationMenu {

// "Add to collection" for an app in none, else "Move to another collection".
QString title(const std::optional<AppCollection>& containing);
// Appends the submenu to `menu`; nothing when there are no collections. Each entry asks the hub to
// add the app to that collection; the one holding the app is checked and disabled.
void add(QMenu* menu, const AppInfo& app, LauncherViewModel& appStore);

} // namespace CollectionDestinationMenu
