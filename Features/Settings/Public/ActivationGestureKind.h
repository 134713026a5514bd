/*
 * Wraps an enum in a small value class, so that a gesture carries its stored string and title.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The trackpad gestures that can bring the launcher up.
class ActivationGestureKind {
public:
    enum Value { pinch, fourFingerTap };

    constexpr ActivationGestureKind(Value value)
        : m_value(value) {}
    // Implicit both ways, so the class works in a switch and compares with plain enumerators.
    constexpr operator Value() const { return m_value; }

    static std::optional<ActivationGestureKind> fromRawValue(QStringView raw);
    static QList<ActivationGestureKind> allCases() { return {pinch, fourFingerTap}; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value m_value;
};
