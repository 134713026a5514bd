/*
 * Starts the program, wires its parts together and answers requests from outside. The constructor
 * builds the composition; the windows, the panel, the icon and the chrome are built on first use
 * by accessors that call one another, so the order in which they fill the members matters.
 * applicationDidFinishLaunching() binds the callbacks between these parts, brings up the launch
 * popup and puts heavier work off until the popup's first frame. The accessors test and fill plain
 * pointers without a lock, so they belong on the main thread.
 */
#include "App/AppDelegate.h"

#include "App/AppRootView.h"
#include "App/DockContainerPresenter.h"
#include "App/MainMenuBuilder.h"
#include "App/StorageNoticePresenter.h"
#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"
#include "Host/DockTile.h"
#include "Host/IconImage.h"
#include "Host/InterfaceFont.h"
#include "Host/MainMenu.h"
#include "Host/NotificationCenter.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/ScreenHost.h"
#include "Host/URLSchemeHandler.h"
#include "Host/UserDefaults.h"
#include "Host/X11RootWatcher.h"
#include "Host/X11ScreenColormap.h"
#include "Host/X11WindowHost.h"
#include "Platform/AppIcon/AppIconComposer.h"
#include "Platform/AppIcon/AppIconController.h"
#include "Platform/AppLifecycle/DevLaunchFlags.h"
#include "Platform/Gestures/InputMonitoringController.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Localization/String+AppLanguageCode.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Logging/MetricKitReporter.h"
#include "Platform/Persistence/StorageNotice.h"
#include "Window/LauncherSurfaceController.h"
#include "Window/LauncherWindowController.h"
#include "Window/SettingsWindowController.h"
#include "Window/StatusBarController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>

namespace {

// The get-URL event's class and id ('GURL'), as a launch by URL is logged.
constexpr quint32 getURLEventCode = 1196773964;

} // namespace

// Matches the scheme and its colon without regard to case and returns the first hit, so further
// URLs among the arguments are ignored. handleInstanceMessage() passes a list of one to test a
// single text.
std::optional<QString> AppDelegate::dockURL(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String(URLSchemeHandler::scheme) + QLatin1Char(':'),
                                Qt::CaseInsensitive))
            return argument;
    }
    return std::nullopt;
}

// The composition gets the same launch value that is kept here, so --reset there and --gesture and
// the Dock URL here are read from one command line.
AppDelegate::AppDelegate(const Launch& launch)
    : m_launch(launch)
    , m_composition(std::make_unique<AppComposition>(launch)) {
    X11ScreenColormap::install();
}

AppDelegate::~AppDelegate() = default;

// Building this also builds the system chrome and the icon controller when they do not exist yet,
// as both are passed in.
SettingsWindowController& AppDelegate::settingsWindowController() {
    if (!m_settingsWindowController) {
        m_settingsWindowController =
            std::make_unique<SettingsWindowController>(SettingsWindowController::Dependencies{
                appStore(),
                m_collections,
                systemChrome(),
                UserDefaults::standard(),
                m_composition->appConfig(),
                &m_composition->loginItemController(),
                &m_composition->inputMonitoringController(),
                &m_composition->backgroundImages(),
                &m_composition->systemWallpaper(),
                &appIconController(),
                weakly([](AppDelegate& d) { d.refreshCollections(); }),
                weakly(&AppDelegate::settingsWindowDidClose),
            });
    }
    return *m_settingsWindowController;
}

// The inputs are callbacks and not values, so each call reads the apps, collections and hidden
// paths of that moment. They hold plain pointers to the store and the view model, which must stay
// alive as long as the callbacks are used.
AppIconController& AppDelegate::appIconController() {
    if (!m_appIconController) {
        AppCollectionStore* store = &m_collections;
        LauncherViewModel* launcher = &appStore();
        m_appIconController = std::make_unique<AppIconController>(
            AppIconController::Inputs{[launcher] { return launcher->state().libraryCollections(); },
                                      [launcher] { return launcher->state().apps(); },
                                      [launcher] { return launcher->effectiveHiddenPaths(); },
                                      [store] { return store->activeID(); }},
            appStore().preferences(),
            [this](const std::optional<QImage>& image) { dockTile().applyIcon(image); });
    }
    return *m_appIconController;
}

