/*
 * Carries out activations from the Dock icon, the status item, the hot key, the gestures and the
 * launch itself. Most entry points pick a route, take a snapshot with situation(), let
 * ActivationRouting choose an effect and hand it to apply(), which changes the windows. An anchor
 * travels along and matters only when the panel is presented. Presenting goes through the surface
 * controller once that exists, and straight to the window or panel before.
 */
#include "App/AppDelegate.h"

#include "App/DockContainerPresenter.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Window/LauncherSurfaceController.h"
#include "Window/LauncherWindowController.h"
#include "Window/StatusBarController.h"

#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>

using ActivationRouting::Effect;

QPointF AppDelegate::mouseLocation() {
    return QCursor::pos();
}

double AppDelegate::now() {
    return DockContainerPresenter::now();
}

// Tests the pointer instead of calling windowController(), which would build the window just to
// answer that it is not visible. isPanelVisible() does the same for the panel.
bool AppDelegate::isWindowVisible() {
    return m_windowController && m_windowController->isWindowVisible();
}

bool AppDelegate::isPanelVisible() {
    return m_dockContainerPanel && m_dockContainerPanel->isVisible();
}

// The values are matched by position to the fields of Situation. All four are bool, so a swapped
// pair would still compile.
ActivationRouting::Situation AppDelegate::situation() {
    return {isWindowVisible(), QGuiApplication::applicationState() == Qt::ApplicationActive, isPanelVisible(),
            isMainWindowEnabled()};
}

ActivationPreset AppDelegate::gestureRoute() const {
    return gestureTargetsPanel() ? ActivationPreset::panel : ActivationPreset::mainWindow;
}

void AppDelegate::activate(InvocationSource source) {
    const ActivationPreset route = ActivationRoutes(appStore().preferences()).preferredPreset(source);
    apply(ActivationRouting::toggle(route, situation()),
          route == ActivationPreset::panel ? anchor(source) : QPointF());
}

QPointF AppDelegate::anchor(InvocationSource source) const {
    // Without a status item, or when it has no position to give, the pointer's position is used as
    // for the other sources.
    if (source == InvocationSource::statusBar && m_statusBar) {
        if (const auto statusAnchor = m_statusBar->screenAnchor())
            return *statusAnchor;
    }
    return mouseLocation();
}

void AppDelegate::apply(Effect effect, const QPointF& anchor) {
    switch (effect) {
    case Effect::nothing:
        return;
    case Effect::showMainWindow:
        showMainWindow();
        return;
    case Effect::bringMainWindowToFront:
        // bringToFront() goes to the window directly, not through the surface controller, so the
        // controller is prepared first.
        if (m_surfaceController)
            m_surfaceController->prepareForMainWindow();
        windowController().bringToFront();
        return;
    case Effect::hideMainWindow:
        requestHideWindow();
        return;
    case Effect::presentPanel:
        presentPanel(anchor);
        return;
    case Effect::hidePanel:
        dockContainerPanel().hide();
        return;
    }
}

void AppDelegate::togglePanel(const QPointF& anchor) {
    apply(ActivationRouting::toggle(ActivationPreset::panel, situation()), anchor);
}

void AppDelegate::toggleMainWindow() {
    apply(ActivationRouting::toggle(ActivationPreset::mainWindow, situation()), {});
}

void AppDelegate::presentPanel(const QPointF& anchor) {
    // The surface controller's presentPanel() takes no anchor, so the point waits here until the
    // panel callback set in buildSurfaceController() reads and clears it.
    m_pendingPanelAnchor = anchor;
    if (m_surfaceController) {
        m_surfaceController->presentPanel();
        return;
    }
    presentDockContainer({std::nullopt, anchor, now()});
}

void AppDelegate::showMainWindow() {
    if (!isMainWindowEnabled())
        return;
    if (m_surfaceController) {
        m_surfaceController->presentMainWindow(appStore().preferences().displayModeValue());
        return;
    }
    windowController().requestShowWindow();
}

bool AppDelegate::isMainWindowEnabled() const {
    const LauncherPreferences& preferences = appStore().preferences();
    return preferences.showsAppGrid() || preferences.showsAppLibrary();
}

// Compares raw values, so a stored value other than the panel's, even an unknown one, sends the
// gestures to the main window.
bool AppDelegate::gestureTargetsPanel() const {
    return appStore().preferences().activationGesture() ==
           ActivationPreset(ActivationPreset::panel).rawValue();
}

void AppDelegate::gestureOpen() {
    apply(ActivationRouting::open(gestureRoute(), situation()), mouseLocation());
}

void AppDelegate::gestureClose() {
    apply(ActivationRouting::close(gestureRoute(), situation()), mouseLocation());
}

void AppDelegate::gestureToggle() {
    apply(ActivationRouting::toggle(gestureRoute(), situation()), mouseLocation());
}

// The popup comes up at once: on a first start it has nothing to show until the first scan is in,
// and waits for its content rather than keep the user waiting for the scan.
void AppDelegate::activateOnLaunch() {
    // A popup that is already open at launch is left alone instead of being presented a second
    // time.
    if (!didOpenDockContainer())
        presentPanel(mouseLocation());
}
