/*
 * Converts a user collection between its struct and its stored JSON object. Reading goes through
 * two helpers that tell an absent key from one of the wrong type, and stops at the first value it
 * cannot read, so a caller gets a whole collection or none. The form of the date is left to the
 * `DateCoding` passed in, so writing and reading need matching codings.
 */
#include "Features/Launcher/Public/AppCollection.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Host/JsonValue.h"

#include <QJsonArray>

namespace {

// A missing key and an explicit null both leave `target` at its default.
bool readString(const QJsonObject& object, QLatin1String key, QString& target) {
    // False means only that a value is present but is no string; `target` is then left untouched.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    target = value.toString();
    return true;
}

bool readStrings(const QJsonObject& object, QLatin1String key, QStringList& target) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    const std::optional<QStringList> strings = JsonValue::stringList(value);
    if (!strings)
        return false;
    // Assigned only once the whole list has converted, so a rejected value leaves no partial list
    // behind.
    target = *strings;
    return true;
}

} // namespace

AppCollection::DateCoding AppCollection::DateCoding::iso8601() {
    // Converting to UTC first makes the text end in "Z". `Qt::ISODate` has no milliseconds:
    // 12:00:00.750 is stored as 12:00:00, so a collection read back can differ from the one
    // written.
    return {
        [](const QDateTime& date) { return QJsonValue(date.toUTC().toString(Qt::ISODate)); },
        [](const QJsonValue& value) -> std::optional<QDateTime> {
            if (!value.isString())
                return std::nullopt;
            const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
            if (!date.isValid())
                return std::nullopt;
            // A text with an offset is brought to UTC too: "2024-05-01T12:00:00+02:00" becomes
            // 10:00:00 UTC.
            return date.toUTC();
        },
    };
}

std::optional<AppCollection> AppCollection::fromJson(const QJsonObject& object, const DateCoding& dates,
                                                     const QDateTime& now) {
    const QJsonValue id = object.value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    AppCollection collection;
    collection.id = id.toString();
    // Set before the keys are read, so it stands when "updatedAt" is missing or null.
    collection.updatedAt = now;
    if (!readString(object, QLatin1String("name"), collection.name) ||
        !readStrings(object, QLatin1String("members"), collection.members) ||
        !readStrings(object, QLatin1String("order"), collection.order))
        return std::nullopt;
    const QJsonValue updatedAt = object.value(QLatin1String("updatedAt"));
    if (!updatedAt.isUndefined() && !updatedAt.isNull()) {
        const std::optional<QDateTime> date = dates.decode(updatedAt);
        if (!date)
            return std::nullopt;
        collection.updatedAt = *date;
    }
    return collection;
}

QJsonObject AppCollection::toJson(const DateCoding& dates) const {
    QJsonObject object;
    // Empty names and lists are written as well, so the stored object carries all five keys.
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("name"), name);
    object.insert(QLatin1String("members"), QJsonArray::fromStringList(members));
    object.insert(QLatin1String("order"), QJsonArray::fromStringList(order));
    object.insert(QLatin1String("updatedAt"), dates.encode(updatedAt));
    return object;
}

QString AppCollection::displayName() const {
    return name.isEmpty() ? localizedTitle(QStringLiteral("Untitled")) : name;
}
