/*
 * Checks the pager by itself: its geometry, the ways a page turns (trackpad, wheel, arrow steps,
 * pointer drag), scrolling within a page, and what it paints. Scroll and step input arrives as
 * notifications on the shared default centre, while pointer input goes to the widget as mouse
 * events. The pager reports a new page through a callback and the fixture writes it back to the
 * model, which closes the loop. Tests that depend on speed or pauses move a ManualClock, and those
 * that depend on the reveal step a ManualFrameLink.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Host/NotificationCenter.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Support/ManualClock.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"
#include "Support/UI/PopupFixture.h"

#include <QApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A pager over pages of the given sizes, on the default 3 x 3 grid (pages 242 points wide), that
// selects like its controller: the model follows every reported page.
struct Pager {
    // The view works on the model and the preferences by reference and its callbacks fill the two
    // lists, so it is declared last and destroyed first.
    PopupFixture fixture;
    DockContainerPagerModel model;
    QList<int> selected;
    QStringList opened;
    DockContainerPager view;

    static QList<AppCollection> collections(int count) {
        QList<AppCollection> result;
        for (int n = 0; n < count; ++n)
            result << PopupFixture::collection(QStringLiteral("c%1").arg(n + 1),
                                               QStringLiteral("Page %1").arg(n + 1));
        return result;
    }
    // The number of sizes also sets the number of collections: {30, 3} gives two pages with 30 and
    // 3 apps.
    static QList<QList<AppInfo>> members(const QList<int>& sizes) {
        QList<QList<AppInfo>> result;
        for (int n = 0; n < sizes.size(); ++n)
            result << PopupFixture::apps(QStringLiteral("P%1").arg(n + 1), sizes.at(n));
        return result;
    }

    explicit Pager(const QList<int>& sizes, int index = 0)
        : model(collections(int(sizes.size())), members(sizes), index)
        , view(model, fixture.preferences,
               {[this](const QString& path) { opened << path; },
                [this](int page) {
                    // Recorded before the model moves, so the list holds the reported pages in
                    // order. Without the setIndex() call the next step would start from the old
                    // page again.
                    selected << page;
                    model.setIndex(page);
                },
                {}}) {}

    // A precise delta is in points and a negative one leads to the next page. An imprecise one
    // counts wheel movement, and there a positive one leads to the next page.
    static void horizontal(double dx, bool precise, bool phaseEnded = false, bool began = false,
                           bool momentum = false) {
        NotificationCenter::defaultCenter().post(DockContainerNotifications::horizontalScroll, nullptr,
                                                 {{QStringLiteral("dx"), dx},
                                                  {QStringLiteral("isPrecise"), precise},
                                                  {QStringLiteral("phaseEnded"), phaseEnded},
                                                  {QStringLiteral("began"), began},
                                                  {QStringLiteral("momentum"), momentum}});
    }
    static void vertical(double delta) {
        NotificationCenter::defaultCenter().post(DockContainerNotifications::scroll, nullptr,
                                                 {{QStringLiteral("delta"), delta}});
    }
    static void step(int direction) {
        NotificationCenter::defaultCenter().post(DockContainerNotifications::step, nullptr,
                                                 {{QStringLiteral("direction"), direction}});
    }
};

} // namespace

class tst_DockContainerPager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void geometryFollowsTheGrid() {
        Pager pager({3});
        QCOMPARE(pager.view.pageWidth(), 242.0);
        // Three rows of 80 points with two gaps of 6 make 252, and the 24-point header brings the
        // widget to 276.
        QCOMPARE(pager.view.viewportHeight(), 252.0);
        QCOMPARE(pager.view.sizeHint(), QSize(242, 276));
        QCOMPARE(pager.view.iconSize(), 52);
        QCOMPARE(pager.view.labelFontSize(), 12);
        // Slot 4 is the second cell of the second row: one cell and gap across (78 + 4) and one
        // row down (80 + 6) below the header.
        QCOMPARE(pager.view.position(4), QPointF(82, 24 + 86));
        pager.fixture.preferences.setPopColumns(10);
        // Ten columns do not get 78 points each: the page stops at 760 points, and less nine gaps
        // of 4 that leaves 724 / 10 = 72.4. Icon and label shrink with the cell.
        QCOMPARE(pager.view.cellWidth(), 72.4);
        QCOMPARE(pager.view.iconSize(), 49);
        QCOMPARE(pager.view.labelFontSize(), 11);
    }

    void trackpadSwipeCommitsByDistanceOrFlick_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QList<int>>("selected");
        // Each row is a gesture of two deltas, gapMs apart, and the second one also ends it. The
        // two 10-point rows differ in the gap alone, 10 ms against 60 ms, so it is speed that
        // decides between them.
        QTest::newRow("30 points commit on a 242-point page") << -15.0 << -15.0 << 60 << QList<int>{1};
        QTest::newRow("10 points at 1000 points per second flick") << -5.0 << -5.0 << 10 << QList<int>{1};
        QTest::newRow("10 points slowly spring back") << -5.0 << -5.0 << 60 << QList<int>{};
        QTest::newRow("towards the previous page at the first stays") << 20.0 << 20.0 << 10 << QList<int>{};
    }
    void trackpadSwipeCommitsByDistanceOrFlick() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(int, gapMs);
        QFETCH(QList<int>, selected);
        // Declared before the pager, so it is in place when the pager is built and still there
        // when the pager is destroyed.
        ManualClock clock;
        Pager pager({3, 3});
        Pager::horizontal(first, true, false, true);
        clock.advance(std::chrono::milliseconds(gapMs));
        Pager::horizontal(second, true, true);
        // No time passes after the last event: a gesture that ends with a phase is decided at
        // once.
        QCOMPARE(pager.selected, selected);
    }

    void wheelsWithoutPhasesSettleAfterAPause() {
        ManualClock clock;
        Pager pager({3, 3});
        Pager::horizontal(-20, true);
        clock.advance(30ms);
        Pager::horizontal(-20, true);
        // The pause is 70 ms and starts anew with each event. Counted from the first event it
        // would have run out 40 ms into this wait, and the page would have turned too early.
        clock.advance(69ms);
        QVERIFY(pager.selected.isEmpty());
        clock.advance(1ms);
        QCOMPARE(pager.selected, QList<int>{1});
    }

    void momentumAfterATurnIsIgnored() {
        ManualClock clock;
        Pager pager({3, 3, 3});
        Pager::horizontal(-40, true, false, true);
        Pager::horizontal(-40, true, true);
        // Five momentum events add up to 200 points, far more than a turn needs, so a pager that
        // counted them would report another page.
        for (int n = 0; n < 5; ++n) {
            clock.advance(10ms);
            Pager::horizontal(-40, true, false, false, true);
        }
        // A long wait shows that no settling is still pending from the momentum events.
        clock.advance(1s);
        QCOMPARE(pager.selected, QList<int>{1});
        // A new gesture turns again.
        Pager::horizontal(-40, true, false, true);
        Pager::horizontal(-40, true, true);
        QCOMPARE(pager.selected, (QList<int>{1, 2}));
    }

    void mouseWheelStepsEveryThreeTenthsAtMostOncePerCooldown() {
        ManualClock clock;
        Pager pager({3, 3, 3, 3});
        // 0.2 is below the step of 0.3, and the next 0.1 completes it.
        Pager::horizontal(0.2, false);
        QVERIFY(pager.selected.isEmpty());
        Pager::horizontal(0.1, false);
        QCOMPARE(pager.selected, QList<int>{1});
        clock.advance(100ms);
        // A whole 1 would be enough for a step, but it comes 100 ms after the last one, within the
        // cooldown.
        Pager::horizontal(1, false);
        QCOMPARE(pager.selected, QList<int>{1});
        clock.advance(50ms);
        // At 150 ms the cooldown is over. 0.1 is not enough by itself, so this step shows that the
        // movement before it still counts.
        Pager::horizontal(0.1, false);
        QCOMPARE(pager.selected, (QList<int>{1, 2}));
        // A change of direction starts counting again.
        clock.advance(200ms);
        Pager::horizontal(0.2, false);
        // Without a new start the two deltas would cancel to 0 and the next -0.1 would do nothing.
        // Counted afresh, -0.2 and -0.1 reach the step back.
        Pager::horizontal(-0.2, false);
        QCOMPARE(pager.selected, (QList<int>{1, 2}));
        Pager::horizontal(-0.1, false);
        QCOMPARE(pager.selected, (QList<int>{1, 2, 1}));
    }

    void arrowStepsStopAtTheEnds() {
        Pager pager({1, 1});
        Pager::step(-1);
        Pager::step(1);
        Pager::step(1);
        Pager::step(-1);
        // Of the four steps, the first and the third run into an end and are not reported.
        QCOMPARE(pager.selected, (QList<int>{1, 0}));
        // A step without a direction is ignored.
        NotificationCenter::defaultCenter().post(DockContainerNotifications::step);
        QCOMPARE(pager.selected.size(), 2);
    }

    void aSingleCollectionNeverTurns() {
        ManualClock clock;
        Pager pager({3});
        Pager::step(1);
        Pager::horizontal(1, false);
        Pager::horizontal(-100, true, false, true);
        // Read in the middle of the gesture: with one page the strip does not even follow the
        // fingers.
        QCOMPARE(pager.view.stripOffset(), 0.0);
        Pager::horizontal(-100, true, true);
        QVERIFY(pager.selected.isEmpty());
    }

    void verticalWheelScrollsHalfTheDeltaWithinThePage() {
        Pager pager({30, 3});
        // The delta is halved, so 40 becomes 20. The 100 that follows would lead to -30 and is
        // held at 0.
        Pager::vertical(-40);
        QCOMPARE(pager.view.scrollOffset(), 20.0);
        Pager::vertical(100);
        QCOMPARE(pager.view.scrollOffset(), 0.0);
        // Ten rows of 86 points, three fit: 604 points to scroll at most.
        Pager::vertical(-5000);
        // 30 apps in three columns are ten rows, 854 points with their gaps. Less the 252 in view,
        // 602 remain to scroll.
        QCOMPARE(pager.view.scrollOffset(), 10 * 80 + 9 * 6 - 252.0);
        // The short page shows its rows from the top, not the long page's offset.
        Pager::step(1);
        QCOMPARE(pager.view.scrollOffset(), 0.0);
        // Three apps fill a single row, so there is nothing to scroll here.
        Pager::vertical(-40);
        QCOMPARE(pager.view.scrollOffset(), 0.0);
    }

    void pointerDragOfAFifthTurnsAndAClickOpens() {
        ManualClock clock;
        Pager pager({3, 3});
        pager.view.show();
        QTest::mousePress(&pager.view, Qt::LeftButton, {}, QPoint(200, 120));
        // Five moves of 10 points, 100 ms apart, are too slow for a flick, so distance has to
        // decide. A fifth of the 242-point page is 48.4, and the 50 points travelled are just past
        // it.
        for (int x = 190; x >= 150; x -= 10) {
            clock.advance(100ms);
            QTest::mouseMove(&pager.view, QPoint(x, 121));
        }
        QCOMPARE(pager.view.stripOffset(), -50.0);
        clock.advance(100ms);
        QTest::mouseRelease(&pager.view, Qt::LeftButton, {}, QPoint(150, 121));
        QCOMPARE(pager.selected, QList<int>{1});

        Pager small({3, 3});
        small.view.show();
        QTest::mousePress(&small.view, Qt::LeftButton, {}, QPoint(200, 120));
        QTest::mouseMove(&small.view, QPoint(180, 120));
        // 20 points stay below the fifth, and the wait of half a second before the release rules
        // out a flick.
        clock.advance(500ms);
        QTest::mouseRelease(&small.view, Qt::LeftButton, {}, QPoint(180, 120));
        QVERIFY(small.selected.isEmpty());

        // The first cell of the first row: below the 24-point header, 78 points wide.
        QTest::mouseClick(&small.view, Qt::LeftButton, {}, QPoint(39, 60));
        // The list holds one path, so the release that ended the drag above opened nothing.
        QCOMPARE(small.opened, QStringList{QStringLiteral("/Apps/P1-1.app")});
    }

    // 600 apps in one section, 9 of them in view: the first paint rasterizes nothing itself, and the
    // warm-up draws the visible icons and the rows a viewport above and below, never the rest.
    void aFirstPaintDrawsOnlyTheCellsInView() {
        // The rasterizer is shared by the whole process, so icons cached by earlier tests would
        // spoil the counts below.
        IconRasterizer::shared().clear();
        PopupFixture fixture;
        DockContainerPagerModel model(
            {PopupFixture::collection(QStringLiteral("all"), QStringLiteral("All"))},
            {PopupFixture::apps(QStringLiteral("Many"), 600)}, 0);
        DockContainerPager view(model, fixture.preferences, {});
        fixture.preferences.setPopRows(3);
        // The cache is looked up by entry id, icon size and scale, so the size has to be the one
        // the view uses at that moment.
        const auto key = [&](int slot) { return model.entries().at(0).at(slot).id(); };
        const auto cached = [&](int slot) {
            return IconRasterizer::shared().cached(key(slot), view.iconSize(), 1);
        };
        QImage page(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&page);
        QVERIFY(view.painter().cellImageCount() <= 9);
        // Rows 0 to 5 are asked for (three rows in view, three below), not row 6.
        QTRY_VERIFY(cached(17).has_value());
        // The last slot of row 5 was waited for above. All 18 slots are checked because the order
        // in which icons arrive is not relied on.
        for (int slot = 0; slot < 18; ++slot)
            QVERIFY2(cached(slot), qPrintable(QString::number(slot)));
        // Gives queued work one more chance to run, so that a request for row 6 would show up
        // before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!cached(18));
        QVERIFY(!cached(599));
        view.render(&page);
        QCOMPARE(view.painter().cellImageCount(), 9);
        QVERIFY(IconRasterizer::shared().cachedCount() <= 18);
    }

    // The top 56 points fade in from clear, so the first row's icons start faint under the name,
    // before any scrolling.
    void theTopFadesInWhetherScrolledOrNot() {
        ManualFrameLink link;
        Pager pager({3});
        link.frames(90);
        QImage page(pager.view.size(), QImage::Format_ARGB32_Premultiplied);
        // The lambda draws into the outer image, so after a wait the page still holds the last
        // picture, and both pixels below come from the same one.
        const auto render = [&] {
            page.fill(Qt::transparent);
            pager.view.render(&page);
            return page;
        };
        // The first icon's column: near its top edge (34 points down) and in its middle (70).
        QTRY_COMPARE(render().pixelColor(39, 70).hue(), 47);
        const QColor top = page.pixelColor(39, 34);
        const QColor middle = page.pixelColor(39, 70);
        QCOMPARE(pager.view.scrollOffset(), 0.0);
        // Compares the two pixels with each other and not with fixed colours: the upper one must
        // have lost at least a fifth of the saturation.
        QVERIFY2(top.saturation() < 0.8 * middle.saturation(),
                 qPrintable(QStringLiteral("%1 %2").arg(top.saturation()).arg(middle.saturation())));
    }

    void paintsTheNameTheIconsAndTheHints() {
        ManualFrameLink link;
        Pager pager({5, 0});
        link.frames(90);
        QCOMPARE(pager.view.revealProgress(), 1.0);
        pager.view.show();
        // The image has two pixels per point, and pixelColor() counts pixels, so point coordinates
        // are doubled below. For the y value, 24 is the header, 4 the space above the icon and 26
        // half of its 52 points.
        QImage page(pager.view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        page.setDevicePixelRatio(2);
        const auto render = [&] {
            // Grey has no hue (QColor gives -1), so a hue of 47 can only come from the icon.
            page.fill(Qt::darkGray);
            pager.view.render(&page);
            return page;
        };
        // The first icon's centre is the icon's colour, not the glass, once the warm-up drew it.
        QTRY_COMPARE(render().pixelColor(2 * 39, 2 * (24 + 4 + 26)).hue(), 47);
        QVERIFY(page.save(Screenshots::path(QStringLiteral("dock-pager.png"))));
        QCOMPARE(pager.view.accessibleName(), QStringLiteral("Page 1"));
    }
};

QTEST_MAIN(tst_DockContainerPager)
#include "tst_DockContainerPager.moc"
