#pragma once

#include <QString>

// The program's folders on this desktop, following the XDG base-directory rules. Every other part
// asks here, so tests can point HOME and the XDG variables at a temporary tree.
namespace Paths {

// The process's home folder ($HOME, else the user database's entry).
QString home();

// $XDG_DATA_HOME or ~/.local/share: the application-support folder.
QString applicationSupport();

// $XDG_CONFIG_HOME or ~/.config: where the user-defaults domains live (under "Korvel").
QString configHome();

// $XDG_STATE_HOME or ~/.local/state: logs live in its "Korvel" folder.
QString stateHome();

// $XDG_CACHE_HOME or ~/.cache.
QString cacheHome();

// $XDG_DATA_HOME/applications: the user's desktop entries.
QString userApplicationsFolder();

// Each absolute $XDG_DATA_DIRS entry (default "/usr/local/share:/usr/share") + "/applications", in
// order: the system's desktop entries.
QStringList systemApplicationsFolders();

// The folders flatpak exports desktop entries to: the user's, then the system's.
QStringList flatpakApplicationsFolders();

// The temporary folder.
QString temporary();

} // namespace Paths
