#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Where an activation source brings the launcher up: the Dock popup or the main window.
class ActivationPreset {
public:
    enum Value { panel, mainWindow };
    // The surface the activation handling toggles for a preset.
    enum class Target { dockPopup, mainWindow };

    constexpr ActivationPreset(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<ActivationPreset> fromRawValue(QStringView raw);
    static QList<ActivationPreset> allCases() { return {panel, mainWindow}; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    Target target() const;

private:
    Value m_value;
};
