#pragma once

#include <QString>

#include <optional>

// The program's folders on this desktop, following the XDG base-directory rules. Every other part
// asks here, so tests can point HOME and the XDG variables at a temporary tree.
namespace Paths {

// The process's home folder ($HOME, else the user database's entry).
QString home();

// $XDG_DATA_HOME or ~/.local/share: the application-support folder.
QString applicationSupport();

// The program's own data folder, "Korvel" in the application-support folder: the layout store, the
// collections, the custom background.
QString programData();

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

// A folder for this session's sockets and locks that only this user can enter: $XDG_RUNTIME_DIR
// when it is such a folder, else "Korvel-<uid>" in the temporary folder, made when missing. A folder
// counts when it is a real folder (not a link) owned by this user; one of ours that others may enter
// is made 0700. None, with the reason, when neither place qualifies (another user's folder there).
std::optional<QString> runtime(QString* reason = nullptr);

// Makes `path` and its missing parents, like mkdir -p; false with the system's reason when it cannot
// (a file in the way: "Not a directory").
bool makeFolder(const QString& path, QString* reason = nullptr);

// Whether `path` is such a folder, made 0700 when it is ours but open to others; the reason when not.
bool isPrivateFolder(const QString& path, QString* reason = nullptr);

} // namespace Paths
