#pragma once

#include "Features/Launcher/Public/AppCollection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The user's collections in "containers.json" (with a one-generation backup "containers.json.bak")
// and the active collection's id in "state.json", both in the "DockContainers" folder of the
// program's data folder. Nothing is kept in memory: every operation reads the files again and
// writes the whole file back atomically. A collections file that exists but cannot be read or decoded
// (nor its backup) is never touched: reads give an empty list and every change is refused. A change
// whose write fails reports failure as well. Main thread only.
class AppCollectionStore {
public:
    static constexpr int maxCollections = 16;
    static constexpr int maxOrderedPaths = 200;
    // A stored file larger than this is far beyond any real one and is not read.
    static constexpr qint64 maxFileBytes = qint64(16) << 20;

    // `fileURL` defaults to "DockContainers/containers.json" in the program's data folder.
    explicit AppCollectionStore(std::optional<QString> fileURL = std::nullopt);

    const QString& fileURL() const { return m_fileURL; }
    QString directoryURL() const;
    QString stateURL() const;
    static QString backupURL(const QString& file);

    // The stored collections in stored order, all of them (also beyond 16).
    QList<AppCollection> load() const;
    // Replaces the first collection with the same id, or appends it while fewer than 16 are stored.
    bool upsert(const AppCollection& collection);
    // Deletes the first collection with the id; the active id is left as it is.
    bool remove(const QString& id);
    // The name trimmed (it may become empty).
    void setName(const QString& name, const QString& id);
    // Reorders the collections by `ids` (unknown ids skipped); written only when the result holds
    // every stored collection exactly once, else the stored list comes back unchanged.
    QList<AppCollection> setOrder(const QStringList& ids);
    // The first 200 paths become the user order and lead the members.
    void setOrderedPaths(const QStringList& paths, const QString& id);
    // Moves the paths out of every other collection and appends those the target lacks.
    bool assign(const QStringList& paths, const QString& id);
    // When no collections file exists, stores the system-apps collection and makes it active
    // unless an active id is already stored.
    QList<AppCollection> seedIfEmpty(const QString& systemName, const QStringList& systemMembers);

    std::optional<QString> activeID() const;
    void setActiveID(const QString& id);

private:
    enum class Outcome { Loaded, Absent, Unreadable };
    struct Stored {
        Outcome outcome = Outcome::Absent;
        QList<AppCollection> collections;
    };

    Stored readStored() const;
    std::optional<QList<AppCollection>> mutableCollections() const;
    // Changes the first collection with the id, stamps it and saves; nothing when there is none.
    void changeCollection(const QString& id, const std::function<void(AppCollection&)>& change);
    bool save(QList<AppCollection> collections) const;
    bool write(const QByteArray& data, const QString& target, bool keepBackup) const;
    void refreshBackup() const;
    void logUnreadable() const;

    QString m_fileURL;
};
