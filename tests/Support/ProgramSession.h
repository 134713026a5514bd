#pragma once

#include "Support/XvfbDisplay.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The built program as one user runs it, for end-to-end tests: a home of its own (HOME and the XDG
// folders in a temporary folder), a folder of app bundles written with BundleWriter whose icons are
// plain colours and whose executables append their name to a marker file, the preferences stored
// before the start, and the program started on an XvfbDisplay. Its log is read from the file it
// writes.
//
//   ProgramSession session(xvfb);
//   const QStringList apps = session.writeApps(80);
//   session.store({{"showsAppGrid", true}, {"displayMode", "fullscreen"}});
//   QVERIFY(session.launch());
//   QVERIFY(session.showMainWindow());
//   session.click(QPoint(200, 300));
//   QVERIFY(session.waitForOpened(ProgramSession::appName(1)));
class ProgramSession {
public:
    // Waits are long (the machines are shared) and end as soon as the awaited state is there.
    static constexpr int timeoutMs = XvfbDisplay::timeoutMs;
    // The identifiers of the launcher window, the Dock popup and the settings window.
    static const QString launcherWindow;
    static const QString dockPopup;
    static const QString settingsWindow;

    explicit ProgramSession(XvfbDisplay& display);
    ~ProgramSession();

    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // A path inside the session's root ("home", "config", "state", "Apps", ...).
    QString path(const QString& relative) const;
    QString appsFolder() const { return path(QStringLiteral("Apps")); }

    // "App 01", "App 02", ...: sorted by name, they come in number order.
    static QString appName(int number);
    // A colour of its own for app `number` (from 1), far from the backdrop's greys and from its
    // neighbours'.
    static QColor iconColor(int number);
    // Writes apps 1...count into the apps folder; returns their bundle paths in number order.
    QStringList writeApps(int count);
    // One app named `name` whose icon is `color` and whose executable appends `name` to the marker.
    QString writeApp(const QString& name, QColor color);
    // The lines opened apps appended to the marker file, oldest first.
    QStringList opened() const;
    bool waitForOpened(const QString& name) const;

    // Stores the preferences the program reads at start: the apps folder as its only search path
    // (the default folders off), then `settings` over them.
    void store(const QJsonObject& settings) const;
    QJsonObject stored() const;
    // The shortcut (Super+Alt+Space) as stored preferences, for store().
    static QJsonObject shortcutSettings();

    // Starts the program (its output discarded); a second call starts a second instance.
    QProcess& start(const QStringList& arguments = {}, const QProcessEnvironment& extra = {});
    // The first instance started and logged the end of its launch.
    bool launch(const QStringList& arguments = {});
    QProcess& process() const { return *m_processes.front(); }
    QProcessEnvironment environment() const;

    // The program's log, line by line; how often `text` occurs; the first line holding it (-1: none).
    QStringList log() const;
    int count(const QString& text) const;
    qsizetype lineOf(const QString& text) const;
    // Waits until `text` was logged `times` times.
    bool logged(const QString& text, int times = 1) const;

    // The first instance's window with this identifier (as its role or its title), if it has one.
    std::optional<quint64> window(const QString& identifier) const;
    bool isShown(const QString& identifier) const;
    bool isFocused(const QString& identifier) const;

    // Brings up the launcher window with the shortcut (stored with shortcutSettings()) once the
    // launch popup, which comes up when the first scan is in, has the keyboard and was dismissed;
    // waits until it is shown and its content revealed.
    bool showMainWindow();
    void pressShortcut() const;

    // Runs `change` with the first instance stopped (SIGSTOP), so what the change makes the program
    // notice (a file watcher's event) is still unread when it goes on, behind the X events queued
    // meanwhile (a click made in `change`).
    void whileStopped(const std::function<void()>& change) const;

    void xdotool(const QStringList& arguments) const;
    void click(QPoint point) const;
    // The whole screen as the X server holds it.
    QImage grabScreen() const;
    // The screen once two grabs a tenth of a second apart are alike (nothing moves any more); a null
    // image if it never settles.
    QImage settledScreen() const;

private:
    XvfbDisplay& m_display;
    QTemporaryDir m_root;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
