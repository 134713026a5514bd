// Paging as a user meets it: the real program on its own X server with openbox, 80 app bundles of
// one icon colour each on three pages of the default 7 x 5 grid in full screen. The wheel turns
// pages one at a time, a click on a dot goes to its page, a sideways drag on the grid's background
// turns one once it goes far enough, a scroll with a folder open does nothing, and in the scroll
// navigation mode the wheel scrolls the one tall grid and a sideways drag brings in the library.
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"
#include "Support/GridGeometry.h"
#include "Support/ProgramSession.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

constexpr int appCount = 80;
constexpr int perPage = 35;

int difference(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

class tst_PagingEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_PagingEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    std::unique_ptr<ProgramSession> m_session;
    QStringList m_apps;
    const GridGeometry m_grid{QSizeF(1920, 1080), true};

    bool showGrid(const QString& navigationMode = QStringLiteral("pagination"), bool showsLibrary = false) {
        if (m_apps.isEmpty())
            m_apps = m_session->writeApps(appCount);
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), showsLibrary);
        settings.insert(QStringLiteral("displayMode"), QStringLiteral("fullscreen"));
        settings.insert(QStringLiteral("isFullscreenMode"), true);
        settings.insert(QStringLiteral("navigationMode"), navigationMode);
        m_session->store(settings);
        return m_session->launch() && m_session->showMainWindow();
    }
    bool shows(QPoint at, int app) const {
        return difference(m_session->grabScreen().pixelColor(at), ProgramSession::iconColor(app)) <= 24;
    }
    // The first slot shows the colour of the page's first app: the page has settled on screen.
    bool pageShown(int page) const {
        return QTest::qWaitFor([&] { return shows(m_grid.iconCentre(0), page * perPage + 1); },
                               ProgramSession::timeoutMs);
    }
    int pageTurns() const { return m_session->count(QStringLiteral("paging.page:")); }
    void moveTo(QPoint at) const {
        m_session->xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    void wheel(int button) const { m_session->xdotool({QStringLiteral("click"), QString::number(button)}); }
    // A left-button drag from `from` by `travel`, in `steps` moves 50 ms apart, held still for
    // 150 ms before the release so that it ends without a flick.
    void drag(QPoint from, QPoint travel, int steps = 6) const {
        QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()),
                              QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + travel * step / steps;
            arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                      << QString::number(at.x()) << QString::number(at.y());
        }
        arguments << QStringLiteral("sleep") << QStringLiteral("0.15") << QStringLiteral("mouseup")
                  << QStringLiteral("1");
        m_session->xdotool(arguments);
    }
    // Notches `button` until the page turn `line` is logged; notches within 0.15 s of a turn turn
    // nothing.
    bool notchUntil(int button, const QString& line) const {
        return QTest::qWaitFor(
            [&] {
                wheel(button);
                return m_session->count(line) > 0;
            },
            ProgramSession::timeoutMs);
    }
    // The layout the program finds at its start: a folder of apps 1 to 3 in the first cell, then
    // the other apps.
    bool storeFolderLayout() const {
        if (!QDir().mkpath(m_session->path(QStringLiteral("data/Korvel"))))
            return false;
        std::unique_ptr<ModelContainer> container =
            ModelContainer::open(m_session->path(QStringLiteral("data/Korvel/Data.store")));
        if (!container)
            return false;
        SwiftDataLayoutStore store(container->mainContext());
        FolderInfo folder{
            QStringLiteral("tools"), QStringLiteral("Tools"), {}, QDateTime::currentDateTimeUtc()};
        QList<LauncherItem> items;
        for (int number = 1; number <= appCount; ++number) {
            const AppInfo app{ProgramSession::appName(number), {}, m_apps[number - 1], std::nullopt};
            if (number <= 3)
                folder.apps.append(app);
            else
                items.append(LauncherItem::app(app));
        }
        items.prepend(LauncherItem::folder(folder));
        store.saveOrder(items, {folder}, perPage);
        return true;
    }

