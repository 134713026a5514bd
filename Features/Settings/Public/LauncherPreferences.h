/*
 * Declares the object through which settings are read, assigned and watched. Getters are inline
 * reads of fields and do not reach the store; setters share the private assign templates, which
 * call the write() overload that matches the field's type. A setting is therefore spread over a
 * key, a field, a load in the constructor, a getter, a setter and a signal, and a new one needs
 * all six. The enum-typed accessors add no state of their own.
 */
#pragma once

#include "Features/Launcher/Public/BackgroundStyle.h"
#include "Features/Launcher/Public/LauncherNavigationMode.h"
#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Features/Settings/Public/AppIconMode.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"
#include "Features/Settings/Public/LauncherPreferencesStoring.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The user's 37 settings. Each is read from the store once, when the object is built, and written
// back at every assignment, also of an equal value. An assignment first emits objectWillChange()
// (the property still holds the old value), then holds and writes the new value, then emits the
// setting's <setting>Changed signal with it: a handler reads the new value from the property and from
// the store. The Dock popup, grid and library columns and rows stay inside their limits: a stored
// value outside is read as the nearest limit (the store keeps what it holds until the next
// assignment); an assigned value outside is held and written as the nearest limit, and published
// first as assigned, then as limited. isFullscreenMode and displayMode are kept in step with each
// other on assignment. Main thread only.
class LauncherPreferences : public QObject {
    Q_OBJECT

public:
    // Takes sole ownership of the store, which must not be null because loading starts at once. A
    // parent, if given, deletes this object in the usual Qt way.
    explicit LauncherPreferences(std::unique_ptr<LauncherPreferencesStoring> store,
                                 QObject* parent = nullptr);
    ~LauncherPreferences() override;

    bool isFullscreenMode() const { return m_isFullscreenMode; }
    // String and list getters return a reference to the field, not a snapshot: after the next
    // assignment it shows the new value. Copy it in a handler of objectWillChange() to compare old
    // with new.
    const QString& displayMode() const { return m_displayMode; }
    bool appIconFollowsActiveCategory() const { return m_appIconFollowsActiveCategory; }
    const QString& appIconMode() const { return m_appIconMode; }
    bool hideMenuBarInFullscreen() const { return m_hideMenuBarInFullscreen; }
    bool showAppNameBelowIcon() const { return m_showAppNameBelowIcon; }
    bool isGlobalPinchEnabled() const { return m_isGlobalPinchEnabled; }
    bool isAwaitingInputMonitoringPermission() const { return m_isAwaitingInputMonitoringPermission; }
    const QString& gestureKind() const { return m_gestureKind; }
    // -1 when the store has no whole number under its key; the modifiers fall back to 0.
    qint64 hotKeyKeyCode() const { return m_hotKeyKeyCode; }
    qint64 hotKeyModifiers() const { return m_hotKeyModifiers; }
    bool isKeyboardNavigationEnabled() const { return m_isKeyboardNavigationEnabled; }
    const QString& appearance() const { return m_appearance; }
    const QString& language() const { return m_language; }
    const QString& backgroundStyle() const { return m_backgroundStyle; }
    double backgroundBlur() const { return m_backgroundBlur; }
    bool showPageIndicator() const { return m_showPageIndicator; }
    double materialOpacity() const { return m_materialOpacity; }
    const QString& navigationMode() const { return m_navigationMode; }
    // Stays within 2 to 10, since both loading and assigning limit it, so it is never zero as a
    // divisor.
    qint64 popColumns() const { return m_popColumns; }
    qint64 popRows() const { return m_popRows; }
    bool popDragEnabled() const { return m_popDragEnabled; }
    bool popRestoresLastContainer() const { return m_popRestoresLastContainer; }
    // Stays within 4 to 10, like gridRows, so a page has between 16 and 100 cells.
    qint64 gridColumns() const { return m_gridColumns; }
    qint64 gridRows() const { return m_gridRows; }
    bool showsAppLibrary() const { return m_showsAppLibrary; }
    bool showsAppGrid() const { return m_showsAppGrid; }
    qint64 appLibraryColumns() const { return m_appLibraryColumns; }
    // The four activation strings are returned as stored or assigned; nothing in this class checks
    // that they name a known preset.
    const QString& activationDockIcon() const { return m_activationDockIcon; }
    const QString& activationStatusBar() const { return m_activationStatusBar; }
    const QString& activationHotKey() const { return m_activationHotKey; }
    const QString& activationGesture() const { return m_activationGesture; }
    const QStringList& hiddenAppPaths() const { return m_hiddenAppPaths; }
    const QStringList& defaultSearchPaths() const { return m_defaultSearchPaths; }
    bool hasSeededDefaultSearchPaths() const { return m_hasSeededDefaultSearchPaths; }
    const QStringList& customSearchPaths() const { return m_customSearchPaths; }
    const QList<QByteArray>& customSearchPathBookmarks() const { return m_customSearchPathBookmarks; }

