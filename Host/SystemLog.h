#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// The system's log: entries go to the journal through syslog(3) under the identity "com.korvel.app".
// When no syslog daemon listens the entries are simply dropped; nothing here ever fails or blocks
// on disk. Signposts (named intervals and events for performance analysis) are debug entries.
namespace SystemLog {

// One entry of the default priority, as given.
void write(const QString& entry);

// Signposts: "signpost.begin <name> id=<id>", "signpost.end <name> id=<id>",
// "signpost.event <name> id=<id>", at debug priority.
void signpost(const char* kind, const char* name, std::uint64_t id);

// Tests route the entries here instead of syslog; an empty function restores syslog.
using Sink = std::function<void(int priority, const QByteArray& entry)>;
void setSinkForTesting(Sink sink);

} // namespace SystemLog
