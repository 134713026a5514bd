#pragma once

#include "Features/Launcher/Application/AppCollectionSections.h"

#include <QList>
#include <QSet>
#include <QString>

// The sections the library page shows, in order; empty when there is none.
struct LibrarySnapshot {
    QList<AppCollectionSections::Section> sections;

    friend bool operator==(const LibrarySnapshot&, const LibrarySnapshot&) = default;
};

// Turns the launcher's apps, the hidden paths, the collections and the search text into the
// library page's sections.
namespace LibraryComposer {

// Hidden apps (by exact bundle path) never appear; a search text keeps the apps whose name holds
// it, ignoring case, so collections without a matching app drop out.
LibrarySnapshot make(const QList<AppInfo>& apps, const QSet<QString>& hiddenPaths,
                     const QList<AppCollection>& collections, const QString& searchText);

} // namespace LibraryComposer