    // May also assign displayMode, with that setting's own signals, before it returns; the flag's
    // signal comes first.
    void setIsFullscreenMode(bool value);
    // Accepts any string and holds it as given; the flag then follows what displayModeValue()
    // makes of it. setDisplayModeValue() is the way to write one of the two kept modes.
    void setDisplayMode(const QString& value);
    void setAppIconFollowsActiveCategory(bool value);
    void setAppIconMode(const QString& value);
    void setHideMenuBarInFullscreen(bool value);
    void setShowAppNameBelowIcon(bool value);
    void setIsGlobalPinchEnabled(bool value);
    void setIsAwaitingInputMonitoringPermission(bool value);
    void setGestureKind(const QString& value);
    void setHotKeyKeyCode(qint64 value);
    void setHotKeyModifiers(qint64 value);
    void setIsKeyboardNavigationEnabled(bool value);
    void setAppearance(const QString& value);
    void setLanguage(const QString& value);
    void setBackgroundStyle(const QString& value);
    void setBackgroundBlur(double value);
    void setShowPageIndicator(bool value);
    void setMaterialOpacity(double value);
    void setNavigationMode(const QString& value);
    // Does not report that a value was limited; read popColumns() afterwards for the number in
    // force.
    void setPopColumns(qint64 value);
    void setPopRows(qint64 value);
    void setPopDragEnabled(bool value);
    void setPopRestoresLastContainer(bool value);
    void setGridColumns(qint64 value);
    void setGridRows(qint64 value);
    void setShowsAppLibrary(bool value);
    void setShowsAppGrid(bool value);
    void setAppLibraryColumns(qint64 value);
    void setActivationDockIcon(const QString& value);
    void setActivationStatusBar(const QString& value);
    void setActivationHotKey(const QString& value);
    void setActivationGesture(const QString& value);
    void setHiddenAppPaths(const QStringList& value);
    void setDefaultSearchPaths(const QStringList& value);
    void setHasSeededDefaultSearchPaths(bool value);
    void setCustomSearchPaths(const QStringList& value);
    void setCustomSearchPathBookmarks(const QList<QByteArray>& value);

    // "fullscreen" reads as fullscreen, every other string as window; writing pop stores "window".
    LauncherDisplayMode displayModeValue() const;
    void setDisplayModeValue(LauncherDisplayMode mode);
    // Another name for displayModeValue(), with no state behind it.
    LauncherDisplayMode surface() const { return displayModeValue(); }

    // The stored strings parsed; a string that names no case gives the first case.
    AppearancePreference appearanceValue() const;
    // The typed setters turn the case into its raw string and call the string setter, so signals
    // and their order are the same on both routes.
    void setAppearanceValue(AppearancePreference value);
    AppIconMode appIconModeValue() const;
    void setAppIconModeValue(AppIconMode value);
    ActivationGestureKind gestureKindValue() const;
    void setGestureKindValue(ActivationGestureKind value);
    LauncherNavigationMode navigationModeValue() const;
    void setNavigationModeValue(LauncherNavigationMode value);
    BackgroundStyle backgroundStyleValue() const;
    void setBackgroundStyleValue(BackgroundStyle value);

    // The cells of one grid page: gridColumns x gridRows, at least 1, saturating rather than
    // overflowing.
    int itemsPerPage() const;

Q_SIGNALS:
    // Before every assignment of any setting.
    void objectWillChange();

