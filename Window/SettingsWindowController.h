#pragma once

#include <QPointer>

#include <functional>

#include <QWidget>

// The settings window: built on the first show and reused; for now an empty window titled
// "Settings" until its sections exist. Closing it (also with the title bar's button) hides it and
// runs `onWindowClosed`. Main thread.
class SettingsWindowController {
public:
    explicit SettingsWindowController(std::function<void()> onWindowClosed);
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
    std::function<void()> m_onWindowClosed;
    QPointer<QWidget> m_window;
};
