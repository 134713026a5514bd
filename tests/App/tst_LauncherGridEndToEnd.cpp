// The launcher grid as a user meets it: the real program on its own X server with openbox, 80 app
// bundles of one icon colour each, the grid on and the library off. What is on screen is checked on
// screenshots, a click on an icon opens that app after the window is gone, and a click on no icon
// opens nothing.
#include "Support/BundleWriter.h"
#include "Support/GridGeometry.h"
#include "Support/ProgramSession.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

constexpr int appCount = 80;
constexpr int columns = 7;
constexpr int rows = 5;
constexpr int perPage = columns * rows;

int difference(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

class tst_LauncherGridEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_LauncherGridEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    std::unique_ptr<ProgramSession> m_session;
    QStringList m_apps;

    // Starts the program on 80 apps with the grid in `displayMode` and brings the window up.
    bool showGrid(const QString& displayMode) {
        m_apps = m_session->writeApps(appCount);
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), false);
        settings.insert(QStringLiteral("showAppNameBelowIcon"), true);
        settings.insert(QStringLiteral("displayMode"), displayMode);
        // The settings window writes both keys; the program shows full screen by the second.
        settings.insert(QStringLiteral("isFullscreenMode"), displayMode == QLatin1String("fullscreen"));
        m_session->store(settings);
        return m_session->launch() && m_session->showMainWindow();
    }
    QRect launcherFrame() const {
        return m_display.windowGeometry(*m_session->window(ProgramSession::launcherWindow));
    }

    // The window's pixels once the first page's icons show their own colours (the content fades in).
    QImage settledWindow(const GridGeometry& grid, int icons) const {
        QImage shot;
        const auto iconsShown = [&] {
            const QRect frame = launcherFrame();
            shot = m_session->grabScreen().copy(frame);
            if (shot.size() != frame.size())
                return false;
            for (int slot = 0; slot < icons; ++slot) {
                if (difference(shot.pixelColor(grid.iconCentre(slot)), ProgramSession::iconColor(slot + 1)) >
                    24)
                    return false;
            }
            return true;
        };
        return QTest::qWaitFor(iconsShown, ProgramSession::timeoutMs) ? shot : QImage();
    }

