/*
 * Shows, hides, places and stacks the launcher window, and decides which outside events hide it.
 * start() builds the window first, because the later steps wire themselves to it. A show or hide
 * request takes a new transition token and starts a fade, whose callback finalizes only while that
 * token is still current. The transition flag, the token and the pending auto-hide are shared by
 * requests, gestures and focus events. Rectangles come from the chosen screen and the saved frame,
 * and windowed frames are written back to the store.
 */
#include "Window/LauncherWindowController.h"

#include "App/AppRootView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Public/LauncherWindowNotifications.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"
#include "Host/NotificationCenter.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/X11RootWatcher.h"
#include "Host/X11WindowHost.h"
#include "Platform/Logging/AppLog.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowPolicy.h"
#include "Window/SystemChromeController.h"
#include "Window/WindowGeometry.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void runCompletion(const std::function<void()>& completion) {
    if (completion)
        completion();
}

} // namespace

// Only keeps the dependencies; the window is built in start(). They are held by reference or raw
// pointer, so they have to outlive the controller.
LauncherWindowController::LauncherWindowController(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_frameStore(QStringLiteral("savedWindowFrame"), dependencies.defaults) {}

// Defined here because the header only forward-declares LauncherPanel, and destroying the
// unique_ptr needs the full type.
LauncherWindowController::~LauncherWindowController() = default;

// Stays true throughout a hide fade, since the window itself is hidden only in
// finalizeHiddenState. The request methods therefore look at the transition flag as well.
bool LauncherWindowController::isWindowVisible() const {
    return m_window && m_window->isVisible();
}

bool LauncherWindowController::isFullscreenPresentation() const {
    return m_deps.appStore.preferences().isFullscreenMode();
}

// MARK: start-up

void LauncherWindowController::start() {
    AppLog::info(QStringLiteral("window.start: begin"));
    setupWindow();
    configureGesturePreview();
    applyWindowLevel(m_deps.appStore.state().isSettingsPresented());
    // Has to follow setupWindow: the window's own signals are connected only if the window exists
    // by now.
    observeEvents();
    bindGestureSettings();
    AppLog::info(QStringLiteral("window.start: end"));
}

void LauncherWindowController::setupWindow() {
    std::optional<HostScreen> screen = currentScreen();
    if (!screen)
        screen = m_deps.screens.mainScreen();
    // With no screen there is no window, and m_window stays null; this is why the other methods
    // test it.
    if (!screen)
        return;
    const QRect rect = presentationRect(*screen);

    m_window = std::make_unique<LauncherPanel>(m_deps.windows);
    m_window->setResizable(!isFullscreenPresentation());
    m_window->setLevel(LauncherWindowPolicy::floatingLevel);
    setWindowFrame(rect);

    AppLog::info(QStringLiteral("setupWindow: configure begin"));
    // The store is configured before the root view is built on top of it.
    m_deps.appStore.configure();
    AppLog::info(QStringLiteral("setupWindow: configure done; build hosting view"));
    m_rootView =
        new AppRootView({m_deps.appStore, m_deps.appStore.preferences(), m_deps.backgroundImages,
                         m_deps.systemWallpaper, m_deps.modelContainer, &m_deps.screens, m_deps.rootWatcher});
    m_window->setContent(m_rootView);
    AppLog::info(QStringLiteral("setupWindow: hosting view ready"));

    m_deps.presentationOptions.setTargetWindow(m_window->windowHandle());
    m_gesturePreview.setWindow(m_window.get());
    applyCornerRadius();
    // 1 is the resting look with opaque content; a show starts from 0.
    m_gesturePreview.applyPreviewVisual(1);
    if (!isFullscreenPresentation())
        setReferenceContentSize(rect.size());
}

void LauncherWindowController::observeEvents() {
    LauncherPreferences& preferences = m_deps.appStore.preferences();
    // Remembered before connecting, so a signal that repeats the starting value causes no refresh.
    m_lastHideMenuBarInFullscreen = preferences.hideMenuBarInFullscreen();
    connect(&preferences, &LauncherPreferences::hideMenuBarInFullscreenChanged, this, [this](bool value) {
        if (value == m_lastHideMenuBarInFullscreen)
            return;
        m_lastHideMenuBarInFullscreen = value;
        refreshChrome();
    });
    // Queued, so it runs after the code that changed the state has returned, and reads the state
    // as it is then. If the settings open and close before the queue runs, both calls see false
    // and the level is left as it was.
    connect(
        &m_deps.appStore.state(), &LauncherState::settingsPresentedChanged, this,
        [this] {
            applyWindowLevel(m_deps.appStore.state().isSettingsPresented());
            refreshChrome();
        },
        Qt::QueuedConnection);
    connect(&m_deps.screens, &ScreenHost::screensChanged, this,
            &LauncherWindowController::handleScreenParametersDidChange);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            handleApplicationDidBecomeActive();
    });
    if (X11RootWatcher* watcher = m_deps.rootWatcher) {
        connect(watcher, &X11RootWatcher::foreignWindowActivated, this,
                &LauncherWindowController::handleApplicationActivated);
        connect(watcher, &X11RootWatcher::currentDesktopChanged, this,
                &LauncherWindowController::handleActiveSpaceDidChange);
    }
    if (m_window) {
        connect(m_window.get(), &LauncherPanel::becameKey, this,
                &LauncherWindowController::handleWindowDidBecomeKey);
        connect(m_window.get(), &LauncherPanel::resignedKey, this,
                &LauncherWindowController::handleWindowDidResignKey);
        connect(m_window.get(), &LauncherPanel::resized, this,
                &LauncherWindowController::handleWindowDidResize);
        connect(m_window.get(), &LauncherPanel::closeRequested, this, [this] { requestHideWindow(); });
    }
}

