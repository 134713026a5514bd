/*
 * Asks for window changes through X11WindowHost from inside the application, then reads back what
 * the window manager made of them, from tools such as xprop and wmctrl or from the window and root
 * properties. A request only takes effect once the window manager has handled it, so nearly every
 * check polls up to XvfbDisplay::timeoutMs. The test functions share one X11WindowHost, created in
 * initTestCase, and the second client, once started, is found again by name. Some tests end on
 * another desktop, so init asks for desktop 0 before each one.
 */
#include "Support/XvfbDisplay.h"

#include "Host/X11RootWatcher.h"
#include "Host/X11WindowHost.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// The window-manager requests and root events on a real X server with openbox, checked with the
// tools a user would use.
class tst_X11WindowHost : public QObject {
    Q_OBJECT

public:
    explicit tst_X11WindowHost(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    std::unique_ptr<X11WindowHost> m_windows;

    // A frameless tool window like the launcher's, typed as a normal window.
    std::unique_ptr<QWindow> shownWindow() {
        // create() makes the native window without mapping it, so the type is already set when
        // show() maps the window and the window manager first looks at it.
        auto window = std::make_unique<QWindow>();
        window->setFlags(Qt::Tool | Qt::FramelessWindowHint);
        // Centred on the 1920 by 1080 screen: (1920 − 844) / 2 = 538 and (1080 − 638) / 2 = 221.
        window->setGeometry(538, 221, 844, 638);
        window->create();
        m_windows->setNormalWindowType(window.get());
        window->show();
        return window;
    }
    // Desktops count from 0. This only sends the request; a test that depends on the new desktop
    // has to poll _NET_CURRENT_DESKTOP afterwards.
    void switchDesktop(int desktop) {
        m_xvfb.run(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(desktop)});
    }
    // Starts xmessage only when no window of that name exists, so the tests that need another
    // client can run in any order or alone. Returns 0 if the window does not appear in time.
    quint64 secondClientWindow() {
        if (!m_xvfb.findWindow(QStringLiteral("second-client")))
            m_xvfb.startClient(
                QStringLiteral("xmessage"),
                {QStringLiteral("-name"), QStringLiteral("second-client"), QStringLiteral("second")});
        std::optional<quint64> window;
        // On failure the QTRY macros execute a plain return, which does not compile in a function
        // with a result. Inside the lambda it leaves only the lambda: the test is marked as
        // failed, but the caller still goes on, with window 0.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                (window = m_xvfb.findWindow(QStringLiteral("second-client"))).has_value(),
                XvfbDisplay::timeoutMs);
        }();
        return window.value_or(0);
    }
    QString normalHints(quint64 window) const {
        return m_xvfb.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                    QStringLiteral("WM_NORMAL_HINTS")});
    }

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_windows = std::make_unique<X11WindowHost>();
        QVERIFY(m_windows->isAvailable());
        // Openbox does no compositing itself, so the host must report that there is none.
        QVERIFY(!m_windows->isCompositing());
    }
    void init() { switchDesktop(0); }

    void fullScreenAndAboveStates() {
        auto window = shownWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        m_windows->setNetWmState(window.get(), X11WindowHost::NetWmState::fullscreen, true);
        // Both states are requested back to back, so the second request must not undo the first.
        m_windows->setNetWmState(window.get(), X11WindowHost::NetWmState::above, true);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_xvfb.netWmState(window->winId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
            XvfbDisplay::timeoutMs);
        // The state atom alone would not show that the window was resized; full screen has to
        // cover the whole screen.
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(window->winId()), QRect(0, 0, 1920, 1080),
                                  XvfbDisplay::timeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_xvfb.netWmState(window->winId()).contains(QStringLiteral("_NET_WM_STATE_ABOVE")),
            XvfbDisplay::timeoutMs);
        m_windows->setNetWmState(window.get(), X11WindowHost::NetWmState::fullscreen, false);
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_xvfb.netWmState(window->winId()).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
            XvfbDisplay::timeoutMs);
        // Leaving full screen has to bring back the geometry from before it. The window is
        // frameless, so no decoration shifts the position and the comparison can be exact.
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.windowGeometry(window->winId()), QRect(538, 221, 844, 638),
                                  XvfbDisplay::timeoutMs);
    }

    void sizeHintsReachTheWindowManager() {
        auto window = shownWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        m_windows->setSizeHints(window.get(), QSize(800, 600), QSize(844, 638));
        QTRY_VERIFY_WITH_TIMEOUT(
            normalHints(window->winId())
                .contains(QLatin1String("program specified maximum aspect ratio: 844/638")),
            XvfbDisplay::timeoutMs);
        // Minimum size and aspect ratio are parts of the one WM_NORMAL_HINTS property, so after
        // the poll above has seen the ratio, the minimum is read without another wait.
        QVERIFY(normalHints(window->winId())
                    .contains(QLatin1String("program specified minimum size: 800 by 600")));
        // Without a ratio the hint must disappear, not keep its last value. The search for
        // "aspect" covers both the minimum and the maximum ratio in xprop's output.
        m_windows->setSizeHints(window.get(), QSize(800, 600), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!normalHints(window->winId()).contains(QLatin1String("aspect")),
                                 XvfbDisplay::timeoutMs);
    }

    void activationAndDesktopMoves() {
        const quint64 other = secondClientWindow();
        // With the other client active first, the activation below is a real change of focus and
        // cannot pass by accident.
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.activeWindow(), std::optional(other), XvfbDisplay::timeoutMs);
        auto window = shownWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        m_windows->activate(window.get());
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.activeWindow(), std::optional(quint64(window->winId())),
                                  XvfbDisplay::timeoutMs);

        window->hide();
        switchDesktop(2);
        // The move below depends on which desktop is current. Without this wait that could still
        // be desktop 0, and the window would go to the wrong one.
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->rootCardinal("_NET_CURRENT_DESKTOP"), std::optional<quint32>(2),
                                  XvfbDisplay::timeoutMs);
        // The window was last shown on desktop 0. It is moved while hidden, so that it comes up on
        // desktop 2 right away.
        m_windows->moveToCurrentDesktop(window.get());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->windowCardinal(window->winId(), "_NET_WM_DESKTOP"),
                                  std::optional<quint32>(2), XvfbDisplay::timeoutMs);
    }

    void windowOnAllDesktopsStaysShownAcrossDesktops() {
        auto window = std::make_unique<QWindow>();
        window->setFlags(Qt::Tool | Qt::FramelessWindowHint);
        window->setGeometry(100, 100, 242, 276);
        window->create();
        m_windows->showOnAllDesktops(window.get());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        // 0xFFFFFFFF is the value of _NET_WM_DESKTOP that stands for all desktops.
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->windowCardinal(window->winId(), "_NET_WM_DESKTOP"),
                                  std::optional<quint32>(0xFFFFFFFF), XvfbDisplay::timeoutMs);
        switchDesktop(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->rootCardinal("_NET_CURRENT_DESKTOP"), std::optional<quint32>(1),
                                  XvfbDisplay::timeoutMs);
        // Read once, without polling: the window has to be viewable now, not merely come back
        // later.
        QVERIFY(m_xvfb.isViewable(window->winId()));
    }

    void rootWatcherReportsDesktopsAndOtherClients() {
        auto window = shownWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.isViewable(window->winId()), XvfbDisplay::timeoutMs);
        m_windows->activate(window.get());
        QTRY_COMPARE_WITH_TIMEOUT(m_xvfb.activeWindow(), std::optional(quint64(window->winId())),
                                  XvfbDisplay::timeoutMs);

        // The watcher reads the active window when a change arrives: ours is not another client's.
        X11RootWatcher watcher(*m_windows);
        QSignalSpy desktops(&watcher, &X11RootWatcher::currentDesktopChanged);
        QSignalSpy foreign(&watcher, &X11RootWatcher::foreignWindowActivated);
        // Our window is already active, so this must not count as a foreign activation.
        // processEvents() hands over what has arrived by then.
        m_windows->activate(window.get());
        QCoreApplication::processEvents();
        QCOMPARE(foreign.size(), 0);

        const quint64 other = secondClientWindow();
        m_xvfb.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(other)});
        // At least one, not exactly one: if the second client is only started here, it can become
        // active when it is mapped and again through xdotool.
        QTRY_VERIFY_WITH_TIMEOUT(foreign.size() >= 1, XvfbDisplay::timeoutMs);

        switchDesktop(1);
        QTRY_VERIFY_WITH_TIMEOUT(desktops.size() >= 1, XvfbDisplay::timeoutMs);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_X11WindowHost, QGuiApplication, true)
#include "tst_X11WindowHost.moc"
