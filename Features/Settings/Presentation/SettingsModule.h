#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One page of the settings window, in the order of its sidebar.
class SettingsModule {
public:
    enum Value { general, gesture, keyboard, mainWindow, dockPopup, apps, icon, about };

    constexpr SettingsModule(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static std::optional<SettingsModule> fromRawValue(QStringView raw);
    static QList<SettingsModule> allCases() {
        return {general, gesture, keyboard, mainWindow, dockPopup, apps, icon, about};
    }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString titleKey() const;
    // The localised title of the sidebar row.
    QString title() const;
    // The freedesktop icon name of the sidebar row's symbol.
    QString iconName() const;

private:
    Value m_value;
};
