/*
 * Converts the collections and the active id to and from JSON bytes, without touching files. Both
 * directions share one date coding, which is passed to each collection's own JSON conversion, and
 * both writers share one output format. The readers report failure by returning nothing, which
 * keeps an unreadable document distinct from an empty list or id.
 */
#include "Features/Launcher/Data/AppCollectionDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QLatin1String collectionsKey("collections");
const QLatin1String activeKey("activeContainerID");

// ISO 8601 internet date-time with whole seconds, written in UTC ("2024-05-01T08:30:00Z"); read with
// "Z" or a zone offset ("2024-05-01T10:30:00+02:00" is the same instant), and nothing looser.
const AppCollection::DateCoding& dateCoding() {
    static const AppCollection::DateCoding coding{
        [](const QDateTime& date) { return QJsonValue(date.toUTC().toString(Qt::ISODate)); },
        [](const QJsonValue& value) -> std::optional<QDateTime> {
            // The form is checked first because Qt's ISO parser accepts more, such as a date
            // without a time or with fractions of a second: "2024-05-01T08:30:00.250Z" is refused
            // here.
            static const QRegularExpression form(
                QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
            if (!value.isString() || !form.match(value.toString()).hasMatch())
                return std::nullopt;
            const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
            // The pattern tests only the shape; "2024-13-01T08:30:00Z" passes it and fails here,
            // as there is no month 13.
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
    // JSON reads "\/" as a plain slash, so decoding needs no reverse step.
    return QJsonDocument(object).toJson(QJsonDocument::Indented).replace("/", "\\/");
}

} // namespace

namespace AppCollectionDocument {

std::optional<QList<AppCollection>> decode(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A missing key gives an undefined value, which is no array, and is refused; an empty array is
    // valid and gives an empty list.
    const QJsonValue list = document.object().value(collectionsKey);
    if (!list.isArray())
        return std::nullopt;
    // Taken once, so that all undated collections of one reading get the same date.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<AppCollection> collections;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        auto collection = AppCollection::fromJson(element.toObject(), dateCoding(), now);
        // One bad element fails the whole reading: a shortened list would look complete to the
        // caller, and saving it would lose the rest.
        if (!collection)
            return std::nullopt;
        collections.append(std::move(*collection));
    }
    return collections;
}

QByteArray encode(const QList<AppCollection>& collections) {
    QJsonArray list;
    for (const AppCollection& collection : collections)
        list.append(collection.toJson(dateCoding()));
    return encoded(QJsonObject{{collectionsKey, list}});
}

std::optional<QString> decodeActiveID(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Data that does not parse gives a null document, whose object is empty, so the test below
    // covers that case too.
    const QJsonValue id = document.object().value(activeKey);
    if (!document.isObject() || !id.isString())
        return std::nullopt;
    return id.toString();
}

QByteArray encodeActiveID(const QString& id) {
    return encoded(QJsonObject{{activeKey, id}});
}

} // namespace AppCollectionDocument
