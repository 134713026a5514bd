/*
 * Names each stored setting with a typed, copyable value that wraps one enumerator and, through
 * rawValue(), leads to the string the setting is filed under.
 */
#pragma once

#include <QList>
#include <QString>

// The 37 stored settings; each case's raw value is its user-defaults key.
class LauncherPreferenceKey {
public:
    enum Value {
        isFullscreenMode,
        displayMode,
        appIconFollowsActiveCategory,
        appIconMode,
        hideMenuBarInFullscreen,
        popColumns,
        popRows,
        popDragEnabled,
        popRestoresLastContainer,
        showAppNameBelowIcon,
        isGlobalPinchEnabled,
        isAwaitingInputMonitoringPermission,
        activationGestureKind,
        hotKeyKeyCode,
        hotKeyModifiers,
        keyboardNavigationEnabled,
        materialOpacity,
        navigationMode,
        hiddenApplicationPaths,
        defaultApplicationSearchPaths,
        defaultApplicationSearchPathsSeeded,
        customApplicationSearchPaths,
        customApplicationSearchPathBookmarks,
        appearancePreference,
        appLanguage,
        backgroundStyle,
        backgroundBlur,
        showPageIndicator,
        gridColumns,
        gridRows,
        showsAppLibrary,
        showsAppGrid,
        appLibraryColumns,
        activationDockIcon,
        activationStatusBar,
        activationHotKey,
        activationGesture
    };

    // Not explicit, so an enumerator such as gridRows can be passed wherever a key is expected.
    constexpr LauncherPreferenceKey(Value value)
        : m_value(value) {}
    // Lets a key be compared, or used in a switch, like the plain enumerator.
    constexpr operator Value() const { return m_value; }

    // With rawValue() this is the interface that enumFromRawValue() needs.
    static QList<LauncherPreferenceKey> allCases();
    QString rawValue() const;

private:
    Value m_value;
};
