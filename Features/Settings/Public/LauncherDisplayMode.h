#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// How the main launcher surface is shown: over the whole screen, as a window, or as the Dock popup
// (which the preferences never keep).
class LauncherDisplayMode {
public:
    enum Value { fullscreen, window, pop };

    constexpr LauncherDisplayMode(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<LauncherDisplayMode> fromRawValue(QStringView raw);
    static QList<LauncherDisplayMode> allCases() { return {fullscreen, window, pop}; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

private:
    Value m_value;
};