    // Sent for an equal value as well. A handler that assigns its own setting must therefore
    // compare first, or over a direct connection the calls do not end.
    void isFullscreenModeChanged(bool value);
    void displayModeChanged(const QString& value);
    void appIconFollowsActiveCategoryChanged(bool value);
    void appIconModeChanged(const QString& value);
    void hideMenuBarInFullscreenChanged(bool value);
    void showAppNameBelowIconChanged(bool value);
    void isGlobalPinchEnabledChanged(bool value);
    void isAwaitingInputMonitoringPermissionChanged(bool value);
    void gestureKindChanged(const QString& value);
    void hotKeyKeyCodeChanged(qint64 value);
    void hotKeyModifiersChanged(qint64 value);
    void isKeyboardNavigationEnabledChanged(bool value);
    void appearanceChanged(const QString& value);
    void languageChanged(const QString& value);
    void backgroundStyleChanged(const QString& value);
    void backgroundBlurChanged(double value);
    void showPageIndicatorChanged(bool value);
    void materialOpacityChanged(double value);
    void navigationModeChanged(const QString& value);
    // Comes twice for a value outside the limits, for example with 12 and then with 10, while
    // popColumns() already returns 10 at the first. Take the argument of the last one as the
    // number in force.
    void popColumnsChanged(qint64 value);
    void popRowsChanged(qint64 value);
    void popDragEnabledChanged(bool value);
    void popRestoresLastContainerChanged(bool value);
    void gridColumnsChanged(qint64 value);
    void gridRowsChanged(qint64 value);
    void showsAppLibraryChanged(bool value);
    void showsAppGridChanged(bool value);
    void appLibraryColumnsChanged(qint64 value);
    void activationDockIconChanged(const QString& value);
    void activationStatusBarChanged(const QString& value);
    void activationHotKeyChanged(const QString& value);
    void activationGestureChanged(const QString& value);
    void hiddenAppPathsChanged(const QStringList& value);
    void defaultSearchPathsChanged(const QStringList& value);
    void hasSeededDefaultSearchPathsChanged(bool value);
    void customSearchPathsChanged(const QStringList& value);
    void customSearchPathBookmarksChanged(const QList<QByteArray>& value);

private:
    using Key = LauncherPreferenceKey;
    // Both ends are included. The lower must not exceed the upper, because std::clamp has
    // undefined behavior for a reversed range.
    struct Limits {
        qint64 lower;
        qint64 upper;
    };
    // Changing a range also changes how stored values load: a store still holding 12 gives 10 now,
    // but would give 12 if the upper end were raised that far.
    static constexpr Limits popLimits{2, 10};
    static constexpr Limits gridLimits{4, 10};
    static constexpr Limits libraryLimits{2, 6};

    // Serves loading; assignments apply the same limits through assignLimited().
    qint64 limitedValue(LauncherPreferenceKey key, qint64 fallback, Limits limits) const;

    static QString normalizedDisplayMode(const QString& stored);

    // The body is in the source file, so the setters that use it have to be defined there too. T
    // is deduced from both the field and the value, so a setter must pass the field's own type.
    template <typename T, typename Signal>
    void assign(T& field, T value, Signal changed, LauncherPreferenceKey key);
    // Kept apart from assign() because the value published first and the value held can differ
    // here.
    template <typename Signal>
    void assignLimited(qint64& field, qint64 value, Signal changed, LauncherPreferenceKey key, Limits limits);

    // The overloads rely on exact types. An int would be ambiguous between bool, qint64 and
    // double, and a bare string literal would pick bool, since pointer to bool is a built-in
    // conversion and the one to QString is not.
    void write(LauncherPreferenceKey key, bool value) { m_store->setBool(key, value); }
    void write(LauncherPreferenceKey key, qint64 value) { m_store->setInt(key, value); }
    void write(LauncherPreferenceKey key, double value) { m_store->setDouble(key, value); }
    void write(LauncherPreferenceKey key, const QString& value) { m_store->setString(key, value); }
    void write(LauncherPreferenceKey key, const QStringList& value) { m_store->setStrings(key, value); }
    void write(LauncherPreferenceKey key, const QList<QByteArray>& value) {
        m_store->setDataArray(key, value);
    }

    std::unique_ptr<LauncherPreferencesStoring> m_store;
    // The bool, qint64 and double fields have no initializer, so a new one is indeterminate until
    // the constructor loads it.
    bool m_isFullscreenMode;
    // One of two strings after loading, but any string after setDisplayMode(), so decisions about
    // the mode go through displayModeValue().
    QString m_displayMode;
    bool m_appIconFollowsActiveCategory;
    QString m_appIconMode;
    bool m_hideMenuBarInFullscreen;
    bool m_showAppNameBelowIcon;
    bool m_isGlobalPinchEnabled;
    bool m_isAwaitingInputMonitoringPermission;
    // Stored under activationGestureKind; m_activationGesture is a different setting with its own
    // key.
    QString m_gestureKind;
    qint64 m_hotKeyKeyCode;
    qint64 m_hotKeyModifiers;
    bool m_isKeyboardNavigationEnabled;
    QString m_appearance;
    QString m_language;
    QString m_backgroundStyle;
    double m_backgroundBlur;
    bool m_showPageIndicator;
    double m_materialOpacity;
    QString m_navigationMode;
    qint64 m_popColumns;
    qint64 m_popRows;
    bool m_popDragEnabled;
    bool m_popRestoresLastContainer;
    qint64 m_gridColumns;
    qint64 m_gridRows;
    bool m_showsAppLibrary;
    bool m_showsAppGrid;
    qint64 m_appLibraryColumns;
    QString m_activationDockIcon;
    QString m_activationStatusBar;
    QString m_activationHotKey;
    QString m_activationGesture;
    QStringList m_hiddenAppPaths;
    QStringList m_defaultSearchPaths;
    bool m_hasSeededDefaultSearchPaths;
    QStringList m_customSearchPaths;
    QList<QByteArray> m_customSearchPathBookmarks;
};
