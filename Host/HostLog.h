#pragma once

#include <QString>

// Where the Host services' own log lines go. The program's log (Platform/Logging/AppLog) takes them
// over from the start of the process when it is linked in; without it they go to the system log and
// to standard error. Callable from any thread.
namespace HostLog {

enum class Level { info, error };
using Sink = void (*)(Level level, const QString& message);

void info(const QString& message);
void error(const QString& message);

// `message` with each control character (C0, DEL and C1: line breaks and ESC among them; the line
// and paragraph separators; the bidirectional embeddings, overrides and isolates) written as a
// visible escape ("\n", "\r", "\t", "\x1b", "\u202e"). Every line of the program's log goes
// through it, so that outside text in a message (a path, a name) can neither start a line, nor
// reorder what follows it, nor reach a terminal as a control sequence.
QString escapedControls(const QString& message);

// `path` with the home folder prefix replaced by "~" (a plain prefix test).
QString redactedPath(const QString& path);

// Sends every later line to `sink`; nullptr restores the system log and standard error.
void setSink(Sink sink);

} // namespace HostLog
