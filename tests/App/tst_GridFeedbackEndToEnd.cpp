// What the grid shows while the user's hand is still on it, read back from the X server: the real
// program on its own display with openbox, 80 app bundles of one icon colour each on three pages of
// the 7 x 5 grid in full screen. An app held over another grows in the folder glass behind the
// target; a drag on the background held half a page over leaves the page dots' highlight between
// the first two dots; the scroll mode shows a chosen picture behind its grid.
#include "Support/GridGeometry.h"
#include "Support/ProgramSession.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int appCount = 80;

int difference(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// An icon as apps draw theirs: the colour on the middle 80 %, a clear margin around it.
bool writeIconWithMargin(const QString& bundle, QColor color) {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(26, 26, 204, 204), color);
    painter.end();
    return image.save(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"), "PNG");
}

} // namespace

class tst_GridFeedbackEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_GridFeedbackEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    std::unique_ptr<ProgramSession> m_session;
    QStringList m_apps;
    const GridGeometry m_grid{QSizeF(1920, 1080), true};

    bool showGrid(const QJsonObject& extra = {}) {
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), false);
        settings.insert(QStringLiteral("displayMode"), QStringLiteral("fullscreen"));
        settings.insert(QStringLiteral("isFullscreenMode"), true);
        settings.insert(QStringLiteral("navigationMode"), QStringLiteral("pagination"));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            settings.insert(it.key(), it.value());
        m_session->store(settings);
        return m_session->launch() && m_session->showMainWindow();
    }
    bool shows(QPoint at, int app) const {
        return difference(m_session->grabScreen().pixelColor(at), ProgramSession::iconColor(app)) <= 24;
    }
    // Presses at `from` and moves to `to` in `steps` moves 40 ms apart, keeping the button down.
    void pressAndMove(QPoint from, QPoint to, int steps = 8) const {
        QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()),
                              QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= steps; ++step) {
            const QPoint at = from + (to - from) * step / steps;
            arguments << QStringLiteral("sleep") << QStringLiteral("0.04") << QStringLiteral("mousemove")
                      << QString::number(at.x()) << QString::number(at.y());
        }
        m_session->xdotool(arguments);
    }
    void moveAndRelease(QPoint to) const {
        m_session->xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                            QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
                            QStringLiteral("1")});
    }

private Q_SLOTS:
    void init() {
        m_session = std::make_unique<ProgramSession>(m_display);
        m_apps = m_session->writeApps(appCount);
    }
    void cleanup() {
        // A test that failed while holding the button lets it go, so the next one's press is one.
        m_session->xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        m_session.reset();
    }

    // App 1 held over app 2 beyond the combine dwell: the glass a drop would make a folder of shows
    // around app 2's icon, under the dragged one.
    void anAppHeldOverAnotherShowsTheFolderGlass() {
        QVERIFY(writeIconWithMargin(m_apps[0], ProgramSession::iconColor(1)));
        QVERIFY(writeIconWithMargin(m_apps[1], ProgramSession::iconColor(2)));
        QVERIFY(showGrid());
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(1), 2); }, ProgramSession::timeoutMs));
        const QImage before = m_session->settledScreen();
        QVERIFY(!before.isNull());
        // Between the top of the glass and the target's art, clear of the dragged icon held 24
        // points below the target's centre: the glass's rim shows there.
        const QPoint target = m_grid.iconCentre(1);
        pressAndMove(m_grid.iconCentre(0), target + QPoint(0, 24));
        const QImage held = m_session->settledScreen();
        QVERIFY(!held.isNull());
        QVERIFY(held.save(Screenshots::path(QStringLiteral("drag-held-over-app.png"))));
        int change = 0;
        for (int y = target.y() - int(m_grid.cells.iconSize * 0.56); y < target.y() - 44; ++y) {
            const QPoint at(target.x(), y);
            change = std::max(change, difference(held.pixelColor(at), before.pixelColor(at)));
        }
        QVERIFY2(change > 24, qPrintable(QStringLiteral("the glass changed the backdrop by %1").arg(change)));
        // Back where it came from: nothing was made.
        moveAndRelease(m_grid.iconCentre(0));
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(0), 1) && shows(target, 2); },
                                ProgramSession::timeoutMs));
    }

    // A drag on the background held half a page towards the second page: the page dots' highlight
    // stands half way between the first two dots, both alike, unlike the third.
    void aSwipeHeldHalfWayMovesTheDotsHighlightHalfWay() {
        QVERIFY(showGrid());
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(0), 1); }, ProgramSession::timeoutMs));
        const QImage rest = m_session->settledScreen();
        const QColor active = rest.pixelColor(m_grid.dotCentre(0, 3));
        const QColor inactive = rest.pixelColor(m_grid.dotCentre(1, 3));
        QVERIFY2(difference(active, inactive) > 30, "the current page's dot is not the active one");
        const QPoint from = m_grid.between(19);
        pressAndMove(from, from - QPoint(int(m_grid.pageWidth() * 0.5), 0), 12);
        const QImage held = m_session->settledScreen();
        QVERIFY(!held.isNull());
        QVERIFY(held.save(Screenshots::path(QStringLiteral("swipe-held-half-way.png"))));
        const QColor first = held.pixelColor(m_grid.dotCentre(0, 3));
        const QColor second = held.pixelColor(m_grid.dotCentre(1, 3));
        const QColor third = held.pixelColor(m_grid.dotCentre(2, 3));
        QVERIFY2(difference(first, second) < difference(active, inactive) / 2,
                 qPrintable(QStringLiteral("dots 0 and 1: %1 and %2").arg(first.name(), second.name())));
        QVERIFY(difference(first, third) > 10);
        moveAndRelease(from);
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(0), 1); }, ProgramSession::timeoutMs));
    }

    // The scroll mode over a chosen picture: between the icons the grid shows the picture.
    void theScrollModeShowsThePictureBehindItsGrid() {
        const QString folder = m_session->path(QStringLiteral("data/Korvel"));
        QVERIFY(QDir().mkpath(folder));
        QImage picture(1600, 900, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 200));
        QVERIFY(picture.save(folder + QStringLiteral("/Background.custom.jpg"), "JPG"));
        QVERIFY(showGrid({{QStringLiteral("navigationMode"), QStringLiteral("scroll")},
                          {QStringLiteral("backgroundStyle"), QStringLiteral("custom")}}));
        QVERIFY(QTest::qWaitFor([&] { return shows(m_grid.iconCentre(8), 9); }, ProgramSession::timeoutMs));
        const QImage shot = m_session->settledScreen();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("grid-scroll-over-picture.png"))));
        for (const QPoint at :
             {m_grid.between(8), m_grid.between(22), QPoint(30, m_grid.iconCentre(14).y())}) {
            const QColor seen = shot.pixelColor(at);
            QVERIFY2(seen.blue() > seen.red() + 60 && seen.blue() > seen.green() + 40,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(seen.name()).arg(at.x()).arg(at.y())));
        }
    }
};

KORVEL_XVFB_TEST_MAIN(tst_GridFeedbackEndToEnd, QApplication, true)
#include "tst_GridFeedbackEndToEnd.moc"
