/*
 * Edits the stored collections in a read-change-write cycle: a mutator takes a fresh list from
 * mutableCollections(), alters it in memory and hands the complete list to save(). When
 * mutableCollections() gives none, the operation ends before anything is written. Collections are
 * found by id, while app paths are compared in canonical form but kept in the lists as the caller
 * spelled them. setName() and setOrderedPaths() go through changeCollection(), which stamps
 * updatedAt; upsert() keeps the stamp the caller supplies.
 */
#include "Features/Launcher/Data/AppCollectionStore.h"

#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// Gives the position of the first match, or -1, so callers must test the sign before indexing.
qsizetype indexOf(const QList<AppCollection>& collections, const QString& id) {
    const auto found = std::find_if(collections.cbegin(), collections.cend(),
                                    [&](const AppCollection& c) { return c.id == id; });
    return found == collections.cend() ? -1 : found - collections.cbegin();
}

QSet<QString> canonicalSet(const QStringList& paths) {
    QSet<QString> set;
    for (const QString& path : paths)
        set.insert(AppPathCanonicalizer::canonical(path));
    return set;
}

// The set must already hold canonical paths. Both sides are compared in that form, so another
// spelling of the same path is removed too; the remaining entries keep their order and spelling.
void removeCanonical(QStringList& paths, const QSet<QString>& canonical) {
    paths.removeIf(
        [&](const QString& path) { return canonical.contains(AppPathCanonicalizer::canonical(path)); });
}

} // namespace

QList<AppCollection> AppCollectionStore::load() const {
    Stored stored = readStored();
    if (stored.outcome == Outcome::Unreadable)
        logUnreadable();
    return std::move(stored.collections);
}

bool AppCollectionStore::upsert(const AppCollection& collection) {
    auto collections = mutableCollections();
    if (!collections)
        return false;
    // The lookup comes before the limit check, so with 16 collections stored an existing id can
    // still be replaced while a new one is refused.
    if (const qsizetype index = indexOf(*collections, collection.id); index >= 0)
        (*collections)[index] = collection;
    else if (collections->size() >= maxCollections)
        return false;
    else
        collections->append(collection);
    return save(std::move(*collections));
}

bool AppCollectionStore::remove(const QString& id) {
    auto collections = mutableCollections();
    if (!collections)
        return false;
    const qsizetype index = indexOf(*collections, id);
    if (index < 0)
        return false;
    collections->removeAt(index);
    return save(std::move(*collections));
}

void AppCollectionStore::setName(const QString& name, const QString& id) {
    changeCollection(id, [&](AppCollection& collection) { collection.name = name.trimmed(); });
}

QList<AppCollection> AppCollectionStore::setOrder(const QStringList& ids) {
    auto collections = mutableCollections();
    if (!collections)
        return {};
    // Stored positions in the requested order. With A, B, C stored, the ids C, A, X, B give 2, 0,
    // 1, which sorts to 0, 1, 2 and is accepted; C, C, A gives 2, 2, 0, which sorts to 0, 2, 2 and
    // is refused.
    QList<qsizetype> picked;
    for (const QString& id : ids) {
        if (const qsizetype index = indexOf(*collections, id); index >= 0)
            picked.append(index);
    }
    // Complete only when every stored position was picked exactly once.
    QList<qsizetype> sorted = picked;
    std::sort(sorted.begin(), sorted.end());
    QList<qsizetype> every(collections->size());
    std::iota(every.begin(), every.end(), 0);
    if (sorted != every)
        return *collections;
    QList<AppCollection> ordered;
    for (const qsizetype index : picked)
        ordered.append(collections->at(index));
    // After a failed write the caller gets the order that was read, not the one it asked for.
    if (!save(ordered))
        return *collections;
    return ordered;
}

void AppCollectionStore::setOrderedPaths(const QStringList& paths, const QString& id) {
    changeCollection(id, [&](AppCollection& collection) {
        // With members a, b, c and paths b, a, the rest is c and the members become b, a, c. A
        // path beyond the first 200 is not taken out of the rest, so an existing member keeps its
        // membership but has no place in the user order.
        const QStringList ordered = paths.mid(0, maxOrderedPaths);
        QStringList rest = collection.members;
        removeCanonical(rest, canonicalSet(ordered));
        collection.order = ordered;
        collection.members = ordered + rest;
    });
}

void AppCollectionStore::changeCollection(const QString& id,
                                          const std::function<void(AppCollection&)>& change) {
    auto collections = mutableCollections();
    if (!collections)
        return;
    const qsizetype index = indexOf(*collections, id);
    if (index < 0)
        return;
    AppCollection& collection = (*collections)[index];
    change(collection);
    // Set after the change has run, so the callbacks need not touch the stamp.
    collection.updatedAt = QDateTime::currentDateTimeUtc();
    save(std::move(*collections));
}

bool AppCollectionStore::assign(const QStringList& paths, const QString& id) {
    auto collections = mutableCollections();
    if (!collections)
        return false;
    const qsizetype target = indexOf(*collections, id);
    const QSet<QString> moving = canonicalSet(paths);
    // Decided before the loop below takes anything out, so an unknown target cannot leave the
    // paths without a collection.
    if (target < 0 || moving.isEmpty())
        return false;
    for (qsizetype i = 0; i < collections->size(); ++i) {
        if (i == target)
            continue;
        // Both lists are cleaned, or the user order would still name an app that has left the
        // members.
        removeCanonical((*collections)[i].members, moving);
        removeCanonical((*collections)[i].order, moving);
    }
    AppCollection& collection = (*collections)[target];
    // Grows with each append, so a path given twice, even in two spellings, is added once.
    // Existing members keep their place, and new ones follow in the order given.
    QSet<QString> held = canonicalSet(collection.members);
    for (const QString& path : paths) {
        const QString canonical = AppPathCanonicalizer::canonical(path);
        if (held.contains(canonical))
            continue;
        held.insert(canonical);
        collection.members.append(path);
    }
    collection.updatedAt = QDateTime::currentDateTimeUtc();
    return save(std::move(*collections));
}

QList<AppCollection> AppCollectionStore::seedIfEmpty(const QString& systemName,
                                                     const QStringList& systemMembers) {
    Stored stored = readStored();
    // A file that loads is returned whatever its list holds; only an absent file goes on to
    // seeding.
    if (stored.outcome == Outcome::Loaded)
        return std::move(stored.collections);
    if (stored.outcome == Outcome::Unreadable) {
        logUnreadable();
        return {};
    }
    if (systemMembers.isEmpty())
        return {};
    const AppCollection system{
        QStringLiteral("system-apps"), systemName, systemMembers, {}, QDateTime::currentDateTimeUtc()};
    if (!save({system}))
        return {};
    // Runs only after the collection was saved, so a failed write leaves the active id alone.
    if (!activeID())
        setActiveID(system.id);
    return {system};
}
