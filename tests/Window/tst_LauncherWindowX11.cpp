/*
 * Drives one launcher window through shows, hides, mode changes, desktop switches and a touchpad
 * pinch, and compares what the X server reports with what the controller claims. The hosts and the
 * controller are built once in initTestCase and shared by the tests, so init and cleanup bring
 * each test back to desktop 0, settings not presented and a hidden panel. The X server and the
 * window manager answer asynchronously, hence the polling up to XvfbDisplay::timeoutMs. Order
 * matters: the last test stops the window manager, and nothing here starts it again.
 */
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/Screenshots.h"
#include "Support/UinputTouchpad.h"
#include "Support/XvfbDisplay.h"

#include "Features/Settings/Data/NoBackgroundImageLibrary.h"
#include "Host/Paths.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/ScreenHost.h"
#include "Host/X11RootWatcher.h"
#include "Host/X11WindowHost.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The launcher window on a real X server (with openbox, then without a window manager), driven
// through its controller and checked with xwininfo, xprop and wmctrl, as the application wires it.
class tst_LauncherWindowX11 : public QObject {
    Q_OBJECT

public:
    // The display is kept by reference, so it has to outlive this object.
    explicit tst_LauncherWindowX11(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    QTemporaryDir m_folder;
    std::unique_ptr<HubFixture> m_fixture;
    std::unique_ptr<X11WindowHost> m_windows;
    std::unique_ptr<ScreenHost> m_screens;
    std::unique_ptr<PresentationOptionsHost> m_presentation;
    std::unique_ptr<SystemChromeController> m_chrome;
    std::unique_ptr<X11RootWatcher> m_rootWatcher;
    NoBackgroundImageLibrary m_backgrounds;
    UnavailableSystemWallpaperProvider m_wallpaper;
    // Declared after the objects it was given references to, so it is destroyed before them.
    std::unique_ptr<LauncherWindowController> m_controller;

    // QWidget::windowHandle() is null until the widget has a native window, so this may be called
    // only once the panel has one.
    quint64 panelId() const { return m_controller->window()->windowHandle()->winId(); }
    LauncherPreferences& preferences() { return m_fixture->preferences; }

    // Waits twice: for the controller to end its transition, then for the server to report the
    // panel as viewable. If the transition does not end in time, the second wait is skipped and
    // the result is false.
    bool showWindow() {
        m_controller->requestShowWindow();
        return QTest::qWaitFor([this] { return !m_controller->isWindowTransitioning(); },
                               XvfbDisplay::timeoutMs) &&
               QTest::qWaitFor([this] { return m_xvfb.isViewable(panelId()); }, XvfbDisplay::timeoutMs);
    }
    // Only waits; the caller or an outside event has to cause the hide. The controller's flag and
    // the server's map state are both polled, as one can change before the other.
    bool waitUntilHidden() {
        return QTest::qWaitFor([this] { return !m_controller->isWindowVisible(); }, XvfbDisplay::timeoutMs) &&
               QTest::qWaitFor([this] { return !m_xvfb.isViewable(panelId()); }, XvfbDisplay::timeoutMs);
    }
    // What the server shows of the panel: its grab with the pixels outside the window shape cleared.
    QImage screenshot() const {
        LauncherPanel& panel = *m_controller->window();
        // A format with alpha is needed, since the pixels outside the shape are to become
        // transparent.
        QImage image = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // An empty mask means that the window has no shape. Without this check the subtraction
        // would leave the whole rectangle, and the whole image would be erased.
        if (!panel.mask().isEmpty()) {
            QPainter painter(&image);
            // In Clear mode the fill sets the pixels to zero. Painting a transparent colour in the
            // default mode would leave them as they were.
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setClipRegion(QRegion(panel.rect()).subtracted(panel.mask()));
            painter.fillRect(panel.rect(), Qt::transparent);
        }
        return image;
    }
    // QCOMPARE and QVERIFY return from this helper only: a failure is recorded, but the calling
    // test goes on.
    static void verifySurface(const QImage& image) {
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        QCOMPARE(centre.alpha(), 255);
        QVERIFY(centre != QColor(Qt::black));
    }

private Q_SLOTS:
    void initTestCase() {
        m_fixture = std::make_unique<HubFixture>(m_folder.filePath(QStringLiteral("Data.store")));
        m_windows = std::make_unique<X11WindowHost>();
        m_screens = std::make_unique<ScreenHost>();
        m_presentation = std::make_unique<PresentationOptionsHost>(*m_windows);
        m_chrome = std::make_unique<SystemChromeController>(*m_presentation);
        m_rootWatcher = std::make_unique<X11RootWatcher>(*m_windows);
        m_controller = std::make_unique<LauncherWindowController>(LauncherWindowController::Dependencies{
            m_fixture->appStore, nullptr, m_backgrounds, m_wallpaper, *m_chrome, *m_screens, *m_windows,
            *m_presentation, m_rootWatcher.get(), m_fixture->defaults});
        // The callbacks read the controller and the preferences when the chrome asks, so a later
        // change of mode is seen without setting them again.
        m_chrome->isMainWindowVisible = [this] { return m_controller->isWindowVisible(); };
        m_chrome->isFullscreen = [this] { return preferences().isFullscreenMode(); };
        m_chrome->hideMenuBar = [this] { return preferences().hideMenuBarInFullscreen(); };
        m_controller->start();
        QVERIFY(m_controller->window());
    }
    void init() {
        // Needed after switchingDesktopsHides, which ends on desktop 1.
        m_xvfb.run(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QStringLiteral("0")});
        // Undoes anotherClientTakingOverHidesEvenOverSettings, which leaves settings presented.
        m_fixture->appStore.state().setSettingsPresented(false);
    }
    // Runs after a failed test too, so a panel left on screen does not reach the next one.
    void cleanup() {
        m_controller->hideImmediatelyForPanel();
        QVERIFY(waitUntilHidden());
    }

