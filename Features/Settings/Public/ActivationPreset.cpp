/*
 * Translates a preset to its stored string, its title and the surface it toggles, and a stored
 * string back to a preset.
 */
#include "Features/Settings/Public/ActivationPreset.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

std::optional<ActivationPreset> ActivationPreset::fromRawValue(QStringView raw) {
    return enumFromRawValue<ActivationPreset>(raw);
}

// Whatever is not panel counts as mainWindow, here and in the two methods below, so a third preset
// needs all three changed.
QString ActivationPreset::rawValue() const {
    return m_value == panel ? QStringLiteral("panel") : QStringLiteral("mainWindow");
}

QString ActivationPreset::title() const {
    return localizedTitle(m_value == panel ? QStringLiteral("ActivationPanel")
                                           : QStringLiteral("ActivationMainWindow"));
}

ActivationPreset::Target ActivationPreset::target() const {
    return m_value == panel ? Target::dockPopup : Target::mainWindow;
}
