#pragma once

#include <QString>

// Makes this program the desktop's handler of "korvel-dock:" URLs: a desktop entry (from the bundle's
// template, with this executable in its Exec line) in $XDG_DATA_HOME/applications, chosen as the
// scheme's handler when the desktop has none yet.
namespace URLSchemeHandler {

inline constexpr char scheme[] = "korvel-dock";

// `path` as one argument of an Exec line: quoted when it holds a reserved character, with the
// escapes of a quoted argument and then of a desktop-entry string value; "%" doubled.
QString execArgument(const QString& path);

// The template with "@EXEC@" replaced by the quoted executable.
QString desktopEntry(const QString& templateText, const QString& executable);

// Writes the entry atomically into `directory` as `fileName`, only when the file there differs.
// False (logged) when it cannot be written.
bool install(const QString& entry, const QString& directory, const QString& fileName);

// Installs this program's entry and, in the background, registers it for the scheme when no handler
// is set (through xdg-mime, when present).
void installForThisProgram();

} // namespace URLSchemeHandler
