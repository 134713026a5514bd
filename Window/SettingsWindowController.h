#pragma once

#include <QPointer>

#include <functional>

#include <QWidget>

class SystemChromeController;

// The settings window: built on the first show and reused; for now an empty window titled
// "Settings" until its sections exist. While it is shown the system chrome counts it as a secondary
// surface. Closing it (also with the title bar's button) hides it and
// runs `onWindowClosed`. Main thread.
class SettingsWindowController {
public:
    SettingsWindowController(SystemChromeController& systemChrome, std::function<void()> onWindowClosed);
    ~SettingsWindowController();

    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    // Creates the window on first use, then raises and activates it.
    void show();
    void hide();
    // hide(), then onWindowClosed.
    void close();
    bool isVisible() const;
    QWidget* window() const { return m_window; }

private:
    SystemChromeController& m_systemChrome;
    std::function<void()> m_onWindowClosed;
    QPointer<QWidget> m_window;
};
