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

// The temporary folder.
QString temporary();

} // namespace Paths
