#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QStringList>

// Finds the installed applications: walks every search folder (entries in name order, hidden entries
// and package contents skipped), keeps each valid bundle once at its symlink-resolved path and each
// shown desktop entry whose desktop file ID no earlier entry took, and returns them sorted by name
// (stable: equal names keep their discovery order). Synchronous and stateless; runs on any thread.
namespace AppScanner {

// `missingFolders`, when given, receives the search folders (as given) that could not be opened: what
// they held is unknown, not gone.
QList<AppInfo> scan(const QStringList& searchPaths, QStringList* missingFolders = nullptr);

} // namespace AppScanner