DockTile& AppDelegate::dockTile() {
    if (!m_dockTile) {
        m_dockTile = std::make_unique<DockTile>();
        // Decoded on a worker: the windows take the program's icon a moment after they come up.
        const IconImage icon = AppIconComposer::appIconSource();
        // The worker has its own copy of the icon and makes a QImage, which unlike a QPixmap may
        // be used outside the GUI thread. The guarded pointer is tested only back on the main
        // queue, because the delegate may be gone by the time the decoding ends. The call to
        // dockTile() there finds the member already set and does not start a second decoding.
        DispatchQueue::global().async([self = QPointer(this), icon] {
            const QImage image = icon.image(DockTile::largestWindowIconSide);
            DispatchQueue::main().async([self, image] {
                if (self)
                    self->dockTile().setProgramIcon(image);
            });
        });
    }
    return *m_dockTile;
}

LauncherWindowController& AppDelegate::windowController() {
    if (!m_windowController) {
        // Has to come first: systemChrome() creates the screens, the window host and the
        // presentation options that are dereferenced in the next statement.
        SystemChromeController& chrome = systemChrome();
        m_windowController =
            std::make_unique<LauncherWindowController>(LauncherWindowController::Dependencies{
                appStore(), m_composition->modelContainer(), m_composition->backgroundImages(),
                m_composition->systemWallpaper(), chrome, *m_screens, *m_windows, *m_presentationOptions,
                m_rootWatcher.get(), UserDefaults::standard()});
        m_windowController->distributionChannel = m_composition->distributionChannel();
        // A guarded pointer, so that the chrome controller can still ask after the window
        // controller is gone; the answer is then false.
        chrome.isMainWindowVisible = [window = QPointer(m_windowController.get())] {
            return window && window->isWindowVisible();
        };
    }
    return *m_windowController;
}

// Builds the whole group of host objects at once, with m_systemChrome as the sign that the group
// exists. The window host comes before the presentation options and the root watcher that are
// built on it, and the options come before the chrome controller.
SystemChromeController& AppDelegate::systemChrome() {
    if (!m_systemChrome) {
        m_windows = std::make_unique<X11WindowHost>();
        m_screens = std::make_unique<ScreenHost>();
        m_presentationOptions = std::make_unique<PresentationOptionsHost>(*m_windows);
        // Without an X11 connection the watcher stays null, and windowController() passes that
        // null on.
        if (m_windows->isAvailable())
            m_rootWatcher = std::make_unique<X11RootWatcher>(*m_windows);
        m_systemChrome = std::make_unique<SystemChromeController>(*m_presentationOptions);
    }
    return *m_systemChrome;
}

// The panel and the icon controller are reached through callbacks, so neither is built until the
// presenter asks for it.
DockContainerPresenter& AppDelegate::dockContainers() {
    if (!m_dockContainers) {
        m_dockContainers = std::make_unique<DockContainerPresenter>(DockContainerPresenter::Dependencies{
            appStore(), m_collections,
            [this]() -> DockContainerPanelController& { return dockContainerPanel(); },
            [this] {
                // Null until buildSurfaceController() has run, and the presenter can be used
                // before that.
                if (m_surfaceController)
                    m_surfaceController->prepareForPanel();
            },
            [this](const QString& id) { appIconController().followSection(id); },
            [this] { appIconController().refresh(); },
            [this]() -> QWidget* {
                // Each call makes a new menu, and no pointer to it is kept here.
                return new LauncherQuickMenu(appStore(), appStore().preferences(),
                                             QuickMenuPlacement::dockPopup);
            },
            true});
    }
    return *m_dockContainers;
}

bool AppDelegate::didOpenDockContainer() {
    return dockContainers().didOpenDockContainer();
}