// MARK: requests

void LauncherWindowController::requestShowWindow(std::function<void()> completion) {
    willShowWindow();
    if (!m_window || (isWindowVisible() && !m_isAnimatingWindowTransition)) {
        runCompletion(completion);
        return;
    }
    AppLog::info(QStringLiteral("window.show: request"));
    performShowTransition(std::move(completion));
}

// The mirror of the show request: only a window that is both hidden and at rest is left alone, so
// a running show can be turned into a hide.
void LauncherWindowController::requestHideWindow(std::function<void()> completion) {
    if (!m_window || (!isWindowVisible() && !m_isAnimatingWindowTransition)) {
        runCompletion(completion);
        return;
    }
    AppLog::info(QStringLiteral("window.hide: request"));
    // Taken before the transition, which may move the window to its target rectangle and so lose
    // the frame the user left.
    rememberWindowFrame();
    performHideTransition(std::move(completion));
}

void LauncherWindowController::toggleWindow() {
    if (isWindowVisible())
        requestHideWindow();
    else
        requestShowWindow();
}

void LauncherWindowController::hideImmediatelyForPanel() {
    if (!m_window || (!isWindowVisible() && !m_isAnimatingWindowTransition))
        return;
    // Makes the running fade's callback stale: it holds 7, say, while the counter now reads 8, so
    // it neither finalizes nor calls its completion.
    ++m_transitionToken;
    m_isAnimatingWindowTransition = false;
    finalizeHiddenState();
}

// Takes no token and starts no fade; the window comes up with its content as it stands.
void LauncherWindowController::bringToFront() {
    if (m_window)
        showOnCurrentSpaceAndActivate(*m_window);
}

void LauncherWindowController::saveFrameBeforeTerminate() {
    rememberWindowFrame();
}

// MARK: transitions

std::uint64_t LauncherWindowController::beginTransition() {
    m_isAnimatingWindowTransition = true;
    // A hide put off during the previous transition must not strike the one starting now.
    m_autoHidePendingAfterTransition = false;
    return ++m_transitionToken;
}

