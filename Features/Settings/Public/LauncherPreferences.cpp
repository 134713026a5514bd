/*
 * Keeps the settings in memory and in step with a store behind an interface. The constructor loads
 * every value once with its fallback; after that each setter goes through assign() or, for column
 * and row counts, assignLimited(), which announce, hold, write and publish in that order. The
 * enum-typed accessors are a layer over the stored strings: they parse on reading and use the
 * string setters on writing. The setters of isFullscreenMode and displayMode call each other until
 * both agree. Directly connected handlers run inside a setter, so they can re-enter this object
 * before it returns.
 */
#include "Features/Settings/Public/LauncherPreferences.h"

#include "Features/Settings/Public/InvocationSource.h"

#include <algorithm>
#include <limits>

namespace {

// The preferences keep only the two ways the main window is shown: "fullscreen" stays, every other
// string (also "pop") means the window.
LauncherDisplayMode keptDisplayMode(QStringView raw) {
    // Comparing the parsed value covers both a string that names another mode and one that names
    // none, so neither needs a branch of its own.
    if (LauncherDisplayMode::fromRawValue(raw) == LauncherDisplayMode::fullscreen)
        return LauncherDisplayMode::fullscreen;
    return LauncherDisplayMode::window;
}

} // namespace

LauncherPreferences::LauncherPreferences(std::unique_ptr<LauncherPreferencesStoring> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store)) {
    // The store is used at once, without a null check, so the caller must hand over a real one.
    // Loading emits no signal and writes nothing, so a fallback taken here is not saved until that
    // setting is assigned.
    m_isFullscreenMode = m_store->boolValue(Key::isFullscreenMode);
    m_displayMode = normalizedDisplayMode(m_store->stringValue(Key::displayMode, QStringLiteral("window")));
    m_appIconFollowsActiveCategory = m_store->boolValue(Key::appIconFollowsActiveCategory, false);
    m_appIconMode = m_store->stringValue(Key::appIconMode, QStringLiteral("default"));
    m_hideMenuBarInFullscreen = m_store->boolValue(Key::hideMenuBarInFullscreen, false);
    m_showAppNameBelowIcon = m_store->boolValue(Key::showAppNameBelowIcon, true);
    m_isGlobalPinchEnabled = m_store->boolValue(Key::isGlobalPinchEnabled);
    m_isAwaitingInputMonitoringPermission = m_store->boolValue(Key::isAwaitingInputMonitoringPermission);
    m_gestureKind = m_store->stringValue(Key::activationGestureKind, QStringLiteral("pinch"));
    m_hotKeyKeyCode = m_store->intValue(Key::hotKeyKeyCode, -1);
    m_hotKeyModifiers = m_store->intValue(Key::hotKeyModifiers, 0);
    m_isKeyboardNavigationEnabled = m_store->boolValue(Key::keyboardNavigationEnabled);
    m_appearance = m_store->stringValue(Key::appearancePreference, QStringLiteral("system"));
    m_language = m_store->stringValue(Key::appLanguage, QStringLiteral("system"));
    m_backgroundStyle = m_store->stringValue(Key::backgroundStyle, QStringLiteral("glass"));
    m_backgroundBlur = m_store->doubleValue(Key::backgroundBlur, 0.5);
    m_showPageIndicator = m_store->boolValue(Key::showPageIndicator, true);
    m_materialOpacity = m_store->doubleValue(Key::materialOpacity, 0.72);
    m_navigationMode = m_store->stringValue(Key::navigationMode, QStringLiteral("pagination"));
    // The fallback passes through the limits too, so it has to lie within them to take effect as
    // written: 3 is inside 2 to 10, whereas a stored 15 becomes 10 and a stored 1 becomes 2.
    m_popColumns = limitedValue(Key::popColumns, 3, popLimits);
    m_popRows = limitedValue(Key::popRows, 3, popLimits);
    m_popDragEnabled = m_store->boolValue(Key::popDragEnabled, true);
    m_popRestoresLastContainer = m_store->boolValue(Key::popRestoresLastContainer, true);
    m_gridColumns = limitedValue(Key::gridColumns, 7, gridLimits);
    m_gridRows = limitedValue(Key::gridRows, 5, gridLimits);
    m_showsAppLibrary = m_store->boolValue(Key::showsAppLibrary, true);
    m_showsAppGrid = m_store->boolValue(Key::showsAppGrid, false);
    m_appLibraryColumns = limitedValue(Key::appLibraryColumns, 2, libraryLimits);
    // The four activation defaults come from InvocationSource rather than being spelled out here,
    // so a preset changed there reaches users with no stored choice. The loaded string is not
    // checked against the known presets.
    m_activationDockIcon = m_store->stringValue(
        Key::activationDockIcon, InvocationSource(InvocationSource::dockIcon).defaultPreset().rawValue());
    m_activationStatusBar = m_store->stringValue(
        Key::activationStatusBar, InvocationSource(InvocationSource::statusBar).defaultPreset().rawValue());
    m_activationHotKey = m_store->stringValue(
        Key::activationHotKey, InvocationSource(InvocationSource::hotKey).defaultPreset().rawValue());
    m_activationGesture = m_store->stringValue(
        Key::activationGesture, InvocationSource(InvocationSource::gesture).defaultPreset().rawValue());
    // Lists take no fallback: an absent or badly typed one loads as empty, so an empty list alone
    // does not tell whether anything was stored.
    m_hiddenAppPaths = m_store->strings(Key::hiddenApplicationPaths);
    m_defaultSearchPaths = m_store->strings(Key::defaultApplicationSearchPaths);
    m_hasSeededDefaultSearchPaths = m_store->boolValue(Key::defaultApplicationSearchPathsSeeded);
    m_customSearchPaths = m_store->strings(Key::customApplicationSearchPaths);
    m_customSearchPathBookmarks = m_store->dataArray(Key::customApplicationSearchPathBookmarks);
}

