#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <functional>
#include <optional>

// A user collection in its stored form: member app paths and the user's display order of paths,
// kept as given (comparisons go through AppPathCanonicalizer).
struct AppCollection {
    // How the store writes and reads "updatedAt". A decoder answers no value for a date it cannot read.
    struct DateCoding {
        std::function<QJsonValue(const QDateTime&)> encode;
        std::function<std::optional<QDateTime>(const QJsonValue&)> decode;
        // ISO 8601 internet date-time, UTC, whole seconds, "Z".
        static DateCoding iso8601();
    };

    QString id;
    QString name;
    QStringList members;
    QStringList order;
    QDateTime updatedAt;

    // Missing (or null) keys take their defaults: empty name and lists, `now` for the date. A missing
    // "id", a value of the wrong type or an unreadable date gives no value.
    static std::optional<AppCollection> fromJson(const QJsonObject& object, const DateCoding& dates,
                                                 const QDateTime& now = QDateTime::currentDateTimeUtc());
    QJsonObject toJson(const DateCoding& dates) const;

    // `name` unless it is empty, else the localised "Untitled".
    QString displayName() const;

    friend bool operator==(const AppCollection&, const AppCollection&) = default;
};
