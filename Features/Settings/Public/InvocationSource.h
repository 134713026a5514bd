#pragma once

#include "Features/Settings/Public/ActivationPreset.h"

#include <QList>
#include <QString>

// The four ways the launcher is brought up.
class InvocationSource {
public:
    enum Value { dockIcon, statusBar, hotKey, gesture };

    constexpr InvocationSource(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static QList<InvocationSource> allCases() { return {dockIcon, statusBar, hotKey, gesture}; }

    QString title() const;
    // The Dock icon and the menu-bar icon open the Dock popup; the shortcut and the gesture open the
    // main window.
    ActivationPreset defaultPreset() const;

private:
    Value m_value;
};
