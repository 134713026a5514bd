#pragma once

#include "Features/Launcher/Application/Scanning/AppChange.h"

#include <QSet>

// Decides for each changed bundle path whether it is an inserted, updated or removed app. Reads the
// bundles; keeps no state; runs on any thread.
namespace AppChangeClassifier {

// One change per path, with symbolic links in the path resolved; the order carries no meaning. A
// changed desktop entry is decided with the entries of its desktop file ID in all `searchPaths`:
// the first of them, in folder order, is inserted or updated when shown, every other one removed.
// Nothing is removed from a search folder that is not there: its apps are not known to be gone.
QList<AppChange> classify(const QSet<QString>& changedPaths, const QSet<QString>& existingPaths,
                          const QStringList& searchPaths = {});

} // namespace AppChangeClassifier
