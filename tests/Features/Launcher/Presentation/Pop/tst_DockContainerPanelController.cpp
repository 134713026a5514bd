/*
 * Checks the panel controller from show() to hide(): size and placement of the window, which page
 * it opens on, fading, late content, work held back until the first frame, and the routing of keys
 * and scroll events. The controller builds a model and a pager for a show and drops the pager when
 * the popup has hidden. Launching, opening and the pointer position go through replaceable
 * functions, which the fixture points at recorders and a fixed place. Most tests run on a
 * ManualClock, because requests, fades and the scroll latch depend on the time between calls.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Host/NotificationCenter.h"
#include "Support/ManualClock.h"
#include "Support/ManualFrameLink.h"
#include "Support/UI/PopupFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <optional>

using namespace std::chrono_literals;
using Controller = DockContainerPanelController;

namespace {

// Keeps what the controller reports in lists, so a test can check the order and the number of
// calls as well as their content.
struct Popup {
    PopupFixture fixture;
    Controller controller;
    QList<bool> reports;
    QStringList launched;
    QList<QUrl> opened;
    QStringList selected;
    QList<AppCollection> collections{PopupFixture::collection(QStringLiteral("c1"), QStringLiteral("Work")),
                                     PopupFixture::collection(QStringLiteral("c2"), QStringLiteral("Play"))};

    Popup() {
        controller.onVisibilityChanged = [this](bool visible) { reports << visible; };
        // Returning true tells the controller that the launch worked, though nothing is started.
        controller.openApplication = [this](const QString& path) {
            launched << path;
            return true;
        };
        controller.openURL = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        controller.pointerLocation = [] { return QPointF(500, 500); };
    }

    // By default one member list is passed for two collections, so the second page depends on the
    // controller to fill the gap. The anchor can be left out to place the popup at the pointer.
    void show(std::optional<QString> activeID = std::nullopt,
              std::optional<QPointF> anchor = QPointF(400, 700),
              QList<QList<AppInfo>> members = {PopupFixture::apps(QStringLiteral("W"), 2)}) {
        controller.show(collections, members, activeID, anchor, fixture.preferences, {},
                        [this](const QString& id) { selected << id; }, {});
    }
};

} // namespace

class tst_DockContainerPanelController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeFollowsThePopupGrid_data() {
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QSizeF>("size");
        // -1 stands for a call without preferences. That gives four columns and two rows: 4 * 78 +
        // 3 * 4 = 324 wide, and 2 * 80 + 6 + 24 = 190 high.
        QTest::newRow("without preferences") << qint64(-1) << qint64(-1) << QSizeF(324, 190);
        QTest::newRow("the default 3 by 3") << qint64(3) << qint64(3) << QSizeF(242, 276);
        QTest::newRow("2 by 2") << qint64(2) << qint64(2) << QSizeF(160, 190);
        // Width is 10 * 78 + 9 * 4 = 816 at full cell size, but the panel stops at 760. Height has
        // no such limit: 10 * 80 + 9 * 6 + 24 = 878.
        QTest::newRow("10 by 10") << qint64(10) << qint64(10) << QSizeF(760, 878);
        // 30 columns give the width of ten, and one row gives the height of two.
        QTest::newRow("clamped") << qint64(30) << qint64(1) << QSizeF(760, 190);
    }
    void sizeFollowsThePopupGrid() {
        QFETCH(qint64, columns);
        QFETCH(qint64, rows);
        QFETCH(QSizeF, size);
        PopupFixture fixture;
        fixture.preferences.setPopColumns(columns);
        fixture.preferences.setPopRows(rows);
        // With -1 the preferences are written but not read, since a null pointer is passed in
        // their place.
        QCOMPARE(Controller::panelSize(columns > 0 ? &fixture.preferences : nullptr), size);
    }

    // Desktop coordinates, origin top left: the panel's bottom edge is 10 points above the anchor.
    void frameStaysInsideTheArea_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRectF>("frame");
        const QRectF screen(0, 0, 1440, 900);
        // x is 400 - 242 / 2 = 279, and y is 700 - 10 - 276 = 414.
        QTest::newRow("centred above")
            << QSizeF(242, 276) << QPointF(400, 700) << screen << QRectF(279, 414, 242, 276);
        // Above the anchor the top would be at 30 - 10 - 276 = -256. The area starts at 24, so the
        // panel is pushed down to 28 and covers the anchor.
        QTest::newRow("under a top bar: 4 below the area's top")
            << QSizeF(242, 276) << QPointF(700, 30) << QRectF(0, 24, 1440, 876) << QRectF(579, 28, 242, 276);
        // The right limit is 1440 - 4 - 242 = 1194.
        QTest::newRow("at the right edge: 4 inside")
            << QSizeF(242, 276) << QPointF(1435, 500) << screen << QRectF(1194, 214, 242, 276);
        QTest::newRow("at the left edge: 4 inside")
            << QSizeF(242, 276) << QPointF(3, 500) << screen << QRectF(4, 214, 242, 276);
        // The panel cannot keep 4 points at both ends. The bottom limit is applied after the top
        // one, so y becomes 880 - 4 - 878 = -2 and the header end sticks out.
        QTest::newRow("10 by 10 on 880 high: the bottom wins")
            << QSizeF(760, 878) << QPointF(700, 400) << QRectF(0, 0, 1440, 880) << QRectF(320, -2, 760, 878);
        // The same order holds sideways: 600 - 4 - 760 = -164.
        QTest::newRow("narrower than the panel: the right edge wins")
            << QSizeF(760, 276) << QPointF(300, 500) << QRectF(0, 0, 600, 900) << QRectF(-164, 214, 760, 276);
        // The limits are taken from the area's own origin: centring gives 1379, on the first
        // screen, and the left limit moves it to 1440 + 4.
        QTest::newRow("a second screen to the right")
            << QSizeF(242, 276) << QPointF(1500, 700) << QRectF(1440, 0, 1920, 1080)
            << QRectF(1444, 414, 242, 276);
    }
    void frameStaysInsideTheArea() {
        QFETCH(QSizeF, size);
        QFETCH(QPointF, anchor);
        QFETCH(QRectF, area);
        QFETCH(QRectF, frame);
        QCOMPARE(Controller::frame(size, anchor, area), frame);
    }

    void theWindowIsAFramelessToolAboveOthersNamedForTheDesktop() {
        Popup popup;
        popup.show();
        QWidget* panel = popup.controller.panel();
        QCOMPARE(panel->objectName(), QStringLiteral("Korvel.DockContainer"));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Korvel.DockContainer"));
        QVERIFY(
            panel->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        QVERIFY(panel->testAttribute(Qt::WA_TranslucentBackground));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The expected place is computed from the screen's available area, so the test does not
        // depend on the resolution it runs at.
        QCOMPARE(panel->geometry(), Controller::frame({242, 276}, {400, 700}, area).toRect());
        QCOMPARE(popup.reports, QList<bool>{true});
    }

    void opensOnTheActiveCollectionOrTheFirst_data() {
        QTest::addColumn<std::optional<QString>>("activeID");
        QTest::addColumn<int>("index");
        QTest::newRow("named") << std::optional<QString>(QStringLiteral("c2")) << 1;
        // An id that matches no collection is treated like none at all: the first page opens.
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("gone")) << 0;
        QTest::newRow("none") << std::optional<QString>() << 0;
    }
    void opensOnTheActiveCollectionOrTheFirst() {
        QFETCH(std::optional<QString>, activeID);
        QFETCH(int, index);
        Popup popup;
        popup.show(activeID);
        QCOMPARE(popup.controller.model()->index(), index);
        // Members are padded to one list per collection.
        QCOMPARE(popup.controller.model()->entries().size(), 2);
        // No frame has run since show(), so the strip stands on its page from the start and does
        // not slide there.
        QCOMPARE(popup.controller.pager()->stripOffset(), -242.0 * index);
    }

    void aRequestWithinTheRepeatIntervalIsIgnoredALaterOneHides() {
        ManualClock clock;
        Popup popup;
        popup.show();
        // 300 ms is still within the interval, so the second request changes nothing.
        clock.advance(300ms);
        popup.show();
        QVERIFY(popup.controller.isVisible());
        // This request comes 400 ms after the first one but 100 ms after the ignored one. That it
        // hides the popup shows that an ignored request does not start the interval again.
        clock.advance(100ms);
        popup.show();
        clock.advance(Controller::fadeDuration);
        QVERIFY(!popup.controller.isVisible());
        QCOMPARE(popup.reports, (QList<bool>{true, false}));
        // The fade lowers the opacity, so it must be back at 1 after hiding, or the next show
        // would bring up an invisible window.
        QCOMPARE(popup.controller.panel()->windowOpacity(), 1.0);
        // Shown without an anchor: at the pointer.
        clock.advance(1s);
        popup.show({}, std::nullopt);
        // QRect::bottom() is the last row inside the rectangle, one less than the edge, hence the
        // + 1. The edge lies 10 points above the pointer at 500.
        QCOMPARE(popup.controller.panel()->geometry().bottom() + 1, 500 - 10);
    }

    void aStaleFadeCompletionDoesNothing() {
        ManualClock clock;
        Popup popup;
        popup.show();
        clock.advance(1s);
        popup.controller.hide();
        // The fade takes 100 ms, and the popup counts as visible until its last millisecond.
        clock.advance(99ms);
        QVERIFY(popup.controller.isVisible());
        clock.advance(1ms);
        QVERIFY(!popup.controller.isVisible());
        // Hiding drops the pager, so a pointer to it must not be kept across a hide.
        QVERIFY(!popup.controller.pager());

        // Hidden at once during a fade and shown again: the first fade's completion is stale.
        clock.advance(1s);
        popup.show();
        clock.advance(1s);
        popup.controller.hide();
        // Ends the fade that has just begun. The two calls together report one false, as the list
        // at the end shows.
        popup.controller.hideImmediately();
        popup.show();
        // Runs past the point where the first fade would have ended. If its completion still
        // acted, it would hide the popup that was shown again.
        clock.advance(1s);
        QVERIFY(popup.controller.isVisible());
        QVERIFY(popup.controller.pager());
        QCOMPARE(popup.reports, (QList<bool>{true, false, true, false, true}));
    }

    void updateKeepsThePageAndIgnoresAHiddenPopup() {
        Popup popup;
        // Before the first show() there is no window, and update() does not create one.
        popup.controller.update(popup.collections, {});
        QVERIFY(!popup.controller.panel());
        popup.show(QStringLiteral("c2"));
        // The page on view belongs to c2, which the new list no longer has, so the popup falls
        // back to the first page.
        popup.controller.update({popup.collections.first()}, {PopupFixture::apps(QStringLiteral("X"), 4)});
        QCOMPARE(popup.controller.model()->index(), 0);
        QCOMPARE(popup.controller.model()->entries().first().size(), 4);
        // An update with no collections is not taken over: the last content stays.
        popup.controller.update({}, {});
        QCOMPARE(popup.controller.model()->count(), 1);
    }

    // Shown before the installed apps are known: no page and no empty hint, then the content on the
    // page asked for, at once, with nothing reported as selected.
    void aWaitingPopupTakesItsContentOnThePageAskedFor() {
        ManualClock clock;
        ManualFrameLink link;
        Popup popup;
        // Waiting needs an open popup, so this early call has no effect.
        popup.controller.awaitContent();
        QVERIFY(!popup.controller.isAwaitingContent());
        popup.controller.show({}, {}, std::nullopt, QPointF(400, 700), popup.fixture.preferences, {},
                              [&](const QString& id) { popup.selected << id; }, {});
        // Called before a frame is drawn, so the empty hint does not flash up while the content is
        // on its way.
        popup.controller.awaitContent();
        QVERIFY(popup.controller.isAwaitingContent());
        // Enough frames for the reveal to end. Otherwise a hint that was still faint could pass
        // for an empty page.
        link.frames(90);
        // Counts dark pixels on a white ground. The top 40 rows and a margin of 8 on the other
        // sides are left out, so the header and the border do not count.
        const auto inkInContent = [&] {
            QImage page(popup.controller.pager()->size(), QImage::Format_ARGB32_Premultiplied);
            page.fill(Qt::white);
            popup.controller.pager()->render(&page);
            int ink = 0;
            for (int y = 40; y < page.height() - 8; ++y)
                for (int x = 8; x < page.width() - 8; ++x)
                    ink += page.pixelColor(x, y).lightness() < 160;
            return ink;
        };
        QCOMPARE(inkInContent(), 0);

        // c2 is the second collection, so the model goes to index 1 and the strip to -242 without
        // a frame being run. One member list was given, and the second page gets an empty one.
        popup.controller.fillAwaitedContent(popup.collections, {PopupFixture::apps(QStringLiteral("W"), 2)},
                                            QStringLiteral("c2"));
        QVERIFY(!popup.controller.isAwaitingContent());
        QCOMPARE(popup.controller.model()->index(), 1);
        QCOMPARE(popup.controller.pager()->stripOffset(), -242.0);
        QCOMPARE(popup.controller.model()->entries().size(), 2);
        QVERIFY(popup.selected.isEmpty());
        // Filled once: later content comes through update().
        popup.controller.fillAwaitedContent({popup.collections.first()}, {}, std::nullopt);
        QCOMPARE(popup.controller.model()->count(), 2);

        // No collection at all once the apps are known: the empty hint.
        popup.controller.hideImmediately();
        // Keeps the next show() clear of the repeat interval of the one before.
        clock.advance(1s);
        popup.controller.show({}, {}, std::nullopt, QPointF(400, 700), popup.fixture.preferences, {}, {}, {});
        popup.controller.awaitContent();
        // An empty result also ends the wait. From here on the popup knows that there is nothing
        // to show and says so.
        popup.controller.fillAwaitedContent({}, {}, std::nullopt);
        QVERIFY(!popup.controller.isAwaitingContent());
        link.frames(90);
        QVERIFY(inkInContent() > 0);
    }

    // What waits for the first frame runs after it, on the next turn, so the frame reaches the
    // screen without waiting for it; or when the popup hides before drawing one; with nothing to
    // wait for it runs at once.
    void firstFrameActionsRunAfterTheFrameOrAtTheHide() {
        ManualClock clock;
        Popup popup;
        int ran = 0;
        // Nothing is shown yet, so there is no frame to wait for and the action runs inside the
        // call.
        popup.controller.whenFirstFrameDrawn([&] { ++ran; });
        QCOMPARE(ran, 1);
        popup.show();
        // Two actions are queued, and the count stays at 1 until control returns to the event
        // loop.
        popup.controller.whenFirstFrameDrawn([&] { ++ran; });
        popup.controller.whenFirstFrameDrawn([&] { ++ran; });
        QCOMPARE(ran, 1);
        std::optional<int> ranAtFrame;
        DockContainerPager* pager = popup.controller.pager();
        QVERIFY(pager);
        // The signal can come more than once. value_or() keeps the count from the first paint,
        // which must still be 1: the actions had not run when the frame was drawn.
        connect(pager, &DockContainerPager::painted, this, [&] { ranAtFrame = ranAtFrame.value_or(ran); });
        // The wait runs the event loop, which lets the window paint and then the queued actions
        // run.
        QTRY_COMPARE(ran, 3);
        QCOMPARE(ranAtFrame, std::optional<int>(1));
        // The first frame is out by now, so a late action runs at once.
        popup.controller.whenFirstFrameDrawn([&] { ++ran; });
        QCOMPARE(ran, 4);

        popup.controller.hideImmediately();
        clock.advance(1s);
        popup.show();
        popup.controller.whenFirstFrameDrawn([&] { ++ran; });
        // Control has not returned to the event loop since the show, so the action is still
        // queued. Hiding runs it before the call returns, and it is not lost.
        popup.controller.hideImmediately();
        QCOMPARE(ran, 5);
    }

    void selectingAPageReportsItsCollection() {
        Popup popup;
        popup.show();
        // Stands in for an arrow step. The pager reports a page number, and the controller passes
        // on the id of that collection.
        NotificationCenter::defaultCenter().post(DockContainerNotifications::step, nullptr,
                                                 {{QStringLiteral("direction"), 1}});
        QCOMPARE(popup.selected, QStringList{QStringLiteral("c2")});
        QCOMPARE(popup.controller.model()->index(), 1);
    }

    void keysStepAndEscapeHides() {
        ManualClock clock;
        Popup popup;
        popup.show();
        QWidget* panel = popup.controller.panel();
        QTest::keyClick(panel, Qt::Key_Right);
        QTest::keyClick(panel, Qt::Key_Left);
        QCOMPARE(popup.selected, (QStringList{QStringLiteral("c2"), QStringLiteral("c1")}));
        QTest::keyClick(panel, Qt::Key_Escape);
        // Escape hides with the fade, so the popup is gone only after the full duration.
        clock.advance(Controller::fadeDuration);
        QVERIFY(!popup.controller.isVisible());
    }

    void scrollLatchesAnAxisUntilAPause() {
        ManualClock clock;
        Popup popup;
        QList<QString> posted;
        QVariantMap last;
        // Both axes are observed, so the last posted name tells which way an event was sent.
        for (const QString& name :
             {DockContainerNotifications::scroll, DockContainerNotifications::horizontalScroll})
            NotificationCenter::defaultCenter().addObserver(name, &popup.controller,
                                                            [&](const Notification& n) {
                                                                posted << n.name;
                                                                last = n.userInfo;
                                                            });
        // A hidden popup does not take the event: false leaves it to others.
        QVERIFY(!popup.controller.routeScroll({5, 0, true}));
        popup.show();
        // Below one point on both axes nothing is decided and the event passes.
        QVERIFY(!popup.controller.routeScroll({0.5, 0.5, true, Qt::ScrollBegin}));
        // 4 against 3 settles the gesture on the horizontal axis.
        QVERIFY(popup.controller.routeScroll({4, 3, true, Qt::ScrollUpdate}));
        QCOMPARE(popup.controller.scrollAxisLatch(), Controller::ScrollAxis::horizontal);
        clock.advance(250ms);
        // This event is clearly vertical, but 250 ms is not yet a pause. The latch holds, and the
        // small horizontal part, 0.2, is what gets forwarded.
        QVERIFY(popup.controller.routeScroll({0.2, 9, true, Qt::ScrollUpdate}));
        QCOMPARE(posted.last(), DockContainerNotifications::horizontalScroll);
        QCOMPARE(last.value(QStringLiteral("dx")).toDouble(), 0.2);
        QCOMPARE(last.value(QStringLiteral("isPrecise")).toBool(), true);
        QCOMPARE(last.value(QStringLiteral("ending")).toBool(), false);
        // One millisecond more ends the latch. With 3 on both axes the tie goes to vertical.
        clock.advance(251ms);
        QVERIFY(popup.controller.routeScroll({3, 3, false}));
        QCOMPARE(popup.controller.scrollAxisLatch(), Controller::ScrollAxis::vertical);
        QCOMPARE(posted.last(), DockContainerNotifications::scroll);
        // Three notches of a mouse wheel: three rows of 86 points once the pager halves it.
        QCOMPARE(last.value(QStringLiteral("delta")).toDouble(), 3 * 2 * 86.0);
        // A wheel event without phases has no later end event, so it is marked as ending by
        // itself.
        QCOMPARE(last.value(QStringLiteral("ending")).toBool(), true);
        // A new gesture decides again at once.
        QVERIFY(popup.controller.routeScroll({6, 1, true, Qt::ScrollBegin}));
        QCOMPARE(popup.controller.scrollAxisLatch(), Controller::ScrollAxis::horizontal);
        QCOMPARE(last.value(QStringLiteral("began")).toBool(), true);
        // Momentum stays on the axis the gesture was given and is marked, so that the pager can
        // tell it from the fingers.
        QVERIFY(popup.controller.routeScroll({6, 1, true, Qt::ScrollMomentum}));
        QCOMPARE(last.value(QStringLiteral("momentum")).toBool(), true);
    }

    // Real wheel events on the middle of three pages, as the X server's buttons and a touchpad give
    // them to Qt.
    void sidewaysWheelsAndSwipesTurnTheWayTheyMove_data() {
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<bool>("phased");
        QTest::addColumn<int>("index");
        // The popup opens on index 1, so 2 is a turn to the next page and 0 a turn to the previous
        // one. A wheel has no pixel delta, and Qt gives 120 for one notch.
        QTest::newRow("wheel to the right (button 7)") << QPoint() << QPoint(-120, 0) << false << 2;
        QTest::newRow("wheel to the left (button 6)") << QPoint() << QPoint(120, 0) << false << 0;
        QTest::newRow("swipe pushing the content left") << QPoint(-15, 0) << QPoint(-15, 0) << true << 2;
        QTest::newRow("swipe pushing the content right") << QPoint(15, 0) << QPoint(15, 0) << true << 0;
    }
    void sidewaysWheelsAndSwipesTurnTheWayTheyMove() {
        QFETCH(QPoint, pixels);
        QFETCH(QPoint, angle);
        QFETCH(bool, phased);
        QFETCH(int, index);
        ManualClock clock;
        Popup popup;
        popup.collections << PopupFixture::collection(QStringLiteral("c3"), QStringLiteral("Rest"));
        popup.show(QStringLiteral("c2"), QPointF(400, 700),
                   {PopupFixture::apps(QStringLiteral("A"), 2), PopupFixture::apps(QStringLiteral("B"), 2),
                    PopupFixture::apps(QStringLiteral("C"), 2)});
        QWidget* panel = popup.controller.panel();
        const QPointF at(panel->width() / 2.0, panel->height() / 2.0);
        // sendEvent() delivers directly, so the controller has handled the event when this
        // returns. The result tells whether the event was consumed.
        const auto send = [&](QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase) {
            QWheelEvent event(at, panel->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
                              Qt::NoModifier, phase, false);
            QApplication::sendEvent(panel, &event);
            return event.isAccepted();
        };
        if (phased) {
            // The begin event carries no movement, so no axis is chosen yet and its result is not
            // checked.
            send({}, {}, Qt::ScrollBegin);
            // Three updates of 15 points make 45, more than the 30 that are enough to turn a page
            // of this width. The turn itself is decided by the end event.
            for (int n = 0; n < 3; ++n) {
                clock.advance(16ms);
                QVERIFY(send(pixels, angle, Qt::ScrollUpdate));
            }
            QVERIFY(send({}, {}, Qt::ScrollEnd));
        } else {
            QVERIFY(send(pixels, angle, Qt::NoScrollPhase));
        }
        QCOMPARE(popup.controller.model()->index(), index);
    }

    void openingLaunchesAppsAndOpensOtherPathsThenHides_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asApplication");
        // The ending of the path decides: .app and .desktop go to openApplication, and the text
        // file goes to openURL as a file URL.
        QTest::newRow("bundle") << QStringLiteral("/Apps/W-1.app") << true;
        QTest::newRow("desktop entry") << QStringLiteral("/usr/share/applications/w.desktop") << true;
        QTest::newRow("document") << QStringLiteral("/home/u/notes.txt") << false;
    }
    void openingLaunchesAppsAndOpensOtherPathsThenHides() {
        QFETCH(QString, path);
        QFETCH(bool, asApplication);
        ManualClock clock;
        Popup popup;
        AppInfo app;
        app.name = QStringLiteral("Target");
        app.url = path;
        popup.show({}, QPointF(400, 700), {{app}});
        popup.controller.panel()->resize(popup.controller.panel()->size());
        // The point lies in the first cell of the first row, where the one app of this popup sits.
        QTest::mouseClick(popup.controller.pager(), Qt::LeftButton, {}, QPoint(39, 60));
        // Both lists are compared in both cases, so a path that went to the two functions at once
        // would fail.
        QCOMPARE(popup.launched, asApplication ? QStringList{path} : QStringList{});
        QCOMPARE(popup.opened, asApplication ? QList<QUrl>{} : QList<QUrl>{QUrl::fromLocalFile(path)});
        // The popup hides with the fade after opening, so the clock has to pass its duration
        // first.
        clock.advance(Controller::fadeDuration);
        QVERIFY(!popup.controller.isVisible());
    }
};

// Provides main() with a QApplication, which the widgets need. The moc file is included because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_DockContainerPanelController)
#include "tst_DockContainerPanelController.moc"
