/*
 * Picks the few apps whose icons stand for a collection. The candidates come from
 * AppCollectionMembers and pass through one shared filter, which drops hidden and excluded apps
 * and stops at the limit. The section lookup settles which collection is meant and then takes the
 * same path.
 */
#include "Features/Launcher/Application/AppIconResolver.h"

#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <algorithm>

namespace {

QList<AppInfo> previewed(const QList<AppInfo>& apps, const QSet<QString>& hiddenPaths,
                         const std::optional<QString>& excluding, int limit) {
    // Both sides are canonicalised for this comparison, so another spelling of the same path still
    // matches; the excluded one is converted once, ahead of the loop.
    const std::optional<QString> excluded =
        excluding ? std::optional(AppPathCanonicalizer::canonical(*excluding)) : std::nullopt;
    QList<AppInfo> result;
    for (const AppInfo& app : apps) {
        // Skipped apps don't count: with a limit of 2 and the first of four apps hidden, the
        // second and third are returned. A limit of zero or less gives an empty list.
        if (int(result.size()) >= limit)
            break;
        if (hiddenPaths.contains(app.url))
            continue;
        if (excluded && AppPathCanonicalizer::canonical(app.url) == *excluded)
            continue;
        result.append(app);
    }
    return result;
}

} // namespace

namespace AppIconResolver {

QList<AppInfo> firstApps(const std::optional<AppCollection>& in, const QList<AppInfo>& catalog,
                         const QSet<QString>& hiddenPaths, const std::optional<QString>& excluding,
                         int limit) {
    if (!in)
        return {};
    return previewed(AppCollectionMembers::resolve(*in, catalog), hiddenPaths, excluding, limit);
}

QList<AppInfo> sectionApps(const std::optional<QString>& sectionID, const QList<AppCollection>& collections,
                           const QList<AppInfo>& catalog, const QSet<QString>& hiddenPaths,
                           const std::optional<QString>& excluding, int limit) {
    // With no section id this test and the search below both fail, which leads to the first
    // collection.
    if (sectionID == AppCollectionSections::unassignedID)
        return previewed(AppCollectionMembers::unassigned(catalog, collections), hiddenPaths, excluding,
                         limit);
    const auto chosen =
        std::find_if(collections.begin(), collections.end(),
                     [&](const AppCollection& collection) { return collection.id == sectionID; });
    if (chosen != collections.end())
        return firstApps(*chosen, catalog, hiddenPaths, excluding, limit);
    if (collections.isEmpty())
        return {};
    return firstApps(collections.first(), catalog, hiddenPaths, excluding, limit);
}

} // namespace AppIconResolver
