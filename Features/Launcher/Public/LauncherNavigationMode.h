#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How the grid moves between pages. Stored by its raw value.
class LauncherNavigationMode {
public:
    enum Value { pagination, scroll };

    constexpr LauncherNavigationMode(Value value)
        : value_(value) {}
    constexpr operator Value() const { return value_; }

    static QList<LauncherNavigationMode> allCases() { return {pagination, scroll}; }
    // Only an exact raw value gives a case.
    static std::optional<LauncherNavigationMode> fromRawValue(QStringView raw);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value value_;
};

inline size_t qHash(LauncherNavigationMode mode, size_t seed = 0) {
    return qHash(int(mode), seed);
}
