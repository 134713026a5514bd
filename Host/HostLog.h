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

// `path` with the home folder prefix replaced by "~" (a plain prefix test).
QString redactedPath(const QString& path);

// Sends every later line to `sink`; nullptr restores the system log and standard error.
void setSink(Sink sink);

} // namespace HostLog
