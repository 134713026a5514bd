/*
 * Switches between two surfaces through callbacks, which must not be empty: calling an empty
 * std::function throws.
 */
#include "Window/LauncherSurfaceController.h"

LauncherSurfaceController::LauncherSurfaceController(
    Surface mainWindow, Surface pointerPanel, std::function<void(LauncherDisplayMode)> reshapeMainWindow,
    std::function<void(LauncherDisplayMode)> applyActivationPolicy)
    : m_mainWindow(std::move(mainWindow))
    , m_pointerPanel(std::move(pointerPanel))
    , m_reshapeMainWindow(std::move(reshapeMainWindow))
    , m_applyActivationPolicy(std::move(applyActivationPolicy)) {}

void LauncherSurfaceController::presentMainWindow(LauncherDisplayMode mode) {
    m_applyActivationPolicy(mode);
    // The other surface goes before this one shows, so they don't overlap; reshaping follows the
    // show.
    prepareForMainWindow();
    m_mainWindow.show();
    m_reshapeMainWindow(mode);
}

void LauncherSurfaceController::presentPanel() {
    m_applyActivationPolicy(LauncherDisplayMode::pop);
    prepareForPanel();
    m_pointerPanel.show();
}

void LauncherSurfaceController::prepareForMainWindow() {
    // The panel is hidden only if it was presented last.
    if (m_presented == Presented::panel)
        m_pointerPanel.hideImmediately();
    m_presented = Presented::mainWindow;
}

void LauncherSurfaceController::prepareForPanel() {
    // Runs unconditionally, even before anything was presented, so the callback must cope with a
    // hidden window.
    m_mainWindow.hideImmediately();
    m_presented = Presented::panel;
}
