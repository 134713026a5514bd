#pragma once

#include <QString>

// Earlier versions kept the collections ("DockContainers/containers.json", its backup and
// "state.json") and the fallback layout store ("default.store" with its write-ahead log) directly in
// the application-support folder. This moves them into the program's data folder, once: a file moves
// only while nothing stands at its new place (the move never replaces a file, so no collection is
// lost or doubled), and a file that cannot move stays where it was, logged. The old
// "DockContainers" folder goes once it is empty.
namespace ProgramDataMigration {

// From Paths::applicationSupport() into Paths::programData().
void run();
void run(const QString& applicationSupport, const QString& programData);

} // namespace ProgramDataMigration
