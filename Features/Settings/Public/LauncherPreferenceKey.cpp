/*
 * Turns preference keys into their strings and lists all the keys, both from one table indexed by
 * the enumerator's number. The table and the enum must therefore have the same order and length.
 */
#include "Features/Settings/Public/LauncherPreferenceKey.h"

namespace {

// Indexed by LauncherPreferenceKey::Value.
constexpr const char* kRawValues[] = {
    "isFullscreenMode",
    "displayMode",
    "appIconFollowsActiveCategory",
    "appIconMode",
    "hideMenuBarInFullscreen",
    "popColumns",
    "popRows",
    "popDragEnabled",
    "popRestoresLastContainer",
    "showAppNameBelowIcon",
    "isGlobalPinchEnabled",
    "isAwaitingInputMonitoringPermission",
    "activationGestureKind",
    "hotKeyKeyCode",
    "hotKeyModifiers",
    "keyboardNavigationEnabled",
    "materialOpacity",
    "navigationMode",
    "hiddenApplicationPaths",
    "defaultApplicationSearchPaths",
    "defaultApplicationSearchPathsSeeded",
    "customApplicationSearchPaths",
    "customApplicationSearchPathBookmarks",
    "appearancePreference",
    "appLanguage",
    "backgroundStyle",
    "backgroundBlur",
    "showPageIndicator",
    "gridColumns",
    "gridRows",
    "showsAppLibrary",
    "showsAppGrid",
    "appLibraryColumns",
    "activationDockIcon",
    "activationStatusBar",
    "activationHotKey",
    "activationGesture",
};

constexpr int kCount = int(sizeof(kRawValues) / sizeof(kRawValues[0]));
// Checks the count only: the 37 rows need activationGesture to be 36, so it has to stay the last
// enumerator. Two swapped rows would still compile and exchange the strings of two keys.
static_assert(kCount == LauncherPreferenceKey::activationGesture + 1);

} // namespace

QList<LauncherPreferenceKey> LauncherPreferenceKey::allCases() {
    QList<LauncherPreferenceKey> keys;
    keys.reserve(kCount);
    // Casting the index relies on enumerators numbered from 0 without gaps, as does the table
    // lookup in rawValue.
    for (int i = 0; i < kCount; ++i)
        keys.append(Value(i));
    return keys;
}

QString LauncherPreferenceKey::rawValue() const {
    return QString::fromLatin1(kRawValues[m_value]);
}