// Needs a window, which requestShowWindow has checked. Taking the token first makes the callback
// of any earlier fade stale before the preview is reset.
void LauncherWindowController::performShowTransition(std::function<void()> completion) {
    AppLog::info(QStringLiteral("window.show: transition"));
    const std::uint64_t token = beginTransition();
    m_gesturePreview.reset();
    const QRect rect = targetRectForCurrentScreen();
    setWindowFrame(rect);
    applyCornerRadius();
    // Makes the content transparent before the window is shown, so it doesn't flash up at full
    // strength ahead of the fade.
    m_gesturePreview.applyPreviewVisual(0);
    showOnCurrentSpaceAndActivate(*m_window);
    refreshChrome();
    m_gesturePreview.beginShownPreview(rect);
    // The callback may arrive after the controller is gone or after a newer transition has begun;
    // the guarded pointer covers the first case and the token the second.
    m_gesturePreview.animateShown([self = QPointer(this), token, completion = std::move(completion)] {
        if (!self || token != self->m_transitionToken)
            return;
        self->m_isAnimatingWindowTransition = false;
        self->finalizeShownState();
        // Runs even if finalizeShownState has just turned the show into a put-off hide, so a
        // completion can't assume that the window will stay up.
        runCompletion(completion);
    });
}

// Needs a window, as the show does. The window stays on screen while its content fades, and leaves
// it in finalizeHiddenState.
void LauncherWindowController::performHideTransition(std::function<void()> completion) {
    const std::uint64_t token = beginTransition();
    m_gesturePreview.reset();
    const QRect rect = targetRectForCurrentScreen();
    if (m_window->geometry() != rect)
        setWindowFrame(rect);
    applyCornerRadius();
    m_gesturePreview.beginHiddenPreview(rect);
    m_gesturePreview.animateHidden([self = QPointer(this), token, completion = std::move(completion)] {
        if (!self || token != self->m_transitionToken)
            return;
        self->m_isAnimatingWindowTransition = false;
        self->finalizeHiddenState();
        runCompletion(completion);
    });
}

void LauncherWindowController::finalizeShownState() {
    endSignposts();
    // Dealt with before anything else, so a show that ends this way never announces itself as
    // shown. The flag is cleared first, so the hide is carried out once.
    if (m_autoHidePendingAfterTransition) {
        m_autoHidePendingAfterTransition = false;
        requestHideWindow();
        return;
    }
    const std::optional<HostScreen> screen = currentScreen();
    if (!m_window || !screen)
        return;
    m_gesturePreview.reset();
    // Worked out afresh, since the active screen or the display mode may have changed during the
    // fade.
    setWindowFrame(presentationRect(*screen));
    applyCornerRadius();
    m_gesturePreview.applyPreviewVisual(1);
    // The show closed the settings window that was open when it began; one open now was opened during
    // the fade, and activating the launcher again would close it and take its focus.
    if (!m_deps.appStore.state().isSettingsPresented())
        showOnCurrentSpaceAndActivate(*m_window);
    refreshChrome();
    DispatchQueue::main().async(
        this, [] { NotificationCenter::defaultCenter().post(LauncherWindowNotifications::shown); });
    AppLog::info(
        QStringLiteral("window.show: complete mode=%1")
            .arg(isFullscreenPresentation() ? QStringLiteral("fullscreen") : QStringLiteral("window")));
}

void LauncherWindowController::finalizeHiddenState() {
    endSignposts();
    // Read while the window is still up, before hide() can affect its geometry.
    rememberWindowFrame();
    m_gesturePreview.reset();
    // Cleared before hide(), which may report the loss of focus from inside the call;
    // handleWindowDidResignKey then takes no notice of it.
    m_isKey = false;
    if (m_window)
        m_window->hide();
    // Restores the opaque look only once the window is off the screen; done earlier, the faded
    // content would flash back.
    m_gesturePreview.applyPreviewVisual(1);
    refreshChrome();
    DispatchQueue::main().async(this, [this] { m_deps.appStore.display().resetForHide(); });
    NotificationCenter::defaultCenter().post(LauncherWindowNotifications::hidden);
    AppLog::info(QStringLiteral("window.hide: complete"));
}