    void windowModeIsCentredAndActive() {
        QVERIFY(showWindow());
        // The default size centred on the 1920 by 1080 screen: (1920 - 844) / 2 = 538 and (1080 -
        // 638) / 2 = 221.
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(panelId()), QRect(538, 221, 844, 638),
                                  XvfbDisplay::timeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.activeWindow(), std::optional(panelId()), XvfbDisplay::timeoutMs);
        QVERIFY(logText().contains(QLatin1String("window.show: complete mode=window")));
        QVERIFY(!m_xvfb.netWmState(panelId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        // The hint is read from the server because that is where the window manager finds it. The
        // ratio is that of the default size, 844 by 638.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_xvfb
                .run(QStringLiteral("xprop"),
                     {QStringLiteral("-id"), QString::number(panelId()), QStringLiteral("WM_NORMAL_HINTS")})
                .contains(QLatin1String("program specified maximum aspect ratio: 844/638")),
            XvfbDisplay::timeoutMs);
        // xwininfo prints this sentence for a plain rectangular window, so its absence shows that
        // a shape was set.
        QVERIFY(!m_xvfb
                     .run(QStringLiteral("xwininfo"),
                          {QStringLiteral("-id"), QString::number(panelId()), QStringLiteral("-shape")})
                     .contains(QLatin1String("No window shape defined")));

        const QImage image = screenshot();
        QVERIFY(image.save(Screenshots::path(QStringLiteral("launcher-window.png"))));
        verifySurface(image);
        // One pixel in from the corner is still outside the window shape, so screenshot() has
        // cleared it; the opposite corner is checked the same way.
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2).alpha(), 0);
    }

    void fullScreenCoversTheScreen() {
        QVERIFY(showWindow());
        preferences().setDisplayModeValue(LauncherDisplayMode::fullscreen);
        // The mode goes to two places: the preference, which the chrome's isFullscreen callback
        // reads, and the argument, which reshapes the window that is already open.
        m_controller->reshapeWindowForMode(LauncherDisplayMode::fullscreen);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_xvfb.netWmState(panelId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
            XvfbDisplay::timeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(panelId()), QRect(0, 0, 1920, 1080),
                                  XvfbDisplay::timeoutMs);
        const QImage image = screenshot();
        QVERIFY(image.save(Screenshots::path(QStringLiteral("launcher-fullscreen.png"))));
        verifySurface(image);
        // In full screen the very first pixel is opaque, while in window mode the corners are cut
        // away.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 255);

        // Hidden and shown again in full screen: the states come back with the map.
        m_controller->requestHideWindow();
        QVERIFY(waitUntilHidden());
        QVERIFY(showWindow());
        // A window manager drops _NET_WM_STATE when a window is withdrawn, so the state has to be
        // asked for again with the second show.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_xvfb.netWmState(panelId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
            XvfbDisplay::timeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(panelId()), QRect(0, 0, 1920, 1080),
                                  XvfbDisplay::timeoutMs);

        // Back to window mode, which also matters to the later tests: init does not reset the
        // display mode.
        preferences().setDisplayModeValue(LauncherDisplayMode::window);
        m_controller->reshapeWindowForMode(LauncherDisplayMode::window);
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_xvfb.netWmState(panelId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
            XvfbDisplay::timeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(panelId()), QRect(538, 221, 844, 638),
                                  XvfbDisplay::timeoutMs);
    }

    void switchingDesktopsHides() {
        QVERIFY(showWindow());
        // The log may already hold such lines from earlier, so the test counts from here. Exactly
        // one more is expected; a switch handled twice would fail.
        const qsizetype before =
            logLines(QStringLiteral("window.space: active space changed -> hide")).size();
        m_xvfb.run(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QStringLiteral("1")});
        QVERIFY(waitUntilHidden());
        QCOMPARE(logLines(QStringLiteral("window.space: active space changed -> hide")).size(), before + 1);

        // Shown again on the desktop the user is on now.
        QVERIFY(showWindow());
        // Desktops are numbered from 0, so 1 is the one just switched to and not the one where the
        // panel was first shown.
        QCOMPARE(m_windows->windowCardinal(panelId(), "_NET_WM_DESKTOP"), std::optional<quint32>(1));
    }

    void anotherClientTakingOverHidesEvenOverSettings() {
        QVERIFY(showWindow());
        m_fixture->appStore.state().setSettingsPresented(true);
        // Presenting settings brings the panel down to level 0. The wait makes sure that the other
        // client takes over in that state and not before it.
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->window()->level(), 0, XvfbDisplay::timeoutMs);
        // The -name argument sets the name by which findWindow looks for the client below.
        m_xvfb.startClient(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("other-app"),
                                                        QStringLiteral("another application")});
        // Declared outside the macro, which evaluates its expression repeatedly; the id found last
        // is needed afterwards.
        std::optional<quint64> other;
        QTRY_VERIFY_WITH_TIMEOUT((other = m_xvfb.findWindow(QStringLiteral("other-app"))).has_value(),
                                 XvfbDisplay::timeoutMs);
        // Activated explicitly, as a new window does not have to receive the focus when it is
        // mapped.
        m_xvfb.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(*other)});
        QVERIFY(waitUntilHidden());
    }

    // A touchpad plugged in after the recogniser started: four fingers rest, close to 60 % of their
    // spread and lift. The reports follow the real clock (the kernel stamps them), so they are made
    // by a timer until the window is shown.
    void aFourFingerPinchOnATouchpadShowsTheWindow() {
        if (!UinputTouchpad::isAvailable())
            QSKIP("/dev/uinput is not writable here: no virtual touchpad can be made");
        // This touchpad exists before the recogniser is started; the second one is made only once
        // the recogniser runs.
        UinputTouchpad present;
        QVERIFY(present.isCreated());
        m_controller->applyGestureSetting(true, ActivationGestureKind::pinch);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->gestureProvider()->isRunning(), XvfbDisplay::timeoutMs);
        UinputTouchpad pluggedIn;
        QVERIFY(pluggedIn.isCreated());
        // Input events reach only those who have the device open, so the fingers must not start
        // before the recogniser has opened it.
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("touch: opened ") + pluggedIn.devnode()),
                                 XvfbDisplay::timeoutMs);
        const qsizetype before = logLines(QStringLiteral("window.show: complete")).size();
        QElapsedTimer elapsed;
        elapsed.start();
        // Declared after the touchpad and the clock that its lambda uses by reference, so it is
        // destroyed before them.
        QTimer fingers;
        QObject::connect(&fingers, &QTimer::timeout, [&pluggedIn, &elapsed] {
            const double t = elapsed.elapsed() / 1000.0;
            if (t < 0.3)
                pluggedIn.report(4, 0.2);
            else if (t < 0.6)
                pluggedIn.report(4, 0.2 - (t - 0.3) / 0.3 * 0.08);
            else if (t < 0.7)
                pluggedIn.report(4, 0.12);
            else
                pluggedIn.report(0, 0);
        });
        // A report every 10 ms gives about 30 steps for the closing movement. The timer fires
        // while the wait below runs the event loop.
        fingers.start(10);
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("window.show: complete")).size(), before + 1,
                                  XvfbDisplay::timeoutMs);
        fingers.stop();
        m_controller->applyGestureSetting(false, ActivationGestureKind::pinch);
    }

    // Last: the window manager goes away for good.
    void withoutAWindowManagerADesktopChangeStillHides() {
        // Stopped before the show, so the panel is mapped with no window manager at all.
        m_xvfb.stopWindowManager();
        QVERIFY(showWindow());
        const qsizetype before =
            logLines(QStringLiteral("window.space: active space changed -> hide")).size();
        // With no window manager to carry out a wmctrl request, the root property is written
        // directly, as a 32-bit cardinal (32c). init has asked for desktop 0 before, so 1 is a
        // change.
        m_xvfb.run(QStringLiteral("xprop"),
                   {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_CURRENT_DESKTOP"),
                    QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_CURRENT_DESKTOP"),
                    QStringLiteral("1")});
        // No window manager is there to unmap the panel, so the hide has to come from the
        // controller.
        QVERIFY(waitUntilHidden());
        QCOMPARE(logLines(QStringLiteral("window.space: active space changed -> hide")).size(), before + 1);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_LauncherWindowX11, QApplication, true)
#include "tst_LauncherWindowX11.moc"
