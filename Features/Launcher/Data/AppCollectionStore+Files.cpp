#include "Features/Launcher/Data/AppCollectionStore.h"

#include "Host/Paths.h"
#include "Platform/Logging/AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QLatin1String collectionsKey("collections");
const QLatin1String activeKey("activeContainerID");

// ISO 8601 internet date-time with whole seconds, written in UTC ("2024-05-01T08:30:00Z"); read with
// "Z" or a zone offset ("2024-05-01T10:30:00+02:00" is the same instant), and nothing looser.
const AppCollection::DateCoding& dateCoding() {
    static const AppCollection::DateCoding coding{
        [](const QDateTime& date) { return QJsonValue(date.toUTC().toString(Qt::ISODate)); },
        [](const QJsonValue& value) -> std::optional<QDateTime> {
            static const QRegularExpression form(
                QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
            if (!value.isString() || !form.match(value.toString()).hasMatch())
                return std::nullopt;
            const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
            if (!date.isValid())
                return std::nullopt;
            return date.toUTC();
        },
    };
    return coding;
}

// Sorted keys (QJsonObject keeps them sorted), indented, and "/" written as "\/". A slash can only
// stand inside a string in JSON, so the replacement touches nothing else.
QByteArray encoded(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).replace("/", "\\/");
}

std::optional<QList<AppCollection>> decodedDocument(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(collectionsKey);
    if (!list.isArray())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<AppCollection> collections;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        auto collection = AppCollection::fromJson(element.toObject(), dateCoding(), now);
        if (!collection)
            return std::nullopt;
        collections.append(std::move(*collection));
    }
    return collections;
}

QByteArray encodedDocument(const QList<AppCollection>& collections) {
    QJsonArray list;
    for (const AppCollection& collection : collections)
        list.append(collection.toJson(dateCoding()));
    return encoded(QJsonObject{{collectionsKey, list}});
}

enum class ReadResult { Missing, Failed, Read };

ReadResult readFile(const QString& path, QByteArray& data) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    data = file.readAll();
    return file.error() == QFileDevice::NoError ? ReadResult::Read : ReadResult::Failed;
}

} // namespace

AppCollectionStore::AppCollectionStore(std::optional<QString> fileURL)
    : m_fileURL(fileURL ? *fileURL
                        : Paths::applicationSupport() + QStringLiteral("/DockContainers/containers.json")) {}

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
            if (auto collections = decodedDocument(data))
                return {Outcome::Loaded, std::move(*collections)};
        }
        metUnreadable = true;
    }
    return {metUnreadable ? Outcome::Unreadable : Outcome::Absent, {}};
}

void AppCollectionStore::logUnreadable() const {
    AppLog::error(QStringLiteral("collections: ") + AppLog::redactedPath(m_fileURL) +
                  QStringLiteral(" 存在但无法解析，保留原文件"));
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
    return write(encodedDocument(collections), m_fileURL, true);
}

// Copies the current collections file to the backup, but only when it decodes: a damaged main
// file never replaces a good backup.
void AppCollectionStore::refreshBackup() const {
    QByteArray data;
    if (readFile(m_fileURL, data) != ReadResult::Read || !decodedDocument(data))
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
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonValue id = document.object().value(activeKey);
    if (!document.isObject() || !id.isString())
        return std::nullopt;
    return id.toString();
}

void AppCollectionStore::setActiveID(const QString& id) {
    write(encoded(QJsonObject{{activeKey, id}}), stateURL(), false);
}
