/*
 * Gives each settings module its raw name, title key and icon by using the enum value as an index
 * into constant tables. The tables, the enum and allCases() must therefore keep the same order and
 * grow together.
 */
#include "Features/Settings/Presentation/SettingsModule.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

namespace {

// Indexed by SettingsModule::Value.
constexpr EnumCaseNames kNames[] = {
    {"general", "SettingsGeneralModule"},   {"gesture", "SettingsGestureModule"},
    {"keyboard", "SettingsKeyboardModule"}, {"mainWindow", "SettingsMainWindow"},
    {"dockPopup", "SettingsDockPopup"},     {"apps", "SettingsAppsModule"},
    {"icon", "SettingsIconModule"},         {"about", "SettingsAboutModule"},
};

// Indexed by SettingsModule::Value like kNames: keyboard is 2 and takes the third entry.
constexpr const char* kIconNames[] = {
    "preferences-system-symbolic",
    "input-touchpad-symbolic",
    "input-keyboard-symbolic",
    "video-display-symbolic",
    "view-app-grid-symbolic",
    "view-grid-symbolic",
    "preferences-desktop-appearance-symbolic",
    "help-about-symbolic",
};

} // namespace

std::optional<SettingsModule> SettingsModule::fromRawValue(QStringView raw) {
    return enumFromRawValue<SettingsModule>(raw);
}

QString SettingsModule::rawValue() const {
    return QString::fromLatin1(kNames[m_value].rawValue);
}

QString SettingsModule::titleKey() const {
    return QString::fromLatin1(kNames[m_value].titleKey);
}

QString SettingsModule::title() const {
    // Looked up at each call and not stored, so a sidebar refilled after a change of language asks
    // for its titles again.
    return localizedTitle(titleKey());
}

QString SettingsModule::iconName() const {
    return QString::fromLatin1(kIconNames[m_value]);
}
