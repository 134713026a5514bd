#include "Support/XvfbDisplay.h"

#include "Host/PresentationOptionsHost.h"
#include "Host/X11RootWatcher.h"
#include "Host/X11WindowHost.h"
#include "Window/LauncherPanel.h"

#include <QApplication>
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

    std::unique_ptr<LauncherPanel> shownPanel(bool resizable = true) {
        auto panel = std::make_unique<LauncherPanel>(*m_windows);
        panel->setLevel(3);
        panel->setResizable(resizable);
        panel->setCornerRadius(30);
        panel->setFrame(QRect(538, 221, 844, 638));
        panel->show();
        return panel;
    }
    // The native window's id: a QWidget's own winId() can lag behind a re-created native window.
    quint64 id(const LauncherPanel& panel) const { return panel.windowHandle()->winId(); }
    void switchDesktop(int desktop) {
        m_xvfb.run(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QString::number(desktop)});
    }
    quint64 secondClientWindow() {
        if (!m_xvfb.findWindow(QStringLiteral("second-client")))
            m_xvfb.startClient(
                QStringLiteral("xmessage"),
                {QStringLiteral("-name"), QStringLiteral("second-client"), QStringLiteral("second")});
        std::optional<quint64> window;
        [&] { QTRY_VERIFY((window = m_xvfb.findWindow(QStringLiteral("second-client"))).has_value()); }();
        return window.value_or(0);
    }

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_windows = std::make_unique<X11WindowHost>();
        QVERIFY(m_windows->isAvailable());
        QVERIFY(!m_windows->isCompositing());
    }
    void init() { switchDesktop(0); }

    void presentationOptionsCoverThePanelAndGiveItBack() {
        auto panel = shownPanel(false);
        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        PresentationOptionsHost host(*m_windows);
        host.setTargetWindow(panel->windowHandle());
        host.setPresentationOptions(PresentationOption::hideDock);
        QTRY_VERIFY(m_xvfb.netWmState(id(*panel)).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        QTRY_COMPARE(m_xvfb.windowGeometry(id(*panel)), QRect(0, 0, 1920, 1080));
        QVERIFY(m_xvfb.netWmState(id(*panel)).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
        host.setPresentationOptions({});
        QTRY_VERIFY(!m_xvfb.netWmState(id(*panel)).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        // The panel stays above other windows at its floating level.
        QVERIFY(m_xvfb.netWmState(id(*panel)).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));

        // Set while withdrawn (the window manager has dropped the states), the state is there when
        // the panel maps.
        panel->hide();
        QTRY_VERIFY(m_xvfb.netWmState(id(*panel)).isEmpty());
        host.setPresentationOptions(PresentationOption::hideDock);
        panel->show();

        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        QTRY_VERIFY(m_xvfb.netWmState(id(*panel)).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
    }

    void sizeHintsAndShapeReachTheServer() {
        auto panel = shownPanel();
        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        QTRY_VERIFY(m_xvfb
                        .run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id(*panel)),
                                                       QStringLiteral("WM_NORMAL_HINTS")})
                        .contains(QLatin1String("program specified maximum aspect ratio: 844/638")));
        QVERIFY(m_xvfb
                    .run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id(*panel)),
                                                   QStringLiteral("WM_NORMAL_HINTS")})
                    .contains(QLatin1String("program specified minimum size: 800 by 600")));
        const QString shape =
            m_xvfb.run(QStringLiteral("xwininfo"),
                       {QStringLiteral("-id"), QString::number(id(*panel)), QStringLiteral("-shape")});
        QVERIFY2(!shape.contains(QLatin1String("No window shape defined")), qPrintable(shape));
    }

    void activationAndDesktopMoves() {
        const quint64 other = secondClientWindow();
        QTRY_COMPARE(m_xvfb.activeWindow(), std::optional(other));
        auto panel = shownPanel();
        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        m_windows->activate(panel->windowHandle());
        QTRY_COMPARE(m_xvfb.activeWindow(), std::optional(id(*panel)));

        panel->hide();
        switchDesktop(2);
        QTRY_COMPARE(m_windows->rootCardinal("_NET_CURRENT_DESKTOP"), std::optional<quint32>(2));
        m_windows->moveToCurrentDesktop(panel->windowHandle());
        panel->show();
        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        QCOMPARE(m_windows->windowCardinal(id(*panel), "_NET_WM_DESKTOP"), std::optional<quint32>(2));
    }

    void rootWatcherReportsDesktopsAndOtherClients() {
        X11RootWatcher watcher(*m_windows);
        QSignalSpy desktops(&watcher, &X11RootWatcher::currentDesktopChanged);
        QSignalSpy foreign(&watcher, &X11RootWatcher::foreignWindowActivated);
        auto panel = shownPanel();
        QTRY_VERIFY(m_xvfb.isViewable(id(*panel)));
        m_windows->activate(panel->windowHandle());
        QTRY_COMPARE(m_xvfb.activeWindow(), std::optional(id(*panel)));
        QCoreApplication::processEvents();
        QCOMPARE(foreign.size(), 0);

        const quint64 other = secondClientWindow();
        m_xvfb.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(other)});
        QTRY_VERIFY(foreign.size() >= 1);

        switchDesktop(1);
        QTRY_VERIFY(desktops.size() >= 1);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_X11WindowHost, true)
#include "tst_X11WindowHost.moc"