// Nothing is flushed here, because each assignment has already handed its value to the store,
// which is destroyed with this object.
LauncherPreferences::~LauncherPreferences() = default;

// std::clamp returns a reference, possibly to the temporary that intValue() gave; returning by
// value copies the number before that temporary ends.
qint64 LauncherPreferences::limitedValue(LauncherPreferenceKey key, qint64 fallback, Limits limits) const {
    return std::clamp(m_store->intValue(key, fallback), limits.lower, limits.upper);
}

QString LauncherPreferences::normalizedDisplayMode(const QString& stored) {
    return keptDisplayMode(stored).rawValue();
}

// Holds and writes the value before telling anyone: a handler of the change signal reads the new
// value from the property and from the store alike.
template <typename T, typename Signal>
void LauncherPreferences::assign(T& field, T value, Signal changed, LauncherPreferenceKey key) {
    // The parameter is a copy made before any handler runs. Passing a getter's reference back, as
    // in setLanguage(language()), therefore still assigns the value the caller saw, even if a
    // handler of this signal changes the field.
    Q_EMIT objectWillChange();
    field = std::move(value);
    // The argument has been moved from, so the field is what gets written. Its type picks the
    // write() overload, which lets one template serve flags, numbers, strings and lists.
    write(key, field);
    // A copy: a handler assigning the same setting again must not change what later handlers get.
    const T published = field;
    // When this returns, directly connected handlers have run and may have assigned settings
    // themselves; the two fullscreen setters therefore read the fields again afterwards.
    Q_EMIT(this->*changed)(published);
}

template <typename Signal>
void LauncherPreferences::assignLimited(qint64& field, qint64 value, Signal changed,
                                        LauncherPreferenceKey key, Limits limits) {
    // For popColumns, limited to 2 to 10, an assigned 12 gives 10: the field and the store get 10,
    // then the signal goes out with 12 and, after a second objectWillChange(), with 10. An
    // assigned 5 takes a single round.
    const qint64 limited = std::clamp(value, limits.lower, limits.upper);
    Q_EMIT objectWillChange();
    field = limited;
    write(key, limited);
    Q_EMIT(this->*changed)(value);
    // The second round makes the last published number the one that is held, so a listener that
    // showed the raw number is brought back to it.
    if (limited != value) {
        Q_EMIT objectWillChange();
        Q_EMIT(this->*changed)(limited);
    }
}

