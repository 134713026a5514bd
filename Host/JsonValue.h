#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

// Strict reads of JSON values: a value of another JSON type reads as absent, so a string is never a
// number, a number never a bool, and an integer must be a whole number that fits.
namespace JsonValue {

std::optional<QString> string(const QJsonValue& value);
std::optional<bool> boolean(const QJsonValue& value);
std::optional<double> number(const QJsonValue& value);
// An array whose every element is a string.
std::optional<QStringList> stringList(const QJsonValue& value);

// A number with no fractional part inside the range of T.
template <typename T> std::optional<T> integer(const QJsonValue& value) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // -min() is a power of two and exact as a double, unlike max().
    constexpr double lower = double(std::numeric_limits<T>::min());
    if (!std::isfinite(number) || std::trunc(number) != number || number < lower || number >= -lower)
        return std::nullopt;
    return static_cast<T>(number);
}

} // namespace JsonValue