DockContainerPanelController& AppDelegate::dockContainerPanel() {
    if (!m_dockContainerPanel) {
        m_dockContainerPanel = std::make_unique<DockContainerPanelController>();
        m_dockContainerPanel->prepareWindow = [this](QWindow* window) {
            // Called for its side effect: m_windows is null until systemChrome() has built it, and
            // the next line uses it.
            systemChrome();
            m_windows->showOnAllDesktops(window);
        };
    }
    return *m_dockContainerPanel;
}

void AppDelegate::applicationDidFinishLaunching() {
    if (m_didFinishLaunching)
        return;
    // Set before any work, so a repeated call cannot add the observers and connections below a
    // second time.
    m_didFinishLaunching = true;
    LauncherPreferences& preferences = appStore().preferences();
    AppLog::info(QStringLiteral("applicationDidFinishLaunching: begin (log=%1)").arg(AppLog::path()));
    logLaunchCause();
    // Registered before the language is applied further down, so a change made there is already
    // seen.
    NotificationCenter::defaultCenter().addObserver(
        AppLocalization::appLanguageDidChangeNotification, this,
        [this](const Notification&) { handleLanguageDidChange(); });
    InterfaceFont::apply();
    // A stored appearance that is not known falls back to the system's.
    AppearancePreference::apply(
        AppearancePreference::fromRawValue(preferences.appearance()).value_or(AppearancePreference::system));
    AppLocalization::apply(appLanguageCode(preferences.language()));
    MetricKitReporter::shared().start();
    AppLog::info(QStringLiteral("launch: displayMode=%1 surface=%2")
                     .arg(preferences.displayMode(), preferences.surface().rawValue()));
    // Every display mode keeps the program a regular application with its own
    // windows; there is no other activation policy on this desktop.
    installMainMenu();
    // From here on the surface controller exists, and showing a window or the panel goes through
    // it instead of directly to the surface.
    buildSurfaceController();
    subscribeToPreferences();
    bindWindowAccess();
    installChromeAndPopupCallbacks();
    // Started after the callbacks are bound, so a window shown from now on finds willShowWindow
    // and the gesture handlers set.
    windowController().start();
    AppLog::info(QStringLiteral("windowController.start done"));
    installStatusBar();
    AppLog::info(QStringLiteral("statusBar ready"));
    // The stored collections are published before the scan begins, so they are known by the time
    // handleAppsArrived() runs.
    dockContainers().publishCollections(m_collections.load());
    const auto onScanCompleted = weakly(&AppDelegate::handleAppsArrived);
    // Both stages of a scan end in the same handler, which must therefore bear being run several
    // times. They are set before the scan starts so that no completion is missed.
    appStore().scan().onOrderScanCompleted = onScanCompleted;
    appStore().scan().onFullScanCompleted = onScanCompleted;
    // The first scan's results wait for the launch popup's first frame.
    appStore().scan().holdResults();
    appStore().scan().performInitialScanIfNeeded();
    AppLog::info(QStringLiteral("performInitialScanIfNeeded returned"));
    setupGlobalHotKey();
    observeInputMonitoring();
    if (!isLaunchedByDockURL())
        activateOnLaunch();
    if (DevLaunchFlags::isOn(QStringLiteral("--gesture"), m_launch.arguments, m_launch.devValue))
        preferences.setIsGlobalPinchEnabled(true);
    new StorageNoticePresenter(StorageNotice::shared(), this);
    // Once the launch popup is on screen: the stored layout (it reads thousands of rows and bundles
    // for thousands of apps, and fills the waiting popup), the folder watching (as many watches),
    // the first scan's results, then the hidden launcher window's view.
    dockContainerPanel().whenFirstFrameDrawn(weakly([](AppDelegate& d) {
        d.appStore().scan().applyStoredOrderOnce();
        // The stored layout can fill the list without a scan having completed, so the handler is
        // called by hand. With an empty list it is left to the scan's own completion.
        if (!d.appStore().state().apps().isEmpty())
            d.handleAppsArrived();
        d.appStore().scan().startWatching();
        // The counterpart of holdResults() above; the results of the first scan are held until
        // this call.
        d.appStore().scan().releaseResults();
        if (AppRootView* root = d.windowController().rootView())
            root->buildLauncherView();
    }));
    AppLog::info(QStringLiteral("applicationDidFinishLaunching: end"));
    // The URL this process was started with arrives like one opened while
    // running.
    if (const auto url = dockURL(m_launch.arguments))
        DispatchQueue::main().async(this, [this, url = *url] { handleGetURL(url); });
}

