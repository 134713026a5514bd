#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The application's look: the system's own, light or dark.
class AppearancePreference {
public:
    enum Value { system, light, dark };

    constexpr AppearancePreference(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<AppearancePreference> fromRawValue(QStringView raw);
    static QList<AppearancePreference> allCases() { return {system, light, dark}; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

    // The platform look this preference names; none for `system`, which follows the desktop.
    std::optional<QString> appearanceName() const;
    // Switches the whole application's palette to this look; `system` restores the desktop's own.
    static void apply(AppearancePreference preference);

private:
    Value m_value;
};
