/*
 * Gives each display mode its stored string and title from one table whose rows must keep the
 * enum's order.
 */
#include "Features/Settings/Public/LauncherDisplayMode.h"

#include "Features/Launcher/Public/LocalizedTitle.h"
#include "Features/Settings/Public/RawValueLookup.h"

namespace {

// Indexed by LauncherDisplayMode::Value.
constexpr EnumCaseNames kNames[] = {
    {"fullscreen", "DisplayModeFullscreen"},
    {"window", "DisplayModeWindow"},
    {"pop", "DisplayModePop"},
};

} // namespace

std::optional<LauncherDisplayMode> LauncherDisplayMode::fromRawValue(QStringView raw) {
    return enumFromRawValue<LauncherDisplayMode>(raw);
}

// Indexes without a range check: pop is 2 and reads the third row, "pop".
QString LauncherDisplayMode::rawValue() const {
    return QString::fromLatin1(kNames[m_value].rawValue);
}

QString LauncherDisplayMode::title() const {
    return localizedTitle(QString::fromLatin1(kNames[m_value].titleKey));
}