void LauncherWindowController::showOnCurrentSpaceAndActivate(LauncherPanel& window) {
    closeSecondaryWindows();
    // Keeps the window from coming back with the keyboard focus in the widget that had it last.
    if (QWidget* focused = window.focusWidget())
        focused->clearFocus();
    // Moved first, so that showing, raising and activating take place on the desktop the user is
    // looking at.
    m_deps.windows.moveToCurrentDesktop(window.windowHandle());
    window.show();
    window.raise();
    m_deps.windows.activate(window.windowHandle());
    refreshChrome();
}

// MARK: geometry

std::optional<HostScreen> LauncherWindowController::windowScreen() const {
    if (!m_window)
        return std::nullopt;
    // The centre decides for a window that straddles two screens. With a border at x = 1920, a
    // window at x = 1600 that is 800 wide has its centre at 1999 and belongs to the right-hand
    // screen.
    const QPoint centre = m_window->geometry().center();
    for (const HostScreen& screen : m_deps.screens.screens()) {
        if (screen.frame.contains(centre))
            return screen;
    }
    // With the centre on no screen, as after a monitor is removed, the last recorded screen name
    // is tried.
    return m_deps.screens.screenNamed(m_windowScreenName);
}

// The active screen comes first, so a show follows the user to another monitor; the window's own
// screen and the main screen are fallbacks.
std::optional<HostScreen> LauncherWindowController::currentScreen() const {
    if (auto screen = WindowGeometry::activeScreen(m_deps.screens))
        return screen;
    if (auto screen = windowScreen())
        return screen;
    return m_deps.screens.mainScreen();
}

QRect LauncherWindowController::presentationRect(const HostScreen& screen) const {
    // Full screen takes the whole screen frame and leaves the saved frame out of account.
    if (isFullscreenPresentation())
        return screen.frame;
    return WindowGeometry::centeredRect(screen, savedWindowFrame(), WindowGeometry::minimumContentSize);
}

QRect LauncherWindowController::targetRectForCurrentScreen() const {
    if (const std::optional<HostScreen> screen = currentScreen())
        return presentationRect(*screen);
    // With no screen at all, the window keeps its geometry; without a window either, the answer is
    // 800 by 600 at the origin.
    return m_window ? m_window->geometry() : QRect(0, 0, 800, 600);
}

// Needs a window; callers check first. It also records the name of the screen under the frame's
// centre, for later lookups. If the centre lies on no screen, the earlier name is kept.
void LauncherWindowController::setWindowFrame(const QRect& frame) {
    m_window->setFrame(frame);
    for (const HostScreen& screen : m_deps.screens.screens()) {
        if (screen.frame.contains(frame.center())) {
            m_windowScreenName = screen.name;
            break;
        }
    }
}

void LauncherWindowController::applyCornerRadius() {
    if (!m_window)
        return;
    const int radius = isFullscreenPresentation() ? 0 : 30;
    m_window->setCornerRadius(radius);
    // Relies on m_rootView being set whenever the window is. setupWindow creates the window first,
    // so the radius must not be applied between those two steps.
    m_rootView->setCornerRadius(radius);
}

std::optional<QRect> LauncherWindowController::savedWindowFrame() const {
    const std::optional<QRect> frame = m_frameStore.load();
    const std::optional<HostScreen> first = m_deps.screens.mainScreen();
    // A saved frame the size of the main screen counts as none, so window mode doesn't open as a
    // window that fills the screen.
    if (frame && first && WindowGeometry::isFullscreenSized(*frame, *first))
        return std::nullopt;
    return frame;
}

void LauncherWindowController::setSavedWindowFrame(std::optional<QRect> frame) {
    m_frameStore.save(frame);
}