void AppDelegate::logLaunchCause() {
    if (isLaunchedByDockURL()) {
        // arg() replaces both %1 marks with the one number, which fits because the event's class
        // and id are the same code.
        AppLog::info(QStringLiteral("launch: appleEvent class=%1 id=%1 dockURL=true").arg(getURLEventCode));
        return;
    }
    AppLog::info(QStringLiteral("launch: no current apple event; dockURL=false"));
}

// Runs at launch and again after each language change, so everything in it must allow being set
// anew.
void AppDelegate::installMainMenu() {
    MainMenuBuilder::install(
        {weakly(&AppDelegate::showSettingsFromMenu), weakly(&AppDelegate::checkForUpdatesFromMenu)},
        m_updates.isAvailable());
    MainMenu::shared().setTerminateHandler(weakly(&AppDelegate::terminate));
}

// Describes each of the two surfaces to the controller by three callbacks: show, hide, and hide at
// once to make room for the other. The controller thus needs no knowledge of the window or the
// panel itself.
void AppDelegate::buildSurfaceController() {
    LauncherSurfaceController::Surface mainWindow{
        weakly([](AppDelegate& d) { d.windowController().requestShowWindow(); }),
        weakly([](AppDelegate& d) { d.windowController().requestHideWindow(); }),
        weakly([](AppDelegate& d) { d.windowController().hideImmediatelyForPanel(); })};
    LauncherSurfaceController::Surface pointerPanel{
        weakly([](AppDelegate& d) {
            // An activation from a status item at (1800, 30) leaves that point in the field, and
            // the popup opens there. When the panel is shown without a point having been left, the
            // field is empty and the pointer's position is used.
            const QPointF anchor = d.m_pendingPanelAnchor.value_or(mouseLocation());
            // Cleared after one use, or a later showing without its own anchor would open at the
            // old point.
            d.m_pendingPanelAnchor.reset();
            d.presentDockContainer({std::nullopt, anchor, now()});
        }),
        weakly([](AppDelegate& d) { d.dockContainerPanel().hide(); }),
        weakly([](AppDelegate& d) { d.dockContainerPanel().hideImmediately(); })};
    m_surfaceController = std::make_unique<LauncherSurfaceController>(
        std::move(mainWindow), std::move(pointerPanel), weakly([](AppDelegate& d, LauncherDisplayMode mode) {
            d.windowController().reshapeWindowForMode(mode);
        }),
        // Every mode keeps the program a regular application; this desktop has no other policy.
        [](LauncherDisplayMode) {});
}

