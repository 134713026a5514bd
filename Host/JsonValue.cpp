/*
 * Each read checks the JSON type first, because Qt's own conversions would turn a mismatch into a
 * default value that looks real.
 */
#include "Host/JsonValue.h"

#include <QJsonArray>

namespace JsonValue {

std::optional<QString> string(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolean(const QJsonValue& value) {
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<double> number(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QStringList> stringList(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QStringList strings;
    strings.reserve(array.size());
    // One element of another type rejects the whole list instead of shortening it; an empty array
    // gives an empty list.
    for (const QJsonValue& element : array) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

} // namespace JsonValue
