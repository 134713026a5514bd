#pragma once

#include "Features/Settings/Public/LauncherDisplayMode.h"

#include <functional>

// Keeps at most one of the launcher's two surfaces, the main window and the Dock popup, presented:
// presenting one hides the other at once, without its fade. Main thread.
class LauncherSurfaceController {
public:
    struct Surface {
        std::function<void()> show = [] {};
        std::function<void()> hide = [] {};
        std::function<void()> hideImmediately = [] {};
    };
    // Which surface was presented last; never returns to `none` once one was.
    enum class Presented { mainWindow, panel, none };

    LauncherSurfaceController(Surface mainWindow, Surface pointerPanel,
                              std::function<void(LauncherDisplayMode)> reshapeMainWindow,
                              std::function<void(LauncherDisplayMode)> applyActivationPolicy);

    void presentMainWindow(LauncherDisplayMode mode);
    void presentPanel();
    void prepareForMainWindow();
    void prepareForPanel();

    Presented presented() const { return m_presented; }
    const Surface& mainWindow() const { return m_mainWindow; }
    const Surface& pointerPanel() const { return m_pointerPanel; }

private:
    Surface m_mainWindow;
    Surface m_pointerPanel;
    std::function<void(LauncherDisplayMode)> m_reshapeMainWindow;
    std::function<void(LauncherDisplayMode)> m_applyActivationPolicy;
    Presented m_presented = Presented::none;
};
