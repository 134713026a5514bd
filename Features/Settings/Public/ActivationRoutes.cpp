/*
 * Reads and writes the destination of each activation source as a string in the preferences, with
 * one setting per source. Reading and writing use parallel switches, so a new source needs a case
 * in both.
 */
#include "Features/Settings/Public/ActivationRoutes.h"

#include "Features/Settings/Public/LauncherPreferences.h"

ActivationPreset ActivationRoutes::preferredPreset(InvocationSource source) const {
    QString stored;
    switch (source) {
    case InvocationSource::dockIcon:
        stored = m_preferences.activationDockIcon();
        break;
    case InvocationSource::statusBar:
        stored = m_preferences.activationStatusBar();
        break;
    case InvocationSource::hotKey:
        stored = m_preferences.activationHotKey();
        break;
    case InvocationSource::gesture:
        stored = m_preferences.activationGesture();
        break;
    }
    // A string that names no preset falls back by source: for the gesture it gives mainWindow, for
    // the Dock icon panel. The fallback is not written back to the preferences.
    return ActivationPreset::fromRawValue(stored).value_or(source.defaultPreset());
}

void ActivationRoutes::setPreset(ActivationPreset preset, InvocationSource source) {
    switch (source) {
    case InvocationSource::dockIcon:
        m_preferences.setActivationDockIcon(preset.rawValue());
        return;
    case InvocationSource::statusBar:
        m_preferences.setActivationStatusBar(preset.rawValue());
        return;
    case InvocationSource::hotKey:
        m_preferences.setActivationHotKey(preset.rawValue());
        return;
    case InvocationSource::gesture:
        m_preferences.setActivationGesture(preset.rawValue());
        return;
    }
}
