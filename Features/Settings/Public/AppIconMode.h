#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The Dock icon's look.
class AppIconMode {
public:
    enum Value { defaultIcon, light, dark, transparent };

    constexpr AppIconMode(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<AppIconMode> fromRawValue(QStringView raw);
    static QList<AppIconMode> allCases() { return {defaultIcon, light, dark, transparent}; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    // Every mode but the default one draws the icon from the active collection's apps.
    bool composesDynamicIcon() const { return m_value != defaultIcon; }

private:
    Value m_value;
};
