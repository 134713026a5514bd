#pragma once

#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"
#include "Host/ScreenHost.h"
#include "Platform/Config/AppConfig.h"
#include "Platform/Gestures/ActivationGestureProviding.h"
#include "Platform/Logging/AppSignpost.h"
#include "Window/GesturePreviewController.h"
#include "Window/WindowFrameStore.h"

#include <QObject>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppRootView;
class BackgroundImageLibrary;
class LauncherPanel;
class LauncherViewModel;
class ModelContainer;
class PresentationOptionsHost;
class SystemChromeController;
class SystemWallpaperProviding;
class UserDefaults;
class X11RootWatcher;
class X11WindowHost;

// Owner of the one launcher panel for the life of the process: builds it hidden, shows it with a
// fade of its content, hides it with a fade, brings it onto the current desktop and activates it,
// switches between full screen and window mode, follows screen changes, keeps the windowed size in
// the user defaults, lowers the window while the settings are presented, hides it by itself when
// another window takes over, and announces every completed show ("LauncherWindowShown", on the next
// turn) and hide ("LauncherWindowHidden", at once, before the hub's reset runs). At most one show or
// hide transition is current; a superseded one never finalizes and never calls its completion.
// Main thread.
class LauncherWindowController : public QObject {
    Q_OBJECT

public:
    // What the window is built from and the desktop services it works through.
    struct Dependencies {
        LauncherViewModel& appStore;
        ModelContainer* modelContainer;
        BackgroundImageLibrary& backgroundImages;
        const SystemWallpaperProviding& systemWallpaper;
        SystemChromeController& systemChrome;
        ScreenHost& screens;
        X11WindowHost& windows;
        PresentationOptionsHost& presentationOptions;
        // Absent off X11 and in tests that play the desktop's events by hand.
        X11RootWatcher* rootWatcher;
        UserDefaults& defaults;
    };

    explicit LauncherWindowController(Dependencies dependencies, QObject* parent = nullptr);
    ~LauncherWindowController() override;

    // Run before every activation on the current desktop (the application closes a visible settings
    // window) and at the start of every show request.
    std::function<void()> closeSecondaryWindows = [] {};
    std::function<void()> willShowWindow = [] {};
    // Where trackpad gestures go when the Dock popup is their destination (the gesture wiring asks
    // `gestureTargetsPanel` at every event).
    std::function<bool()> gestureTargetsPanel = [] { return false; };
    std::function<void()> onGesturePanelOpen;
    std::function<void()> onGesturePanelClose;
    std::function<void()> onGesturePanelToggle;
    // The build's gesture back-end; `makeGestureProvider` replaces the back-ends (tests).
    DistributionChannel distributionChannel = DistributionChannel::direct;
    std::function<std::unique_ptr<ActivationGestureProviding>(ActivationGestureKind)> makeGestureProvider;

    // Builds the window (hidden) and starts following settings, screens and the desktop.
    void start();

    void requestShowWindow(std::function<void()> completion = {});
    void requestHideWindow(std::function<void()> completion = {});
    void toggleWindow();
    // Hides at once, abandoning any running transition (the Dock popup takes over).
    void hideImmediatelyForPanel();
    void bringToFront();
    void saveFrameBeforeTerminate();
    void reshapeWindowForMode(LauncherDisplayMode mode);

    bool isWindowVisible() const;
    bool isWindowTransitioning() const { return m_isAnimatingWindowTransition; }
    bool isFullscreenPresentation() const;
    LauncherPanel* window() const { return m_window.get(); }
    AppRootView* rootView() const { return m_rootView; }
    GesturePreviewController& gesturePreview() { return m_gesturePreview; }
    // The running gesture recogniser, if gestures are on.
    ActivationGestureProviding* gestureProvider() const { return m_gestureProvider.get(); }

    // Runs exactly one recogniser for the setting (none when off); a repeated setting does nothing.
    void applyGestureSetting(bool isEnabled, ActivationGestureKind kind);
    // One progress report of a pinch aimed at the main window.
    void handleGestureProgress(ActivationGestureDirection direction, double progress);
    void cancelGesturePreview();

    // Also handed to the gesture preview.
    void showOnCurrentSpaceAndActivate(LauncherPanel& window);
    void finalizeShownState();
    void finalizeHiddenState();
    void applyCornerRadius();
    QRect targetRectForCurrentScreen() const;
    void beginTransitionSignpost(GesturePreviewController::Mode mode);

    std::optional<HostScreen> currentScreen() const;
    void rememberWindowFrame();
    std::optional<QRect> savedWindowFrame() const;
    void setSavedWindowFrame(std::optional<QRect> frame);

    void applyWindowLevel(bool isSettingsPresented);

    // Desktop and window events; public so the application (and tests) can deliver them.
    void handleScreenParametersDidChange();
    void handleWindowDidResize();
    void handleApplicationActivated();
    void handleActiveSpaceDidChange();
    void handleApplicationDidBecomeActive();
    void handleWindowDidBecomeKey();
    void handleWindowDidResignKey();
    void autoHideIfNeeded(bool ignoreSetting);

private:
    void setupWindow();
    void observeEvents();
    void configureGesturePreview();
    void bindGestureSettings();
    ActivationGestureCallbacks gestureCallbacks();
    void performShowTransition(std::function<void()> completion);
    void performHideTransition(std::function<void()> completion);
    std::uint64_t beginTransition();
    void setWindowFrame(const QRect& frame);
    std::optional<HostScreen> windowScreen() const;
    QRect presentationRect(const HostScreen& screen) const;
    void endSignposts();
    void setReferenceContentSize(QSize size);
    void refreshChrome();

    Dependencies m_deps;
    WindowFrameStore m_frameStore;
    GesturePreviewController m_gesturePreview;
    std::unique_ptr<LauncherPanel> m_window;
    AppRootView* m_rootView = nullptr;
    QString m_windowScreenName;
    bool m_isAnimatingWindowTransition = false;
    std::uint64_t m_transitionToken = 0;
    AppSignpost::IntervalState m_showSignpost;
    AppSignpost::IntervalState m_hideSignpost;
    bool m_isRecentering = false;
    bool m_autoHidePendingAfterTransition = false;
    std::optional<bool> m_lastSettingsPresented;
    bool m_lastHideMenuBarInFullscreen = false;
    bool m_isKey = false;
    std::unique_ptr<ActivationGestureProviding> m_gestureProvider;
    std::optional<bool> m_lastGestureEnabled;
    std::optional<ActivationGestureKind> m_lastGestureKind;
};
