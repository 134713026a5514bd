#pragma once

#include "Features/Launcher/Application/Scanning/AppChange.h"

#include <QSet>

// Decides for each changed bundle path whether it is an inserted, updated or removed app. Reads the
// bundles; keeps no state; runs on any thread.
namespace AppChangeClassifier {

// One change per path, with symbolic links in the path resolved; the order carries no meaning.
QList<AppChange> classify(const QSet<QString>& changedPaths, const QSet<QString>& existingPaths);

} // namespace AppChangeClassifier