void LauncherPreferences::setIsFullscreenMode(bool value) {
    // Assigned before the mode is looked at: setDisplayMode() compares against m_isFullscreenMode,
    // and finding it already equal is what ends the mutual calls. Handlers of this signal can
    // still read the old displayMode.
    assign(m_isFullscreenMode, value, &LauncherPreferences::isFullscreenModeChanged, Key::isFullscreenMode);
    const bool isFullscreenSurface = displayModeValue() == LauncherDisplayMode::fullscreen;
    // From window, a true value leads to setDisplayMode("fullscreen"), which finds both sides in
    // agreement and stops. When the mode already matches, neither branch runs and displayMode
    // emits nothing.
    if (value && !isFullscreenSurface)
        setDisplayModeValue(LauncherDisplayMode::fullscreen);
    else if (!value && isFullscreenSurface)
        setDisplayModeValue(LauncherDisplayMode::window);
}

void LauncherPreferences::setDisplayMode(const QString& value) {
    // The string is held and written as given: "pop" stays "pop" in the field and the store until
    // the next load, while displayModeValue() reads it as window.
    assign(m_displayMode, value, &LauncherPreferences::displayModeChanged, Key::displayMode);
    const bool isFullscreenSurface = displayModeValue() == LauncherDisplayMode::fullscreen;
    // Setting "fullscreen" while the flag is false calls setIsFullscreenMode(true), where the mode
    // already matches, so the calls end there. Going from "window" to "pop" leaves the flag alone,
    // as both mean window.
    if (m_isFullscreenMode != isFullscreenSurface)
        setIsFullscreenMode(isFullscreenSurface);
}

void LauncherPreferences::setAppIconFollowsActiveCategory(bool value) {
    assign(m_appIconFollowsActiveCategory, value, &LauncherPreferences::appIconFollowsActiveCategoryChanged,
           Key::appIconFollowsActiveCategory);
}

void LauncherPreferences::setAppIconMode(const QString& value) {
    assign(m_appIconMode, value, &LauncherPreferences::appIconModeChanged, Key::appIconMode);
}

void LauncherPreferences::setHideMenuBarInFullscreen(bool value) {
    assign(m_hideMenuBarInFullscreen, value, &LauncherPreferences::hideMenuBarInFullscreenChanged,
           Key::hideMenuBarInFullscreen);
}

void LauncherPreferences::setShowAppNameBelowIcon(bool value) {
    assign(m_showAppNameBelowIcon, value, &LauncherPreferences::showAppNameBelowIconChanged,
           Key::showAppNameBelowIcon);
}

void LauncherPreferences::setIsGlobalPinchEnabled(bool value) {
    assign(m_isGlobalPinchEnabled, value, &LauncherPreferences::isGlobalPinchEnabledChanged,
           Key::isGlobalPinchEnabled);
}

void LauncherPreferences::setIsAwaitingInputMonitoringPermission(bool value) {
    assign(m_isAwaitingInputMonitoringPermission, value,
           &LauncherPreferences::isAwaitingInputMonitoringPermissionChanged,
           Key::isAwaitingInputMonitoringPermission);
}

void LauncherPreferences::setGestureKind(const QString& value) {
    assign(m_gestureKind, value, &LauncherPreferences::gestureKindChanged, Key::activationGestureKind);
}

void LauncherPreferences::setHotKeyKeyCode(qint64 value) {
    // Key code and modifiers are stored and published one after the other, so a handler of the
    // first signal can still see the previous value of the second.
    assign(m_hotKeyKeyCode, value, &LauncherPreferences::hotKeyKeyCodeChanged, Key::hotKeyKeyCode);
}

void LauncherPreferences::setHotKeyModifiers(qint64 value) {
    assign(m_hotKeyModifiers, value, &LauncherPreferences::hotKeyModifiersChanged, Key::hotKeyModifiers);
}

void LauncherPreferences::setIsKeyboardNavigationEnabled(bool value) {
    assign(m_isKeyboardNavigationEnabled, value, &LauncherPreferences::isKeyboardNavigationEnabledChanged,
           Key::keyboardNavigationEnabled);
}

void LauncherPreferences::setAppearance(const QString& value) {
    assign(m_appearance, value, &LauncherPreferences::appearanceChanged, Key::appearancePreference);
}