private Q_SLOTS:
    void init() { m_session = std::make_unique<ProgramSession>(m_display); }
    void cleanup() { m_session.reset(); }

    void fullScreenShowsThirtyFiveIconsWithNamesAndThreeDots() {
        QVERIFY(showGrid(QStringLiteral("fullscreen")));
        QCOMPARE(launcherFrame(), QRect(0, 0, 1920, 1080));
        const GridGeometry grid(QSizeF(1920, 1080), true);
        const QImage shot = settledWindow(grid, perPage);
        QVERIFY2(!shot.isNull(), "the first page's 35 icons did not show their colours");
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("grid-fullscreen-7x5.png"))));

        // Under every icon its name: light text on the backdrop, which the band's corner shows.
        for (int slot = 0; slot < perPage; ++slot) {
            const QRect band = grid.labelBand(slot);
            const QColor backdrop = shot.pixelColor(band.topLeft());
            int text = 0;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x)
                    text += difference(shot.pixelColor(x, y), backdrop) > 120;
            }
            QVERIFY2(text > 20, qPrintable(QStringLiteral("no name under slot %1").arg(slot)));
        }

        // Three dots; the first, the current page, stands out from the other two, which look alike.
        const QColor backdrop = shot.pixelColor(QPoint(960, int(grid.dotRowY()) - 40));
        QList<QColor> dots;
        for (int page = 0; page < 3; ++page)
            dots.append(shot.pixelColor(grid.dotCentre(page, 3)));
        for (const QColor& dot : dots)
            QVERIFY2(difference(dot, backdrop) > 40, qPrintable(dot.name()));
        QVERIFY2(difference(dots[1], dots[2]) < 16, qPrintable(dots[1].name() + dots[2].name()));
        QVERIFY2(difference(dots[0], dots[1]) > 60, qPrintable(dots[0].name() + dots[1].name()));
        // No fourth dot.
        QVERIFY(difference(shot.pixelColor(grid.dotCentre(3, 3)), backdrop) < 24);
    }

    void aClickOnAnIconHidesTheWindowThenOpensThatApp() {
        QVERIFY(showGrid(QStringLiteral("fullscreen")));
        const GridGeometry grid(QSizeF(1920, 1080), true);
        QVERIFY(!settledWindow(grid, perPage).isNull());
        const int slot = 9;
        m_session->click(grid.iconCentre(slot));
        QVERIFY(m_session->waitForOpened(ProgramSession::appName(slot + 1)));
        // The app may run before the program has logged that it started it.
        QVERIFY(m_session->logged(QStringLiteral("app.open: started ") + m_apps[slot]));
        QVERIFY(!m_session->isShown(ProgramSession::launcherWindow));
        const qsizetype hidden = m_session->lineOf(QStringLiteral("window.hide: complete"));
        const qsizetype started = m_session->lineOf(QStringLiteral("app.open: started ") + m_apps[slot]);
        QVERIFY(hidden >= 0);
        QVERIFY(started > hidden);
        QCOMPARE(m_session->opened(), QStringList{ProgramSession::appName(slot + 1)});
    }

    void aClickOnAnEmptyCellDoesNothing() {
        QVERIFY(showGrid(QStringLiteral("fullscreen")));
        const GridGeometry grid(QSizeF(1920, 1080), true);
        QVERIFY(!settledWindow(grid, perPage).isNull());
        // The third page holds the last 10 apps and then empty cells.
        m_session->click(grid.dotCentre(2, 3));
        const int first = 2 * perPage + 1;
        QTRY_VERIFY_WITH_TIMEOUT(difference(m_session->grabScreen().pixelColor(grid.iconCentre(0)),
                                            ProgramSession::iconColor(first)) <= 24,
                                 ProgramSession::timeoutMs);
        m_session->click(grid.iconCentre(20));
        // Clicks are taken in order: had the empty cell hidden the window or opened anything, the
        // icon's click would not be the only one to.
        m_session->click(grid.iconCentre(0));
        QVERIFY(m_session->waitForOpened(ProgramSession::appName(first)));
        QCOMPARE(m_session->opened(), QStringList{ProgramSession::appName(first)});
        QCOMPARE(m_session->count(QStringLiteral("window.hide: request")), 1);
    }

    void aClickOnTheBackgroundHidesInFullScreenOnly_data() {
        QTest::addColumn<QString>("displayMode");
        QTest::addColumn<bool>("hides");
        QTest::newRow("full screen") << QStringLiteral("fullscreen") << true;
        QTest::newRow("window") << QStringLiteral("window") << false;
    }
    void aClickOnTheBackgroundHidesInFullScreenOnly() {
        QFETCH(QString, displayMode);
        QFETCH(bool, hides);
        QVERIFY(showGrid(displayMode));
        const QRect frame = launcherFrame();
        const GridGeometry grid(frame.size(), displayMode == QLatin1String("fullscreen"));
        QVERIFY(!settledWindow(grid, perPage).isNull());
        // Between the first two icons of the first row.
        const QPoint between((grid.iconCentre(0).x() + grid.iconCentre(1).x()) / 2, grid.iconCentre(0).y());
        m_session->click(frame.topLeft() + between);
        if (hides) {
            QVERIFY(m_session->logged(QStringLiteral("window.hide: complete")));
            QTRY_VERIFY_WITH_TIMEOUT(!m_session->isShown(ProgramSession::launcherWindow),
                                     ProgramSession::timeoutMs);
            QCOMPARE(m_session->opened(), QStringList());
        } else {
            // The window stays: a click on an icon after it opens the app, hiding the window once.
            m_session->click(frame.topLeft() + grid.iconCentre(0));
            QVERIFY(m_session->waitForOpened(ProgramSession::appName(1)));
            QVERIFY(m_session->logged(QStringLiteral("app.open: started")));
            QCOMPARE(m_session->count(QStringLiteral("window.hide: request")), 1);
        }
        QCOMPARE(m_session->count(QStringLiteral("app.open: started")), hides ? 0 : 1);
    }

    // An app whose bundle turns bad between the scan and the click: the window goes, the open is
    // refused and logged, and nothing runs. The change is made with the program stopped and the
    // click queued behind it, so the icon is still there when the click arrives.
    void aBundleThatTurnedBadIsRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("deleted") << "deleted"
                                 << "not an application bundle";
        QTest::newRow("parent folder") << "../x"
                                       << "the executable name is empty or a path";
        QTest::newRow("absolute") << "/bin/sh"
                                  << "the executable name is empty or a path";
        QTest::newRow("link out of the bundle") << "link"
                                                << "the executable lies outside the bundle";
    }
    void aBundleThatTurnedBadIsRefused() {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        m_session->writeApps(3);
        const QString bundle = m_session->writeApp(QStringLiteral("Target"), ProgramSession::iconColor(4));
        // What the bad bundle would run, were it followed: a script that leaves a mark.
        const QByteArray leavesAMark =
            "#!/bin/sh\necho ran >> '" + m_session->path(QStringLiteral("opened.txt")).toUtf8() + "'\n";
        const QString outside = m_session->path(QStringLiteral("outside.sh"));
        QFile script(outside);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(leavesAMark);
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), false);
        settings.insert(QStringLiteral("displayMode"), QStringLiteral("window"));
        m_session->store(settings);
        QVERIFY(m_session->launch());
        QVERIFY(m_session->showMainWindow());
        const QRect frame = launcherFrame();
        const GridGeometry grid(frame.size(), false);
        QVERIFY(!settledWindow(grid, 4).isNull());

        m_session->whileStopped([&] {
            if (change == QLatin1String("deleted")) {
                QDir(bundle).removeRecursively();
            } else if (change == QLatin1String("link")) {
                const QString executable = bundle + QStringLiteral("/Contents/MacOS/Target");
                QFile::remove(executable);
                QFile::link(outside, executable);
            } else {
                BundleWriter(m_session->appsFolder(), QStringLiteral("Target"))
                    .info(QStringLiteral("CFBundleExecutable"), change)
                    .icon(QStringLiteral("AppIcon"), ProgramSession::iconColor(4))
                    .script(leavesAMark)
                    .write();
            }
            m_session->click(frame.topLeft() + grid.iconCentre(3));
        });
        QVERIFY(
            m_session->logged(QStringLiteral("app.open: refused ") + bundle + QStringLiteral(": ") + reason));
        QVERIFY(m_session->lineOf(QStringLiteral("window.hide: complete")) >= 0);
        QVERIFY(!m_session->isShown(ProgramSession::launcherWindow));
        QCOMPARE(m_session->count(QStringLiteral("app.open: started")), 0);
        QCOMPARE(m_session->opened(), QStringList());
    }

    void theWindowModeShowsTheGridInItsDesignSize() {
        QVERIFY(showGrid(QStringLiteral("window")));
        const QRect frame = launcherFrame();
        QCOMPARE(frame.size(), QSize(844, 638));
        const GridGeometry grid(frame.size(), false);
        const QImage shot = settledWindow(grid, perPage);
        QVERIFY2(!shot.isNull(), "the first page's 35 icons did not show their colours");
        QVERIFY(m_session->grabScreen()
                    .copy(frame.adjusted(-40, -40, 40, 40))
                    .save(Screenshots::path(QStringLiteral("grid-window.png"))));
    }
};

KORVEL_XVFB_TEST_MAIN(tst_LauncherGridEndToEnd, QApplication, true)
#include "tst_LauncherGridEndToEnd.moc"
