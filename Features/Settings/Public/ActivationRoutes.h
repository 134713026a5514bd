#pragma once

#include "Features/Settings/Public/ActivationPreset.h"
#include "Features/Settings/Public/InvocationSource.h"

class LauncherPreferences;

// Typed access to where each activation source opens the launcher.
class ActivationRoutes {
public:
    explicit ActivationRoutes(LauncherPreferences& preferences)
        : m_preferences(preferences) {}

    // The source's stored destination; a string that names no preset gives the source's default.
    ActivationPreset preferredPreset(InvocationSource source) const;
    ActivationPreset preset(InvocationSource source) const { return preferredPreset(source); }
    // Assigns the source's setting, which writes it at once.
    void setPreset(ActivationPreset preset, InvocationSource source);

private:
    LauncherPreferences& m_preferences;
};