void LauncherPreferences::setLanguage(const QString& value) {
    assign(m_language, value, &LauncherPreferences::languageChanged, Key::appLanguage);
}

void LauncherPreferences::setBackgroundStyle(const QString& value) {
    assign(m_backgroundStyle, value, &LauncherPreferences::backgroundStyleChanged, Key::backgroundStyle);
}

void LauncherPreferences::setBackgroundBlur(double value) {
    // No limits apply here or to materialOpacity: the double passed in is held, written and
    // published unchanged.
    assign(m_backgroundBlur, value, &LauncherPreferences::backgroundBlurChanged, Key::backgroundBlur);
}

void LauncherPreferences::setShowPageIndicator(bool value) {
    assign(m_showPageIndicator, value, &LauncherPreferences::showPageIndicatorChanged,
           Key::showPageIndicator);
}

void LauncherPreferences::setMaterialOpacity(double value) {
    assign(m_materialOpacity, value, &LauncherPreferences::materialOpacityChanged, Key::materialOpacity);
}

void LauncherPreferences::setNavigationMode(const QString& value) {
    assign(m_navigationMode, value, &LauncherPreferences::navigationModeChanged, Key::navigationMode);
}

void LauncherPreferences::setPopColumns(qint64 value) {
    // Input outside the limits is accepted and adjusted rather than refused, so an assigned 1 ends
    // as 2 and the caller gets no error to handle.
    assignLimited(m_popColumns, value, &LauncherPreferences::popColumnsChanged, Key::popColumns, popLimits);
}

void LauncherPreferences::setPopRows(qint64 value) {
    assignLimited(m_popRows, value, &LauncherPreferences::popRowsChanged, Key::popRows, popLimits);
}

void LauncherPreferences::setPopDragEnabled(bool value) {
    assign(m_popDragEnabled, value, &LauncherPreferences::popDragEnabledChanged, Key::popDragEnabled);
}

void LauncherPreferences::setPopRestoresLastContainer(bool value) {
    assign(m_popRestoresLastContainer, value, &LauncherPreferences::popRestoresLastContainerChanged,
           Key::popRestoresLastContainer);
}

void LauncherPreferences::setGridColumns(qint64 value) {
    assignLimited(m_gridColumns, value, &LauncherPreferences::gridColumnsChanged, Key::gridColumns,
                  gridLimits);
}

void LauncherPreferences::setGridRows(qint64 value) {
    assignLimited(m_gridRows, value, &LauncherPreferences::gridRowsChanged, Key::gridRows, gridLimits);
}

void LauncherPreferences::setShowsAppLibrary(bool value) {
    assign(m_showsAppLibrary, value, &LauncherPreferences::showsAppLibraryChanged, Key::showsAppLibrary);
}

void LauncherPreferences::setShowsAppGrid(bool value) {
    assign(m_showsAppGrid, value, &LauncherPreferences::showsAppGridChanged, Key::showsAppGrid);
}

void LauncherPreferences::setAppLibraryColumns(qint64 value) {
    assignLimited(m_appLibraryColumns, value, &LauncherPreferences::appLibraryColumnsChanged,
                  Key::appLibraryColumns, libraryLimits);
}

void LauncherPreferences::setActivationDockIcon(const QString& value) {
    assign(m_activationDockIcon, value, &LauncherPreferences::activationDockIconChanged,
           Key::activationDockIcon);
}

void LauncherPreferences::setActivationStatusBar(const QString& value) {
    assign(m_activationStatusBar, value, &LauncherPreferences::activationStatusBarChanged,
           Key::activationStatusBar);
}

void LauncherPreferences::setActivationHotKey(const QString& value) {
    assign(m_activationHotKey, value, &LauncherPreferences::activationHotKeyChanged, Key::activationHotKey);
}

void LauncherPreferences::setActivationGesture(const QString& value) {
    assign(m_activationGesture, value, &LauncherPreferences::activationGestureChanged,
           Key::activationGesture);
}

void LauncherPreferences::setHiddenAppPaths(const QStringList& value) {
    assign(m_hiddenAppPaths, value, &LauncherPreferences::hiddenAppPathsChanged, Key::hiddenApplicationPaths);
}

