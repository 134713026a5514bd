#pragma once

#include <QStringView>

#include <optional>

// The stored raw value and the title's localisation key of one case of a string-backed enumeration.
struct EnumCaseNames {
    const char* rawValue;
    const char* titleKey;
};

// The case of a string-backed enumeration whose raw value is `raw` (case-sensitive), or none. `E`
// lists its cases with allCases() and names each with rawValue().
template <typename E> std::optional<E> enumFromRawValue(QStringView raw) {
    for (E value : E::allCases()) {
        if (raw == value.rawValue())
            return value;
    }
    return std::nullopt;
}
