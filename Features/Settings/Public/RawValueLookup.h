#pragma once

#include <QStringView>

#include <optional>

// The case of a string-backed enumeration whose raw value is `raw` (case-sensitive), or none. `E`
// lists its cases with allCases() and names each with rawValue().
template <typename E> std::optional<E> enumFromRawValue(QStringView raw) {
    for (E value : E::allCases()) {
        if (raw == value.rawValue())
            return value;
    }
    return std::nullopt;
}
