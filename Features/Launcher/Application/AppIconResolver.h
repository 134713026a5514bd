#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Which apps preview a collection or the apps in none (the dynamic program icon). Hidden paths are
// compared as the apps carry them; the excluded path in canonical form.
namespace AppIconResolver {

// Up to `limit` apps of the collection in display order, neither hidden nor the excluded path; none
// without a collection.
QList<AppInfo> firstApps(const std::optional<AppCollection>& in, const QList<AppInfo>& catalog,
                         const QSet<QString>& hiddenPaths, const std::optional<QString>& excluding,
                         int limit);

// The preview apps of AppCollectionSections::unassignedID (the apps in no collection), else of the collection
// with that id, else of the first collection; none without collections.
QList<AppInfo> sectionApps(const std::optional<QString>& sectionID, const QList<AppCollection>& collections,
                           const QList<AppInfo>& catalog, const QSet<QString>& hiddenPaths,
                           const std::optional<QString>& excluding, int limit);

} // namespace AppIconResolver