private Q_SLOTS:
    void init() {
        m_apps.clear();
        m_session = std::make_unique<ProgramSession>(m_display);
    }
    void cleanup() { m_session.reset(); }

    void theWheelTurnsOnePageANotchAndADotGoesToItsPage() {
        QVERIFY(showGrid());
        QVERIFY(pageShown(0));
        moveTo(m_grid.iconCentre(17));
        wheel(5);
        QVERIFY(m_session->logged(QStringLiteral("paging.page: 0 -> 1")));
        QVERIFY(pageShown(1));
        QVERIFY(notchUntil(4, QStringLiteral("paging.page: 1 -> 0")));
        QVERIFY(pageShown(0));
        // Up on the first page goes nowhere, and a click on the third dot goes to the third page.
        wheel(4);
        m_session->click(m_grid.dotCentre(2, 3));
        QVERIFY(m_session->logged(QStringLiteral("paging.page: 0 -> 2")));
        QVERIFY(pageShown(2));
        QCOMPARE(pageTurns(), 3);
        // Down on the last page goes nowhere either: the next turn logged is the way back.
        wheel(5);
        QVERIFY(notchUntil(4, QStringLiteral("paging.page: 2 -> 1")));
        QCOMPARE(pageTurns(), 4);
        QVERIFY(m_session->isShown(ProgramSession::launcherWindow));
    }

    void aDragOnTheBackgroundTurnsOnceItGoesFarEnough() {
        QVERIFY(showGrid());
        QVERIFY(pageShown(0));
        const QPoint from = m_grid.between(5);
        const int tenth = int(m_grid.pageWidth() * 0.1);
        // A tenth of the page, and a drag more upward than sideways, stay on the page.
        drag(from, QPoint(-tenth, 0));
        drag(from, QPoint(-tenth, -2 * tenth));
        // Three tenths turn it.
        drag(from, QPoint(-3 * tenth, 0));
        QVERIFY(m_session->logged(QStringLiteral("paging.page: 0 -> 1")));
        QVERIFY(pageShown(1));
        QCOMPARE(pageTurns(), 1);
        // The drags' releases were no clicks on the background: the window stays.
        QVERIFY(m_session->isShown(ProgramSession::launcherWindow));
        QCOMPARE(m_session->count(QStringLiteral("window.hide: request")), 0);
        // And back.
        drag(m_grid.between(0), QPoint(3 * tenth, 0));
        QVERIFY(m_session->logged(QStringLiteral("paging.page: 1 -> 0")));
        QVERIFY(pageShown(0));
    }

    void aScrollWithAFolderOpenDoesNothing() {
        m_apps = m_session->writeApps(appCount);
        QVERIFY(storeFolderLayout());
        QVERIFY(showGrid());
        // The folder first, then app 4 and on.
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(1), 4); }, ProgramSession::timeoutMs));
        m_session->click(m_grid.iconCentre(0));
        // Open: the grid is gone from behind the panel.
        QVERIFY(QTest::qWaitFor([&] { return !shows(m_grid.iconCentre(34), 34 + 3); },
                                ProgramSession::timeoutMs));
        QVERIFY(m_session->settledScreen().save(Screenshots::path(QStringLiteral("paging-folder-open.png"))));
        moveTo(m_grid.iconCentre(20));
        for (int notch = 0; notch < 3; ++notch)
            wheel(5);
        drag(m_grid.between(26), QPoint(-int(m_grid.pageWidth() * 0.3), 0));
        // Closed, the wheel turns again: the first turn logged is this one.
        m_session->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(
            QTest::qWaitFor([&] { return shows(m_grid.iconCentre(34), 34 + 3); }, ProgramSession::timeoutMs));
        QVERIFY(notchUntil(5, QStringLiteral("paging.page: 0 -> 1")));
        QCOMPARE(pageTurns(), 1);
    }

    // The scroll mode: one tall grid that the wheel scrolls, and the library beside it.
    void theScrollModeScrollsAndBringsInTheLibrary() {
        QVERIFY(showGrid(QStringLiteral("scroll"), true));
        const int slot = 15; // the third row, clear of the search bar when scrolled
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(slot), slot + 1); },
                                ProgramSession::timeoutMs));
        QVERIFY(m_session->settledScreen().save(Screenshots::path(QStringLiteral("grid-scroll.png"))));
        // No dots in this mode, and the apps of the second and third pages follow the first.
        QVERIFY(shows(m_grid.iconCentre(0), 1));
        moveTo(m_grid.iconCentre(slot));
        wheel(5);
        // One notch is three lines of 20 points: the icons moved up by 60.
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(slot) - QPoint(0, 60), slot + 1); },
                                ProgramSession::timeoutMs));
        for (int notch = 0; notch < 20; ++notch)
            wheel(5);
        // At the end the last row shows, and no page was turned.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage screen = m_session->grabScreen();
                for (int x = 0; x < screen.width(); x += 4) {
                    for (int y = int(m_grid.top); y < screen.height(); y += 4) {
                        if (difference(screen.pixelColor(x, y), ProgramSession::iconColor(appCount)) <= 12)
                            return true;
                    }
                }
                return false;
            },
            ProgramSession::timeoutMs));
        QVERIFY(m_session->settledScreen().save(Screenshots::path(QStringLiteral("grid-scroll-end.png"))));
        QCOMPARE(pageTurns(), 0);

        // Back to the top, then a third of the page sideways: the library comes in over the grid's
        // place.
        for (int notch = 0; notch < 24; ++notch)
            wheel(4);
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(slot), slot + 1); },
                                ProgramSession::timeoutMs));
        drag(m_grid.between(12), QPoint(-int(m_grid.pageWidth() * 0.3), 0));
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (int s = 7; s < 21; ++s) {
                    if (shows(m_grid.iconCentre(s), s + 1))
                        return false;
                }
                return true;
            },
            ProgramSession::timeoutMs));
        QVERIFY(
            m_session->settledScreen().save(Screenshots::path(QStringLiteral("grid-scroll-library.png"))));
        QVERIFY(m_session->isShown(ProgramSession::launcherWindow));
        QCOMPARE(m_session->count(QStringLiteral("window.hide: request")), 0);
        // And back to the grid.
        drag(m_grid.between(7), QPoint(int(m_grid.pageWidth() * 0.3), 0));
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(slot), slot + 1); },
                                ProgramSession::timeoutMs));
    }
};

KORVEL_XVFB_TEST_MAIN(tst_PagingEndToEnd, QApplication, true)
#include "tst_PagingEndToEnd.moc"
