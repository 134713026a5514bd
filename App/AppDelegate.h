#pragma once

#include "App/ActivationRouting.h"
#include "App/AppComposition.h"
#include "App/UpdateController.h"
#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Features/Launcher/Application/DockContainerURL.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Settings/Public/InvocationSource.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class AppIconController;
class DockTile;
class DockContainerPresenter;
class LauncherWindowController;
class PresentationOptionsHost;
class ScreenHost;
class SystemChromeController;
class X11RootWatcher;
class X11WindowHost;
class DockContainerPanelController;
class LauncherSurfaceController;
class SettingsWindowController;
class StatusBarController;

// Owns every long-lived object of the process, runs the start-up sequence on
// the first turn of the event loop, wires the launcher window, the Dock popup,
// the status item and the hub together, and routes every activation (shortcut,
// status item, a second start, gestures) to its surface. The window controllers
// are built on first use. Main thread; lives as long as the event loop.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    using Launch = AppComposition::Launch;

    // The first argument that is a "korvel-dock:" URL: a start with one is a
    // launch by URL.
    static std::optional<QString> dockURL(const QStringList& arguments);

    explicit AppDelegate(const Launch& launch = Launch::current());
    ~AppDelegate() override;

    AppComposition& composition() { return *m_composition; }
    LauncherViewModel& appStore() const { return m_composition->appStore(); }
    AppCollectionStore& collections() { return m_collections; }

    // Lazily built collaborators.
    SettingsWindowController& settingsWindowController();
    AppIconController& appIconController();
    DockTile& dockTile();
    LauncherWindowController& windowController();
    SystemChromeController& systemChrome();
    DockContainerPanelController& dockContainerPanel();
    DockContainerPresenter& dockContainers();
    StatusBarController* statusBar() const { return m_statusBar.get(); }
    LauncherSurfaceController* surfaceController() const { return m_surfaceController.get(); }

    // The start-up sequence; run once, on the first turn of the event loop.
    void applicationDidFinishLaunching();
    // Remembers the window frame, then quits the event loop. Every way of
    // quitting ends here.
    void terminate();
    // A later start of the program handed over its request: "reopen", or a
    // "korvel-dock:" URL.
    void handleInstanceMessage(const QByteArray& message);
    // A start without a URL while running: the Dock-icon activation. Answers
    // false (no window of its own).
    bool applicationShouldHandleReopen();
    // A "korvel-dock:" URL opened while running (or the one this process was
    // started with).
    void handleGetURL(const QString& url);

    void openSettings();
    void settingsWindowDidClose();
    void requestShowWindow(std::function<void()> completion = {});
    void requestHideWindow(std::function<void()> completion = {});
    void showSettingsFromMenu() { openSettings(); }
    void checkForUpdatesFromMenu();
    void handleLanguageDidChange();
    void installStatusBar();

    // Start-up operations.
    void setupGlobalHotKey();
    void observeInputMonitoring();
    void applyPendingInputMonitoringGrant();
    void bindWindowAccess();

    // Collections and the Dock popup.
    void materializeCollectionsIfNeeded();
    QList<AppCollectionSections::Section> collectionSections();
    QList<AppCollection> refreshCollections();
    void presentDockContainer(const DockContainerURL::Request& request);

    // Activation routing (AppDelegate+Activation.cpp).
    void activate(InvocationSource source);
    QPointF anchor(InvocationSource source) const;
    void togglePanel(const QPointF& anchor);
    void toggleMainWindow();
    void presentPanel(const QPointF& anchor);
    void showMainWindow();
    bool isMainWindowEnabled() const;
    bool gestureTargetsPanel() const;
    void gestureOpen();
    void gestureClose();
    void gestureToggle();
    void activateOnLaunch();
    bool isLaunchedByDockURL() const { return dockURL(m_launch.arguments).has_value(); }

    bool didOpenDockContainer();
    std::optional<QPointF> pendingPanelAnchor() const { return m_pendingPanelAnchor; }

private:
    // A callback for objects that may outlive this delegate: runs `action` (a member or a callable
    // taking the delegate first) while the delegate exists, else does nothing and answers a default.
    template <typename Action> auto weakly(Action action) {
        return [self = QPointer<AppDelegate>(this), action](auto&&... arguments) {
            using Result = std::invoke_result_t<Action, AppDelegate&, decltype(arguments)...>;
            if (!self)
                return Result();
            return std::invoke(action, *self, std::forward<decltype(arguments)>(arguments)...);
        };
    }

    void logLaunchCause();
    void installMainMenu();
    void buildSurfaceController();
    void subscribeToPreferences();
    void installChromeAndPopupCallbacks();
    // The apps are known: from the stored layout or a scan.
    void handleAppsArrived();
    void apply(ActivationRouting::Effect effect, const QPointF& anchor);
    ActivationRouting::Situation situation();
    ActivationPreset gestureRoute() const;
    bool isWindowVisible();
    bool isPanelVisible();
    static QPointF mouseLocation();
    // Seconds since 1970.
    static double now();

    Launch m_launch;
    std::unique_ptr<AppComposition> m_composition;
    UpdateController m_updates;
    std::unique_ptr<SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<DockTile> m_dockTile;
    std::unique_ptr<AppIconController> m_appIconController;
    std::unique_ptr<StatusBarController> m_statusBar;
    std::unique_ptr<LauncherSurfaceController> m_surfaceController;
    AppCollectionStore m_collections;
    std::unique_ptr<DockContainerPanelController> m_dockContainerPanel;
    // The desktop services the launcher window and the system chrome work through.
    std::unique_ptr<X11WindowHost> m_windows;
    std::unique_ptr<ScreenHost> m_screens;
    std::unique_ptr<PresentationOptionsHost> m_presentationOptions;
    std::unique_ptr<X11RootWatcher> m_rootWatcher;
    std::unique_ptr<SystemChromeController> m_systemChrome;
    std::unique_ptr<LauncherWindowController> m_windowController;
    std::unique_ptr<DockContainerPresenter> m_dockContainers;
    std::optional<QPointF> m_pendingPanelAnchor;
    bool m_didFinishLaunching = false;
};