void AppDelegate::bindWindowAccess() {
    LauncherWindowController& window = windowController();
    // Covers a window that shows itself without passing through the delegate, so the surface
    // controller is still prepared for it.
    window.willShowWindow = weakly([](AppDelegate& d) {
        if (d.m_surfaceController)
            d.m_surfaceController->prepareForMainWindow();
    });
    window.gestureTargetsPanel = weakly(&AppDelegate::gestureTargetsPanel);
    window.onGesturePanelOpen = weakly(&AppDelegate::gestureOpen);
    window.onGesturePanelClose = weakly(&AppDelegate::gestureClose);
    window.onGesturePanelToggle = weakly(&AppDelegate::gestureToggle);

    LauncherViewModel::WindowAccess windowAccess;
    windowAccess.showWindow = weakly([](AppDelegate& d) { d.requestShowWindow(); });
    windowAccess.hideWindow = weakly(&AppDelegate::requestHideWindow);
    windowAccess.openSettings = weakly(&AppDelegate::openSettings);
    windowAccess.isWindowVisible = weakly(&AppDelegate::isWindowVisible);
    windowAccess.isWindowTransitioning =
        weakly([](AppDelegate& d) { return d.windowController().isWindowTransitioning(); });
    // Skips a window that is not visible, unlike the displayModeChanged handler in
    // subscribeToPreferences(), which passes the mode on in either case.
    windowAccess.reshapeWindow = weakly([](AppDelegate& d, LauncherDisplayMode mode) {
        if (d.isWindowVisible())
            d.windowController().reshapeWindowForMode(mode);
    });
    appStore().bindWindowAccess(std::move(windowAccess));
    // Quitting from the launcher uses the main menu's Quit action instead of a separate way out.
    appStore().bindAppAccess({[] { MainMenu::shared().perform(MainMenu::StandardAction::Quit); }});

    appStore().bindCollectionAccess(dockContainers().collectionAccess());
}

void AppDelegate::subscribeToPreferences() {
    LauncherPreferences& preferences = appStore().preferences();
    // Shared by both switches, because the window goes only when the two are off. With both on,
    // switching the grid off leaves it open for the library; switching the library off as well
    // then hides it. The values are read again at each signal, so the order of the two changes
    // does not matter.
    const auto hideWhenBothSurfacesOff = [this, &preferences] {
        if (!preferences.showsAppGrid() && !preferences.showsAppLibrary())
            requestHideWindow();
    };
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this, hideWhenBothSurfacesOff);
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this, hideWhenBothSurfacesOff);
    connect(&preferences, &LauncherPreferences::displayModeChanged, this, [this](const QString& value) {
        // A value that names no known mode is ignored, and the window keeps its shape.
        if (const auto mode = LauncherDisplayMode::fromRawValue(value))
            windowController().reshapeWindowForMode(*mode);
    });
}

void AppDelegate::installChromeAndPopupCallbacks() {
    systemChrome().isFullscreen = weakly([](AppDelegate& d) {
        return d.appStore().preferences().surface() == LauncherDisplayMode::fullscreen;
    });
    systemChrome().hideMenuBar =
        weakly([](AppDelegate& d) { return d.appStore().preferences().hideMenuBarInFullscreen(); });
    // The chrome controller learns of the popup only through this callback, so both showing and
    // hiding have to be passed on.
    dockContainerPanel().onVisibilityChanged = weakly([](AppDelegate& d, bool visible) {
        d.systemChrome().setSecondarySurface(SystemChromeSurface::dockPopup, visible);
    });
    windowController().closeSecondaryWindows = weakly([](AppDelegate& d) {
        if (d.settingsWindowController().isVisible())
            d.settingsWindowController().close();
    });
}

void AppDelegate::handleAppsArrived() {
    materializeCollectionsIfNeeded();
    dockContainers().catalogDidArrive();
    // The cache is dropped before the refresh, so that the icon is made from the apps that have
    // just arrived and not from an earlier result.
    appIconController().invalidateCache();
    appIconController().refresh();
}

void AppDelegate::setupGlobalHotKey() {
    // Set before the key is registered by update(), so that even the first press finds a handler.
    GlobalHotKeyCenter::shared().onTrigger =
        weakly([](AppDelegate& d) { d.activate(InvocationSource::hotKey); });
    const LauncherPreferences& preferences = appStore().preferences();
    GlobalHotKeyCenter::shared().update(preferences.hotKeyKeyCode(), preferences.hotKeyModifiers());
}

void AppDelegate::observeInputMonitoring() {
    InputMonitoringController& inputMonitoring = m_composition->inputMonitoringController();
    // The permission may already have been granted before the signal is connected, so the state is
    // refreshed and checked once by hand; the connection then covers a grant given while the
    // program runs.
    inputMonitoring.refresh();
    applyPendingInputMonitoringGrant();
    connect(&inputMonitoring, &InputMonitoringController::isGrantedChanged, this, [this](bool isGranted) {
        if (isGranted)
            applyPendingInputMonitoringGrant();
    });
}

