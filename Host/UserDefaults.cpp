#include "Host/UserDefaults.h"

#include "Host/GuardedFile.h"
#include "Host/HostLog.h"
#include "Host/JsonValue.h"
#include "Host/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kDataTag = QStringLiteral("$data");

QString& standardDomain() {
    static QString domain = QStringLiteral("com.korvel.app");
    return domain;
}

QJsonValue encodedData(const QByteArray& data) {
    return QJsonObject{{kDataTag, QString::fromLatin1(data.toBase64())}};
}

std::optional<QByteArray> decodedData(const QJsonValue& v) {
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    if (o.size() != 1 || !o.value(kDataTag).isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(o.value(kDataTag).toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

QString UserDefaults::domainFilePath(const QString& domain) {
    return Paths::configHome() + QStringLiteral("/Korvel/") + domain + QStringLiteral(".json");
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(domainFilePath(standardDomain()));
    return defaults;
}

void UserDefaults::setStandardDomain(const QString& domain) {
    standardDomain() = domain;
}

UserDefaults::UserDefaults(QString filePath)
    : m_filePath(std::move(filePath)) {
    load();
}

void UserDefaults::load() {
    if (!QFileInfo::exists(m_filePath) && !QFileInfo(m_filePath).isSymLink())
        return;
    // Only a regular file of a bounded size is read: a FIFO would block the start in open(), and a
    // file of hundreds of megabytes would be read whole and rewritten at every set.
    const std::optional<QByteArray> bytes = GuardedFile::read(m_filePath, maxFileBytes);
    QJsonParseError parseError{};
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &parseError) : QJsonDocument();
    if (bytes && parseError.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }
    // Keep the damaged file for inspection; never overwrite an earlier one kept aside.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_filePath + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_filePath + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(m_filePath, aside)) {
        HostLog::error(QStringLiteral("defaults.load: corrupt file moved to ") +
                       HostLog::redactedPath(aside));
        return;
    }
    // The damaged file stays where it is, and no write of this run may replace it.
    m_keepsDamagedFile = true;
    HostLog::error(
        QStringLiteral("defaults.load: corrupt file could not be moved aside, kept in place path=") +
        HostLog::redactedPath(m_filePath) +
        QStringLiteral("; defaults are used for this run and changes are not saved"));
}

// The new content goes to a temporary file beside the domain, which is then renamed over it: a
// reader, or the program crashing mid-write, sees the old file or the new one, never a part of one.
// There is no wait for the disk: settings change at every step of a slider drag, and a sync each
// time would stall the main thread for milliseconds.
std::optional<UserDefaults::WriteFailure> UserDefaults::writeLocked() {
    if (m_keepsDamagedFile)
        return WriteFailure{QStringLiteral("a damaged file is kept in its place"), QString()};
    QString reason;
    if (!Paths::makeFolder(QFileInfo(m_filePath).absolutePath(), &reason))
        return WriteFailure{QStringLiteral("the folder cannot be made"), reason};
    QTemporaryFile file(m_filePath + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return WriteFailure{QStringLiteral("no file can be made in the folder"), file.errorString()};
    const QByteArray bytes = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return WriteFailure{QStringLiteral("the file cannot be written"), file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(m_filePath).constData()) != 0)
        return WriteFailure{QStringLiteral("the file cannot be replaced"),
                            QString::fromLocal8Bit(std::strerror(errno))};
    file.setAutoRemove(false);
    return std::nullopt;
}

// Logged once per key and kind of failure, so that a slider dragged over a full disk writes a line,
// not hundreds; the observer hears of every failure.
bool UserDefaults::write(const QString& key, std::unique_lock<std::mutex>& lock) {
    const std::optional<WriteFailure> failure = writeLocked();
    if (!failure)
        return true;
    const bool isNew = !m_loggedFailures.contains(key + u'\n' + failure->kind);
    m_loggedFailures.insert(key + u'\n' + failure->kind);
    const WriteFailureObserver observer = m_writeFailureObserver;
    lock.unlock();
    if (isNew)
        HostLog::error(
            QStringLiteral("defaults.write: key=%1 not saved: %2%3 path=%4")
                .arg(key, failure->kind,
                     failure->reason.isEmpty() ? QString() : QStringLiteral(" (") + failure->reason + u')',
                     HostLog::redactedPath(m_filePath)));
    if (observer)
        observer(*failure);
    return false;
}

void UserDefaults::setWriteFailureObserver(WriteFailureObserver observer) {
    std::lock_guard lock(m_mutex);
    m_writeFailureObserver = std::move(observer);
}

QJsonValue UserDefaults::value(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    return JsonValue::boolean(value(key));
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
    return JsonValue::integer<qint64>(value(key));
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    return JsonValue::number(value(key));
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    return JsonValue::string(value(key));
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const {
    return JsonValue::stringList(value(key));
}

std::optional<QJsonObject> UserDefaults::dictionaryValue(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isObject() || (v.toObject().size() == 1 && v.toObject().contains(kDataTag)))
        return std::nullopt;
    return v.toObject();
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const {
    return decodedData(value(key));
}

std::optional<QList<QByteArray>> UserDefaults::dataListValue(const QString& key) const {
    const QJsonValue v = value(key);
    if (!v.isArray())
        return std::nullopt;
    QList<QByteArray> list;
    for (const QJsonValue& element : v.toArray()) {
        std::optional<QByteArray> data = decodedData(element);
        if (!data)
            return std::nullopt;
        list.append(*data);
    }
    return list;
}

bool UserDefaults::setValue(const QString& key, const QJsonValue& value) {
    std::unique_lock lock(m_mutex);
    if (value.isUndefined())
        m_values.remove(key);
    else
        m_values.insert(key, value);
    return write(key, lock);
}

bool UserDefaults::setStringList(const QString& key, const QStringList& value) {
    return setValue(key, QJsonArray::fromStringList(value));
}

bool UserDefaults::setData(const QString& key, const QByteArray& value) {
    return setValue(key, encodedData(value));
}

bool UserDefaults::setDataList(const QString& key, const QList<QByteArray>& value) {
    QJsonArray array;
    for (const QByteArray& data : value)
        array.append(encodedData(data));
    return setValue(key, array);
}

bool UserDefaults::remove(const QString& key) {
    return setValue(key, QJsonValue(QJsonValue::Undefined));
}

void UserDefaults::removePersistentDomain() {
    std::lock_guard lock(m_mutex);
    m_values = {};
    QFile::remove(m_filePath);
}

QJsonObject UserDefaults::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_values;
}
