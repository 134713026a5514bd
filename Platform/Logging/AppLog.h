#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DispatchQueue;

// The process-wide log: every line goes to the system log, to standard error and to a rotated file
// in the log folder. Callable from any thread; file and standard-error output run on one serial queue.
//
// Lines in the file and on standard error: "[" + ISO-8601 UTC time + "] " + level + " " + message,
// level "INFO " or "ERROR". Control characters in a message (C0, DEL and C1, line breaks and ESC
// among them, the line and paragraph separators and the bidirectional controls) are written as visible
// escapes ("\n", "\r", "\t", "\x1b", "\u2028"), on every sink, so each
// call is exactly one line. The current log "Korvel.log" is moved to an archive
// "Korvel-<yyyyMMdd-HHmmss local>-<session id>.log" once it is larger than 2,097,152 bytes (a second
// rotation in the same second adds "_02", "_03", ... before ".log"); three archives are kept. No logging
// failure is ever reported.
namespace AppLog {

void info(const QString& message);
void error(const QString& message);

// Cleans up old archives, then logs the session line.
void beginSession();
void endSession();

// Returns once every line queued before the call has been written. Never call it from queue().
void flush();

// The redacted path of the log file, or "(unavailable)" when file logging is off.
QString path();

// `path` with the home folder prefix replaced by "~" (a plain prefix test).
QString redactedPath(const QString& path);

// The current log file; absent when no log folder could be made.
std::optional<QString> fileURL();
QString sessionID();
DispatchQueue& queue();

// Archives in the log folder, oldest name first.
QStringList archivedLogURLs();

// One text holding the header, every archive, the current log and the metric payload section, for
// the user to save with a problem report. Blocks until every line queued before it is written.
QString exportContents();

// The file as UTF-8 text; none when it cannot be read or is not valid UTF-8.
std::optional<QString> readLog(const QString& path);

} // namespace AppLog
