#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

// One user-defaults domain kept as a JSON object file. Values keep their types (bool, number,
// string, array, dictionary; data is stored as {"$data": base64}); every set rewrites the file
// atomically, so a crash loses nothing. A file that cannot be read as a JSON object (also a FIFO or
// another special file, and one larger than maxFileBytes) is moved aside, logged, and the domain
// starts empty; when it cannot be moved it is kept in place, logged, and no set of this run writes
// the file (values are kept in memory only). A set that cannot write is logged once per key and kind
// of failure. Thread-safe.
class UserDefaults {
public:
    // The domain file of `domain` in the configuration folder: <config>/Korvel/<domain>.json.
    static QString domainFilePath(const QString& domain);

    // The program's own domain ("com.korvel.app" unless setStandardDomain chose another).
    static UserDefaults& standard();
    static void setStandardDomain(const QString& domain);

    explicit UserDefaults(QString filePath);

    const QString& filePath() const { return m_filePath; }

    // The stored value; Undefined when the key is absent.
    QJsonValue value(const QString& key) const;
    bool contains(const QString& key) const;

    // Typed reads: a value of another type reads as absent (a string is never a bool, a bool
    // never a number).
    std::optional<bool> boolValue(const QString& key) const;
    // A number with no fractional part that fits 64 bits.
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    // An array whose every element is a string.
    std::optional<QStringList> stringListValue(const QString& key) const;
    std::optional<QJsonObject> dictionaryValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    // An array whose every element is data.
    std::optional<QList<QByteArray>> dataListValue(const QString& key) const;

    // Each returns whether the file was written; the value is kept in memory either way.
    bool setValue(const QString& key, const QJsonValue& value);
    bool setBool(const QString& key, bool value) { return setValue(key, value); }
    bool setInteger(const QString& key, qint64 value) { return setValue(key, value); }
    bool setDouble(const QString& key, double value) { return setValue(key, value); }
    bool setString(const QString& key, const QString& value) { return setValue(key, value); }
    bool setStringList(const QString& key, const QStringList& value);
    bool setDictionary(const QString& key, const QJsonObject& value) { return setValue(key, value); }
    bool setData(const QString& key, const QByteArray& value);
    bool setDataList(const QString& key, const QList<QByteArray>& value);
    bool remove(const QString& key);

    // Why a set could not write the file: a fixed description of the step that failed and the
    // system's reason.
    struct WriteFailure {
        QString kind;
        QString reason;
    };
    using WriteFailureObserver = std::function<void(const WriteFailure&)>;
    // Called (outside the lock, on the setting thread) after every set that could not write the file.
    void setWriteFailureObserver(WriteFailureObserver observer);

    // Forgets every value and deletes the domain file.
    void removePersistentDomain();

    QJsonObject snapshot() const;

    // A domain file larger than this is far beyond any real one: treated as damaged, never read.
    static constexpr qint64 maxFileBytes = qint64(16) << 20;

private:
    void load();
    std::optional<WriteFailure> writeLocked();
    bool write(const QString& key, std::unique_lock<std::mutex>& lock);

    QString m_filePath;
    mutable std::mutex m_mutex;
    QJsonObject m_values;
    bool m_keepsDamagedFile = false;
    QSet<QString> m_loggedFailures;
    WriteFailureObserver m_writeFailureObserver;
};