// Acts only when the permission is there and the preferences say that the user is waiting for it.
// Clearing the waiting mark makes it happen once per request: on the next grant signal the second
// condition fails, and a pinch that the user has since switched off stays off.
void AppDelegate::applyPendingInputMonitoringGrant() {
    LauncherPreferences& preferences = appStore().preferences();
    if (!m_composition->inputMonitoringController().isGranted() ||
        !preferences.isAwaitingInputMonitoringPermission())
        return;
    preferences.setIsGlobalPinchEnabled(true);
    preferences.setIsAwaitingInputMonitoringPermission(false);
    AppLog::info(QStringLiteral("inputMonitoring: granted -> gesture enabled"));
}

void AppDelegate::handleLanguageDidChange() {
    installMainMenu();
    // The language can change before installStatusBar() has run, as the observer is registered
    // earlier in the launch; the item is then still null.
    if (m_statusBar)
        m_statusBar->rebuildMenu();
}

// Works on the members and not on the accessors, so that quitting does not build a window just to
// store its frame.
void AppDelegate::terminate() {
    // Everything else is already stored as it changes.
    if (m_windowController)
        m_windowController->rememberWindowFrame();
    if (m_settingsWindowController)
        m_settingsWindowController->rememberFrame();
    // Not quit(): that asks every window to close first, and the launcher window answers a close
    // request by hiding, which would cancel the quit.
    QCoreApplication::exit(0);
}

// Takes a message as exactly "reopen", which acts like a click on the Dock icon, or as one Dock
// URL. Other messages are logged without their text and dropped.
void AppDelegate::handleInstanceMessage(const QByteArray& message) {
    if (message == "reopen") {
        applicationShouldHandleReopen();
        return;
    }
    const QString text = QString::fromUtf8(message);
    if (dockURL({text})) {
        handleGetURL(text);
        return;
    }
    AppLog::error(QStringLiteral("single-instance: unknown message dropped"));
}

// Runs the usual Dock icon activation, so a reopen can also hide a surface that is already in
// front. The false result says that the reopen has been dealt with here.
bool AppDelegate::applicationShouldHandleReopen() {
    activate(InvocationSource::dockIcon);
    return false;
}

void AppDelegate::handleGetURL(const QString& url) {
    dockContainers().openURLs({url});
}

void AppDelegate::openSettings() {
    // Set before the window is shown and cleared by settingsWindowDidClose(), which the settings
    // window calls back; the two must stay paired for the flag to match the window.
    appStore().state().setSettingsPresented(true);
    settingsWindowController().show();
}

void AppDelegate::settingsWindowDidClose() {
    appStore().state().setSettingsPresented(false);
}

// The surface controller is prepared before the window is asked to show. The completion is moved
// on to the window controller, which decides when to call it.
void AppDelegate::requestShowWindow(std::function<void()> completion) {
    if (m_surfaceController)
        m_surfaceController->prepareForMainWindow();
    windowController().requestShowWindow(std::move(completion));
}

void AppDelegate::requestHideWindow(std::function<void()> completion) {
    windowController().requestHideWindow(std::move(completion));
}

void AppDelegate::checkForUpdatesFromMenu() {
    m_updates.checkForUpdates();
}

// This method and those below it hand over to the presenter, which is built by the first call if
// it does not exist yet.
void AppDelegate::materializeCollectionsIfNeeded() {
    dockContainers().materializeCollectionsIfNeeded();
}

QList<AppCollectionSections::Section> AppDelegate::collectionSections() {
    return dockContainers().collectionSections();
}

QList<AppCollection> AppDelegate::refreshCollections() {
    return dockContainers().refreshCollections();
}

void AppDelegate::presentDockContainer(const DockContainerURL::Request& request) {
    dockContainers().presentDockContainer(request);
}
