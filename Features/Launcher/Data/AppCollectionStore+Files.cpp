#include "Features/Launcher/Data/AppCollectionStore.h"

#include "Features/Launcher/Data/AppCollectionDocument.h"

#include "Host/GuardedFile.h"
#include "Host/Paths.h"
#include "Platform/Logging/AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

enum class ReadResult { Missing, Failed, Read };

// Only a regular file of a bounded size is read: a FIFO, device or folder in the file's place, or a
// file far larger than any collections file, fails like a file that cannot be read, without blocking.
ReadResult readFile(const QString& path, QByteArray& data) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    std::optional<QByteArray> bytes = GuardedFile::read(path, AppCollectionStore::maxFileBytes);
    if (!bytes)
        return ReadResult::Failed;
    data = std::move(*bytes);
    return ReadResult::Read;
}

} // namespace

AppCollectionStore::AppCollectionStore(std::optional<QString> fileURL)
    : m_fileURL(fileURL ? *fileURL
                        : Paths::programData() + QStringLiteral("/DockContainers/containers.json")) {}

QString AppCollectionStore::directoryURL() const {
    return QFileInfo(m_fileURL).absolutePath();
}

QString AppCollectionStore::stateURL() const {
    return directoryURL() + QStringLiteral("/state.json");
}

QString AppCollectionStore::backupURL(const QString& file) {
    return file + QStringLiteral(".bak");
}

// The main file, else its backup. A file that exists but cannot be read or decoded makes the
// outcome unreadable unless the other one loads.
AppCollectionStore::Stored AppCollectionStore::readStored() const {
    bool metUnreadable = false;
    for (const QString& candidate : {m_fileURL, backupURL(m_fileURL)}) {
        QByteArray data;
        const ReadResult result = readFile(candidate, data);
        if (result == ReadResult::Missing)
            continue;
        if (result == ReadResult::Read) {
            if (auto collections = AppCollectionDocument::decode(data))
                return {Outcome::Loaded, std::move(*collections)};
        }
        metUnreadable = true;
    }
    return {metUnreadable ? Outcome::Unreadable : Outcome::Absent, {}};
}

void AppCollectionStore::logUnreadable() const {
    AppLog::error(QStringLiteral("collections: ") + AppLog::redactedPath(m_fileURL) +
                  QStringLiteral(" exists but cannot be read; the file is kept as it is"));
}

std::optional<QList<AppCollection>> AppCollectionStore::mutableCollections() const {
    Stored stored = readStored();
    if (stored.outcome == Outcome::Unreadable) {
        logUnreadable();
        return std::nullopt;
    }
    return std::move(stored.collections);
}

bool AppCollectionStore::save(QList<AppCollection> collections) const {
    if (collections.size() > maxCollections)
        collections.resize(maxCollections);
    // A collection made without a date would be written as "" and make the whole file unreadable
    // on the next load: it is dated now instead.
    for (AppCollection& collection : collections) {
        if (!collection.updatedAt.isValid())
            collection.updatedAt = QDateTime::currentDateTimeUtc();
    }
    return write(AppCollectionDocument::encode(collections), m_fileURL, true);
}

// Copies the current collections file to the backup, but only when it decodes: a damaged main
// file never replaces a good backup.
void AppCollectionStore::refreshBackup() const {
    QByteArray data;
    if (readFile(m_fileURL, data) != ReadResult::Read || !AppCollectionDocument::decode(data))
        return;
    const QString backup = backupURL(m_fileURL);
    QFile::remove(backup);
    QFile::copy(m_fileURL, backup);
}

bool AppCollectionStore::write(const QByteArray& data, const QString& target, bool keepBackup) const {
    const QString fileName = QFileInfo(target).fileName();
    const QString failure =
        QStringLiteral("AppCollectionStore.write failed: ") + fileName + QStringLiteral(": ");
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        AppLog::error(failure + QStringLiteral("could not create the folder ") +
                      AppLog::redactedPath(folder));
        return false;
    }
    if (keepBackup && target == m_fileURL)
        refreshBackup();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        AppLog::error(failure + file.errorString());
        return false;
    }
    return true;
}

std::optional<QString> AppCollectionStore::activeID() const {
    QByteArray data;
    if (readFile(stateURL(), data) != ReadResult::Read)
        return std::nullopt;
    return AppCollectionDocument::decodeActiveID(data);
}

void AppCollectionStore::setActiveID(const QString& id) {
    write(AppCollectionDocument::encodeActiveID(id), stateURL(), false);
}
