/*
 * Matches stored collections with the installed apps through one canonical path form, so different
 * spellings with the same canonical path compare equal. Reading a collection takes two steps:
 * displayPaths merges its members with the user order, then resolve looks each path up in a
 * CatalogIndex and drops those without an app. The claimed set works the other way round and
 * yields the apps left over. Inputs are not modified; results are new values.
 */
#include "Features/Launcher/Application/AppCollectionMembers.h"

#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <QHash>

namespace {

QString canonical(const QString& path) {
    return AppPathCanonicalizer::canonical(path);
}

// The member paths in display order, each canonical path once, in its first stored spelling.
QStringList displayPaths(const AppCollection& collection) {
    QHash<QString, QString> spellingByCanonical;
    QStringList members;
    for (const QString& member : collection.members) {
        const QString key = canonical(member);
        if (spellingByCanonical.contains(key))
            continue;
        spellingByCanonical.insert(key, member);
        members.append(member);
    }
    if (collection.order.isEmpty())
        return members;
    QStringList paths;
    QSet<QString> ordered;
    // With members A, B, C and order C, X, A, this loop gives C, A and the next one adds B; X
    // names no member and is skipped.
    for (const QString& entry : collection.order) {
        const QString key = canonical(entry);
        ordered.insert(key);
        if (const auto found = spellingByCanonical.constFind(key); found != spellingByCanonical.cend())
            paths.append(*found);
    }
    for (const QString& member : members) {
        if (!ordered.contains(canonical(member)))
            paths.append(member);
    }
    return paths;
}

} // namespace

namespace AppCollectionMembers {

std::optional<AppCollection> collection(const AppInfo& containing, const QList<AppCollection>& in) {
    const QString path = canonical(containing.url);
    for (const AppCollection& candidate : in) {
        for (const QString& member : candidate.members) {
            if (canonical(member) == path)
                return candidate;
        }
    }
    return std::nullopt;
}

AppCollection removing(const AppInfo& app, const AppCollection& from) {
    const QString path = canonical(app.url);
    AppCollection result = from;
    const auto matches = [&](const QString& entry) { return canonical(entry) == path; };
    result.members.removeIf(matches);
    result.order.removeIf(matches);
    result.updatedAt = QDateTime::currentDateTimeUtc();
    return result;
}

QSet<QString> claimedPaths(const QList<AppCollection>& collections) {
    QSet<QString> claimed;
    for (const AppCollection& collection : collections) {
        for (const QString& member : collection.members)
            claimed.insert(canonical(member));
    }
    return claimed;
}

QList<AppInfo> unassigned(const QList<AppInfo>& catalog, const QList<AppCollection>& collections) {
    // Collecting the claimed paths first makes each catalog app one hash lookup instead of a scan
    // over all members.
    const QSet<QString> claimed = claimedPaths(collections);
    QList<AppInfo> apps;
    for (const AppInfo& app : catalog) {
        if (!claimed.contains(canonical(app.url)))
            apps.append(app);
    }
    return apps;
}

// The index keeps a reference to the catalog and find returns pointers into it, so the catalog
// must outlive the index and stay unmodified while either is in use; do not pass a temporary list.
CatalogIndex::CatalogIndex(const QList<AppInfo>& catalog)
    : m_catalog(catalog) {
    m_byPath.reserve(catalog.size());
    for (qsizetype i = catalog.size() - 1; i >= 0; --i)
        m_byPath.insert(canonical(catalog.at(i).url), i); // walking backwards, the earliest app wins
}

const AppInfo* CatalogIndex::find(const QString& path) const {
    const auto found = m_byPath.constFind(canonical(path));
    return found == m_byPath.cend() ? nullptr : &m_catalog.at(*found);
}

QList<AppInfo> resolve(const AppCollection& collection, const QList<AppInfo>& catalog) {
    // The temporary index lives until the return expression is evaluated, and the result holds
    // copies of the apps, so nothing refers to it afterwards.
    return resolve(collection, CatalogIndex(catalog));
}

QList<AppInfo> resolve(const AppCollection& collection, const CatalogIndex& installed) {
    QList<AppInfo> apps;
    for (const QString& path : displayPaths(collection)) {
        if (const AppInfo* app = installed.find(path))
            apps.append(*app);
    }
    return apps;
}

} // namespace AppCollectionMembers
