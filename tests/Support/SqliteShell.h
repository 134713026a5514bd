#pragma once

#include <QString>

// Runs the sqlite3 command-line tool on a database file, as a user inspecting the file would.
namespace SqliteShell {

// True when the tool is installed.
bool isAvailable();

// Standard output of `sqlite3 -batch <path> <sql>` with the trailing newline removed; the error text
// prefixed by "error: " when the tool fails.
QString run(const QString& path, const QString& sql);

} // namespace SqliteShell