void LauncherWindowController::rememberWindowFrame() {
    // In full screen the geometry is the screen's, and saving it would overwrite the windowed
    // frame.
    if (!m_window || isFullscreenPresentation())
        return;
    // The window's own screen is asked first, because the size check below has to compare with the
    // screen the window is on, not the one the user is on.
    std::optional<HostScreen> screen = windowScreen();
    if (!screen)
        screen = currentScreen();
    if (!screen)
        return;
    const QRect frame = m_window->geometry();
    if (!WindowGeometry::isFullscreenSized(frame, *screen))
        setSavedWindowFrame(frame);
}

void LauncherWindowController::setReferenceContentSize(QSize size) {
    m_deps.appStore.state().setReferenceContentSize(QSizeF(size));
}

// MARK: modes, level and screens

void LauncherWindowController::reshapeWindowForMode(LauncherDisplayMode mode) {
    const std::optional<HostScreen> screen = currentScreen();
    if (!isWindowVisible() || !screen)
        return;
    refreshChrome();
    endSignposts();
    const bool fullscreen = mode == LauncherDisplayMode::fullscreen;
    const QRect rect = fullscreen ? screen->frame
                                  : WindowGeometry::centeredRect(*screen, savedWindowFrame(),
                                                                 WindowGeometry::minimumContentSize);
    setWindowFrame(rect);
    m_window->setResizable(!fullscreen);
    setSavedWindowFrame(fullscreen ? std::nullopt : std::optional(rect));
    setReferenceContentSize(rect.size());
    m_gesturePreview.reset();
    if (fullscreen) {
        applyCornerRadius();
        // The window itself is never made translucent, so its content goes back to fully opaque.
        m_gesturePreview.applyPreviewVisual(1);
    } else {
        m_gesturePreview.resetContentLayer();
        applyCornerRadius();
    }
}

void LauncherWindowController::applyWindowLevel(bool isSettingsPresented) {
    // The remembered value starts empty, so the first call, from start(), always sets a level.
    if (m_lastSettingsPresented == isSettingsPresented)
        return;
    m_lastSettingsPresented = isSettingsPresented;
    const int level = LauncherWindowPolicy::windowLevel(isSettingsPresented);
    if (m_window)
        m_window->setLevel(level);
    // Applied again once the settings window has come up, in case it changed the stacking.
    DispatchQueue::main().async(this, [this, level] {
        if (m_window)
            m_window->setLevel(level);
    });
    AppLog::info(QStringLiteral("window.level: isSettingsPresented=%1 -> %2")
                     .arg(boolText(isSettingsPresented))
                     .arg(level));
}

void LauncherWindowController::handleScreenParametersDidChange() {
    if (!m_window)
        return;
    // Starts from the window's own place and recorded screen name rather than the active screen,
    // so a change of monitors doesn't pull the window to wherever the user is.
    const std::optional<HostScreen> screen =
        WindowGeometry::screen(m_deps.screens, m_window->geometry(), m_windowScreenName);
    if (!screen)
        return;
    if (isFullscreenPresentation()) {
        setWindowFrame(screen->frame);
        return;
    }
    const QRect rect =
        WindowGeometry::centeredRect(*screen, savedWindowFrame(), WindowGeometry::minimumContentSize);
    setWindowFrame(rect);
    // The centred rectangle becomes the saved one, so the next show starts from a frame that suits
    // the new layout.
    setSavedWindowFrame(rect);
}

void LauncherWindowController::handleWindowDidResize() {
    // Frames set during a transition are not the user's resizing, and must be neither saved nor
    // centred again.
    if (isFullscreenPresentation() || m_isAnimatingWindowTransition || !isWindowVisible())
        return;
    std::optional<HostScreen> screen = windowScreen();
    if (!screen)
        screen = WindowGeometry::activeScreen(m_deps.screens);
    if (!screen || m_isRecentering)
        return;
    rememberWindowFrame();
    // Setting the frame below can report another resize and lead back into this method; the flag
    // stops that inner call.
    m_isRecentering = true;
    const QRect frame = m_window->geometry();
    const QPoint origin = WindowGeometry::recenteredOrigin(frame, screen->visibleFrame);
    // One pixel of difference is tolerated, so rounding doesn't nudge the window. With a computed
    // x of 100, a window at 101 stays and one at 102 is moved.
    if (qAbs(frame.x() - origin.x()) > 1 || qAbs(frame.y() - origin.y()) > 1)
        setWindowFrame(QRect(origin, frame.size()));
    m_isRecentering = false;
}

