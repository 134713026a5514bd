/*
 * Gives each way of opening the launcher its title and the destination used when no valid one is
 * stored.
 */
#include "Features/Settings/Public/InvocationSource.h"

#include "Features/Launcher/Public/LocalizedTitle.h"

QString InvocationSource::title() const {
    switch (m_value) {
    case dockIcon:
        return localizedTitle(QStringLiteral("InvocationDockIcon"));
    case statusBar:
        return localizedTitle(QStringLiteral("InvocationStatusBar"));
    case hotKey:
        return localizedTitle(QStringLiteral("InvocationHotKey"));
    case gesture:
        return localizedTitle(QStringLiteral("InvocationGesture"));
    }
    return {};
}

// ActivationRoutes::preferredPreset falls back to this. A source added to the enum gets mainWindow
// unless it is named here.
ActivationPreset InvocationSource::defaultPreset() const {
    return m_value == dockIcon || m_value == statusBar ? ActivationPreset::panel
                                                       : ActivationPreset::mainWindow;
}
