#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How the launcher's backdrop is drawn. Stored by its raw value.
class BackgroundStyle {
public:
    enum Value { glass, system, custom };

    constexpr BackgroundStyle(Value value)
        : value_(value) {}
    constexpr operator Value() const { return value_; }

    static QList<BackgroundStyle> allCases() { return {glass, system, custom}; }
    // Only an exact raw value gives a case.
    static std::optional<BackgroundStyle> fromRawValue(QStringView raw);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value value_;
};

inline size_t qHash(BackgroundStyle style, size_t seed = 0) {
    return qHash(int(style), seed);
}