void LauncherPreferences::setDefaultSearchPaths(const QStringList& value) {
    // Replaces the whole list and leaves hasSeededDefaultSearchPaths alone, which has its own
    // setter.
    assign(m_defaultSearchPaths, value, &LauncherPreferences::defaultSearchPathsChanged,
           Key::defaultApplicationSearchPaths);
}

void LauncherPreferences::setHasSeededDefaultSearchPaths(bool value) {
    assign(m_hasSeededDefaultSearchPaths, value, &LauncherPreferences::hasSeededDefaultSearchPathsChanged,
           Key::defaultApplicationSearchPathsSeeded);
}

void LauncherPreferences::setCustomSearchPaths(const QStringList& value) {
    // Paths and bookmarks are separate lists under separate keys, and nothing here matches their
    // lengths or order. A caller that relies on a pairing must assign both; handlers of the first
    // signal see the other list unchanged.
    assign(m_customSearchPaths, value, &LauncherPreferences::customSearchPathsChanged,
           Key::customApplicationSearchPaths);
}

void LauncherPreferences::setCustomSearchPathBookmarks(const QList<QByteArray>& value) {
    assign(m_customSearchPathBookmarks, value, &LauncherPreferences::customSearchPathBookmarksChanged,
           Key::customApplicationSearchPathBookmarks);
}

LauncherDisplayMode LauncherPreferences::displayModeValue() const {
    // Parsed from the string on each call, so there is no second copy of the mode to keep in step.
    return keptDisplayMode(m_displayMode);
}

void LauncherPreferences::setDisplayModeValue(LauncherDisplayMode mode) {
    // The mode is narrowed before it becomes a string, so pop is written as window;
    // setDisplayMode() then brings isFullscreenMode along.
    setDisplayMode(keptDisplayMode(mode.rawValue()).rawValue());
}

AppearancePreference LauncherPreferences::appearanceValue() const {
    // An unknown string reads as system here, yet appearance() still returns it and the store
    // keeps it until the next assignment. The other typed getters that use value_or() work the
    // same way.
    return AppearancePreference::fromRawValue(m_appearance).value_or(AppearancePreference::system);
}

void LauncherPreferences::setAppearanceValue(AppearancePreference value) {
    // Goes through the string setter, so appearanceChanged() reports typed and string assignments
    // alike.
    setAppearance(value.rawValue());
}

AppIconMode LauncherPreferences::appIconModeValue() const {
    return AppIconMode::fromRawValue(m_appIconMode).value_or(AppIconMode::defaultIcon);
}

void LauncherPreferences::setAppIconModeValue(AppIconMode value) {
    setAppIconMode(value.rawValue());
}

ActivationGestureKind LauncherPreferences::gestureKindValue() const {
    return ActivationGestureKind::fromRawValue(m_gestureKind).value_or(ActivationGestureKind::pinch);
}

void LauncherPreferences::setGestureKindValue(ActivationGestureKind value) {
    setGestureKind(value.rawValue());
}

LauncherNavigationMode LauncherPreferences::navigationModeValue() const {
    return LauncherNavigationMode::fromRawValue(m_navigationMode)
        .value_or(LauncherNavigationMode::pagination);
}

void LauncherPreferences::setNavigationModeValue(LauncherNavigationMode value) {
    setNavigationMode(value.rawValue());
}

BackgroundStyle LauncherPreferences::backgroundStyleValue() const {
    return BackgroundStyle::fromRawValue(m_backgroundStyle).value_or(BackgroundStyle::glass);
}

void LauncherPreferences::setBackgroundStyleValue(BackgroundStyle value) {
    setBackgroundStyle(value.rawValue());
}

int LauncherPreferences::itemsPerPage() const {
    // Safe for any values, though reading and assignment keep both within their limits.
    if (m_gridColumns < 1 || m_gridRows < 1)
        return 1;
    constexpr qint64 most = std::numeric_limits<int>::max();
    // Division tests for overflow without multiplying first: with 5 rows the bound is 2147483647 /
    // 5 = 429496729, and any more columns return the maximum. The check above keeps the divisor
    // from being zero. The default 7 x 5 gives 35.
    if (m_gridColumns > most / m_gridRows)
        return int(most);
    return int(m_gridColumns * m_gridRows);
}