// MARK: auto-hide

void LauncherWindowController::autoHideIfNeeded(bool ignoreSetting) {
    using LauncherWindowPolicy::AutoHideOutcome;
    switch (LauncherWindowPolicy::autoHideOutcome(m_deps.appStore.state().isSettingsPresented(),
                                                  ignoreSetting, m_isAnimatingWindowTransition)) {
    case AutoHideOutcome::none:
        return;
    case AutoHideOutcome::hideAfterTransition:
        // Taken up by finalizeShownState or the preview's endWindowTransition, and dropped if the
        // window becomes key again or a new transition begins.
        m_autoHidePendingAfterTransition = true;
        return;
    case AutoHideOutcome::hideNow:
        // Has no effect on a window already hidden and at rest, so callers needn't check
        // visibility first.
        requestHideWindow();
        return;
    }
}

void LauncherWindowController::handleWindowDidBecomeKey() {
    m_isKey = true;
    // Key again before the show ends: the focus left only for a moment (the window manager passes it
    // on while the Dock popup closes, or while a full-screen frame is applied), and the launcher is
    // in front, so the hide that loss put off is dropped.
    m_autoHidePendingAfterTransition = false;
    refreshChrome();
}

void LauncherWindowController::handleWindowDidResignKey() {
    // Only a window that was key can lose that; a late deactivation of a window since ordered out
    // (Qt delivers it after a delay, or from inside hide()) is not the user leaving the launcher.
    if (!m_isKey)
        return;
    m_isKey = false;
    // Passing false lets the launcher stay up while the settings are presented, when the focus has
    // probably gone to them.
    autoHideIfNeeded(false);
}

void LauncherWindowController::handleApplicationActivated() {
    // Passing true hides the launcher even while the settings are presented, since the focus went
    // to a foreign window.
    autoHideIfNeeded(true);
}

void LauncherWindowController::handleActiveSpaceDidChange() {
    // A desktop change during a transition is ignored, not put off. Past this check the outcome is
    // always an immediate hide.
    if (m_isAnimatingWindowTransition || !isWindowVisible())
        return;
    AppLog::info(QStringLiteral("window.space: active space changed -> hide"));
    autoHideIfNeeded(true);
}

void LauncherWindowController::handleApplicationDidBecomeActive() {
    refreshChrome();
}

void LauncherWindowController::refreshChrome() {
    m_deps.systemChrome.refresh();
}

// MARK: signposts

void LauncherWindowController::beginTransitionSignpost(GesturePreviewController::Mode mode) {
    const bool hiding = mode == GesturePreviewController::Mode::hiding;
    AppSignpost::IntervalState& ending = hiding ? m_showSignpost : m_hideSignpost;
    AppSignpost::IntervalState& beginning = hiding ? m_hideSignpost : m_showSignpost;
    const char* endingName = hiding ? "window.show" : "window.hide";
    const char* beginningName = hiding ? "window.hide" : "window.show";
    if (ending.isOpen) {
        AppSignpost::end(endingName, ending);
        ending = {};
    }
    if (!beginning.isOpen)
        beginning = AppSignpost::begin(beginningName);
}

// May be called with nothing open, so the finalizers, the cancel and the mode change call it
// without checking.
void LauncherWindowController::endSignposts() {
    if (m_showSignpost.isOpen)
        AppSignpost::end("window.show", m_showSignpost);
    if (m_hideSignpost.isOpen)
        AppSignpost::end("window.hide", m_hideSignpost);
    m_showSignpost = {};
    m_hideSignpost = {};
}
