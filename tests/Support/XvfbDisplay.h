#pragma once

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// An X server of a test's own: Xvfb on a display number it picks itself (-displayfd), optionally
// with openbox as the window manager, plus the command-line tools a user would inspect windows with
// (xwininfo, xprop, wmctrl, xdotool). Start it before the QApplication, export DISPLAY and the xcb
// platform for the application through `exportToApplication()`, or use KORVEL_XVFB_TEST_MAIN.
class XvfbDisplay {
public:
    struct Options {
        QSize screenSize{1920, 1080};
        bool windowManager = true;
        // picom over the window manager, so translucent windows are blended as on most desktops.
        bool compositor = false;
    };

    // Whether this run asks for the compositing manager (KORVEL_TEST_COMPOSITOR=picom), so one test
    // can run on a bare window manager and on a composited desktop.
    static bool compositorRequested();

    // How long a test waits for the server or the window manager to act: long, since the machines
    // running the tests are shared and loaded; waiting ends as soon as the awaited state is there.
    static constexpr int timeoutMs = 20000;

    explicit XvfbDisplay(Options options);
    ~XvfbDisplay();

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The server (and the window manager when asked for) are up; `error()` says why not otherwise.
    bool isRunning() const { return m_display.has_value(); }
    const QString& error() const { return m_error; }
    // ":<number>".
    QString display() const;

    // DISPLAY and QT_QPA_PLATFORM=xcb for the application about to be created in this process.
    void exportToApplication() const;

    bool startWindowManager();
    void stopWindowManager();
    bool hasWindowManager() const;
    // A compositing manager owns the display's _NET_WM_CM_S0 selection.
    bool isComposited() const;

    // Runs a tool against this display and returns its standard output, trimmed; empty when it fails.
    QString run(const QString& program, const QStringList& arguments) const;
    // Starts another X client (for example a second application's window); it ends with the display.
    QProcess& startClient(const QString& program, const QStringList& arguments);

    // What the tools report about a window (by X id) or the root.
    QRect windowGeometry(quint64 window) const;
    bool isViewable(quint64 window) const;
    QStringList netWmState(quint64 window) const;
    std::optional<quint64> activeWindow() const;
    // The first window whose WM_NAME or WM_CLASS matches `name`, as xdotool finds it.
    std::optional<quint64> findWindow(const QString& name) const;

private:
    QProcessEnvironment environment() const;
    bool startServer(QSize size);
    bool startCompositor();

    std::optional<int> m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_compositor;
    std::vector<std::unique_ptr<QProcess>> m_clients;
};

// A QtTest main whose application object (QGuiApplication or QApplication) runs on a fresh Xvfb
// display, with openbox when `withWm`, composited when the run asks for it. The test object is built with the
// display.
#define KORVEL_XVFB_TEST_MAIN(TestObject, Application, withWm)                                               \
    int main(int argc, char** argv) {                                                                        \
        XvfbDisplay xvfb({QSize(1920, 1080), withWm, XvfbDisplay::compositorRequested()});                   \
        if (!xvfb.isRunning()) {                                                                             \
            qCritical("Xvfb: %s", qPrintable(xvfb.error()));                                                 \
            return 1;                                                                                        \
        }                                                                                                    \
        xvfb.exportToApplication();                                                                          \
        Application app(argc, argv);                                                                         \
        TestObject test(xvfb);                                                                               \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
