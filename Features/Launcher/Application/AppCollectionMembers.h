#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// How stored collections relate to the installed apps. Paths are compared in their canonical form;
// stored spellings are kept wherever a path is kept.
namespace AppCollectionMembers {

// The first collection whose members hold the app ("order" entries are not consulted).
std::optional<AppCollection> collection(const AppInfo& containing, const QList<AppCollection>& in);

// A copy without any member or "order" entry of the app, `updatedAt` now.
AppCollection removing(const AppInfo& app, const AppCollection& from);

// The canonical paths of every member of every collection.
QSet<QString> claimedPaths(const QList<AppCollection>& collections);

// The installed apps no collection claims, in catalog order.
QList<AppInfo> unassigned(const QList<AppInfo>& catalog, const QList<AppCollection>& collections);

// The installed apps by canonical path (the earliest app of the catalog for a path), built once to
// resolve many collections against one catalog.
class CatalogIndex {
public:
    explicit CatalogIndex(const QList<AppInfo>& catalog);
    const AppInfo* find(const QString& path) const;

private:
    const QList<AppInfo>& m_catalog;
    QHash<QString, qsizetype> m_byPath;
};

// The collection's installed apps in display order: the user order first (entries that name no
// member skipped), then the other members in member order; the first spelling of a path wins and
// paths with no installed app are skipped.
QList<AppInfo> resolve(const AppCollection& collection, const QList<AppInfo>& catalog);
QList<AppInfo> resolve(const AppCollection& collection, const CatalogIndex& installed);

} // namespace AppCollectionMembers
