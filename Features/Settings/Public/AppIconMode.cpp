/*
 * Gives each Dock icon mode its stored string and title from one table, read by the enumerator's
 * number.
 */
#include "Features/Settings/Public/AppIconMode.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

namespace {

// Indexed by AppIconMode::Value.
constexpr EnumCaseNames kNames[] = {
    {"default", "AppIconModeDefault"},
    {"light", "AppIconModeLight"},
    {"dark", "AppIconModeDark"},
    {"transparent", "AppIconModeTransparent"},
};

} // namespace

std::optional<AppIconMode> AppIconMode::fromRawValue(QStringView raw) {
    return enumFromRawValue<AppIconMode>(raw);
}

// The string differs from the enumerator for defaultIcon, which gives "default", a C++ keyword
// that cannot name an enumerator.
QString AppIconMode::rawValue() const {
    return QString::fromLatin1(kNames[m_value].rawValue);
}

QString AppIconMode::title() const {
    return localizedTitle(QString::fromLatin1(kNames[m_value].titleKey));
}
