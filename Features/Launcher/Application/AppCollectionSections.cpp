/*
 * Turns collections and the catalog into display sections, matching the two through
 * AppCollectionMembers.
 */
#include "Features/Launcher/Application/AppCollectionSections.h"

#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Public/LocalizedTitle.h"

QList<AppCollectionSections::Section> AppCollectionSections::build(const QList<AppCollection>& collections,
                                                                   const QList<AppInfo>& catalog) {
    QList<Section> sections;
    // One index serves the whole loop, so the catalog's paths are canonicalized once for it and
    // not again for each collection.
    const AppCollectionMembers::CatalogIndex installed(catalog);
    for (const AppCollection& collection : collections) {
        QList<AppInfo> apps = AppCollectionMembers::resolve(collection, installed);
        if (apps.isEmpty())
            continue;
        sections.append({QStringLiteral("collection-") + collection.id, collection.displayName(), collection,
                         std::move(apps), false});
    }
    QList<AppInfo> rest = AppCollectionMembers::unassigned(catalog, collections);
    if (!rest.isEmpty()) {
        const QString title = localizedTitle(QStringLiteral("CollectionUnassigned"));
        // The synthetic record lists no members; the section's own apps field carries the
        // unclaimed apps.
        const AppCollection synthetic{unassignedID, title, {}, {}, QDateTime::currentDateTimeUtc()};
        sections.append({unassignedID, title, synthetic, std::move(rest), true});
    }
    return sections;
}
