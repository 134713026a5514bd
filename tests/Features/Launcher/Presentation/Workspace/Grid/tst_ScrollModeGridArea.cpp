// The launcher view in the scroll navigation mode, on the offscreen platform: the grid area swaps its
// content with the mode, the wheel scrolls the vertical grid, a sideways drag or swipe brings in the
// library, and an icon drag near the edge scrolls the grid. Time runs on the manual frame link.
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridScrollingStrategy.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridSurface.h"
#include "Features/Launcher/Presentation/Workspace/Grid/LauncherVerticalScrollGrid.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridArea.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"

#include "Support/HubFixture.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualFrameLink.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

IconImage colouredIcon(int hue) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(hue % 360, 180, 230));
    return IconImage::fromImage(image);
}

// 80 apps in 7 columns, the library beside the grid, the window 1600 x 900 in full screen.
struct ScrollView {
    ManualFrameLink link;
    HubFixture fixture;
    std::unique_ptr<LauncherView> view;

    explicit ScrollView(const QString& store, bool showsLibrary = true)
        : fixture(store) {
        LauncherViewModel::WindowAccess window;
        window.hideWindow = [](std::function<void()> completion) {
            if (completion)
                completion();
        };
        fixture.appStore.bindWindowAccess(window);
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(showsLibrary);
        fixture.preferences.setGridColumns(7);
        fixture.preferences.setGridRows(5);
        fixture.preferences.setNavigationMode(QStringLiteral("scroll"));
        QList<AppInfo> apps;
        QList<LauncherItem> items;
        for (int i = 0; i < 80; ++i) {
            apps.append({QStringLiteral("App %1").arg(i), colouredIcon(i * 37),
                         QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt});
            items.append(LauncherItem::app(apps.last()));
        }
        // Apps known: the view starts no scan of its own.
        fixture.appStore.state().setApps(apps);
        fixture.appStore.state().setItems(items);
        fixture.appStore.state().setFilteredItems(items);
        view = std::make_unique<LauncherView>(
            fixture.appStore, DisplayTraits{DisplayTraits::Surface::fullscreen}, [](const QString&) {});
        view->resize(1600, 900);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the launcher view was never exposed");
        link.advance(0.06);
        link.frames(30);
    }
    ScrollModeGridArea* area() const { return view->scrollModeArea(); }
    ScrollModeLibraryPagerModel& pager() const { return view->scrollLibraryPager(); }
    QScrollBar& bar() const { return *area()->grid().verticalScrollBar(); }
    // A wheel event through the window, 10 ms after the previous one. Sent by hand, it reaches the
    // window's scroll catcher and the widget under the pointer, not that widget's parents: whether the
    // grid's scroll area scrolls is the end-to-end test's to see.
    void wheel(QPoint at, QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        timestamp += 10;
        QWheelEvent event(at, view->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(view->windowHandle(), &event);
    }
    ulong timestamp = 1000;
    // A left-button drag through the window from `from` by `travel` in eight moves, then the settle.
    void drag(QPoint from, QPoint travel) {
        QWindow* window = view->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window, from + travel * step / 8);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + travel);
        link.frames(90);
    }
    // Between the first two icons of the second row: the grid's background.
    QPoint background() const {
        const LauncherVerticalScrollGrid& grid = area()->grid();
        const QRect first = grid.page().cellView(grid.visibleItems().at(7).id())->geometry();
        const QRect second = grid.page().cellView(grid.visibleItems().at(8).id())->geometry();
        const QPoint inPage((first.right() + second.left()) / 2, first.center().y());
        return grid.page().mapTo(view.get(), inPage);
    }
};

} // namespace

class tst_ScrollModeGridArea : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    void theModeChoosesTheGridAndEachComesBackAfresh() {
        ScrollView v(store());
        QCOMPARE(v.view->gridSurface().strategy(), std::optional(GridSurface::Strategy::scrolling));
        QVERIFY(v.area());
        QCOMPARE(v.area()->grid().visibleItems().size(), 80);
        QVERIFY(v.area()->grid().isVisible());
        // The laid-out geometry and the paging width come from the scroll mode's area.
        QCOMPARE(v.view->metrics().containerSize(), QSizeF(1600, 900));
        QCOMPARE(v.view->metrics().columns(), 7);
        QCOMPARE(v.pager().pageWidth(), 1600.0);

        QPointer<ScrollModeGridArea> scrolling = v.area();
        v.fixture.preferences.setNavigationMode(QStringLiteral("pagination"));
        runMainQueueTurns(2);
        QVERIFY(!scrolling);
        QCOMPARE(v.view->gridSurface().strategy(), std::optional(GridSurface::Strategy::paged));
        QPointer<LauncherPagedGrid> paged = &v.view->pagedGrid();
        QVERIFY(!paged->cachedPages().isEmpty());
        // Back and forth: a new paged grid, with nothing cached from before.
        v.fixture.preferences.setNavigationMode(QStringLiteral("scroll"));
        runMainQueueTurns(2);
        QVERIFY(!paged);
        QVERIFY(v.area());
        v.fixture.preferences.setNavigationMode(QStringLiteral("something else"));
        runMainQueueTurns(2);
        QCOMPARE(v.view->gridSurface().strategy(), std::optional(GridSurface::Strategy::paged));
        QVERIFY(v.view->pagedGrid().isVisible());
    }

    // A wheel notch never turns to the library; a sideways trackpad swipe past the commit distance
    // does, and one short of it the other way does not turn back.
    void theWheelScrollsAndASidewaysSwipeTurns() {
        ScrollView v(store());
        QVERIFY(v.bar().maximum() > 200);
        const QPoint at = v.background();
        v.wheel(at, {}, QPoint(0, -120));
        v.link.frames(10);
        QCOMPARE(v.pager().page(), 0);
        QCOMPARE(v.pager().presentedOffset(), 0.0);

        v.wheel(at, QPoint(-10, 0), QPoint(-20, 0), Qt::ScrollBegin);
        for (int i = 0; i < 3; ++i)
            v.wheel(at, QPoint(-10, 0), QPoint(-20, 0), Qt::ScrollUpdate);
        v.wheel(at, {}, {}, Qt::ScrollEnd);
        v.link.frames(90);
        QCOMPARE(v.pager().page(), 1);
        QCOMPARE(v.pager().presentedOffset(), -1600.0);
        QCOMPARE(v.area()->library().mapTo(v.view.get(), QPoint(0, 0)).x(), 0);

        // 20 pt the other way on a 1600-pt page falls short of 36 pt: the library stays.
        v.wheel(at, QPoint(10, 0), QPoint(20, 0), Qt::ScrollBegin);
        v.wheel(at, QPoint(10, 0), QPoint(20, 0), Qt::ScrollUpdate);
        v.wheel(at, {}, {}, Qt::ScrollEnd);
        v.link.frames(90);
        QCOMPARE(v.pager().page(), 1);
        QCOMPARE(v.pager().presentedOffset(), -1600.0);
    }

    void aDragOnTheGridBringsInTheLibrary_data() {
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<bool>("showsLibrary");
        QTest::addColumn<int>("page");
        QTest::newRow("30 % sideways") << QPoint(-480, 0) << true << 1;
        QTest::newRow("2 % sideways, short of 36 pt") << QPoint(-32, 0) << true << 0;
        QTest::newRow("upwards") << QPoint(-100, -300) << true << 0;
        QTest::newRow("to the right of the grid") << QPoint(480, 0) << true << 0;
        QTest::newRow("no library") << QPoint(-480, 0) << false << 0;
    }
    void aDragOnTheGridBringsInTheLibrary() {
        QFETCH(QPoint, travel);
        QFETCH(bool, showsLibrary);
        ScrollView v(store(), showsLibrary);
        v.drag(v.background(), travel);
        QTEST(v.pager().page(), "page");
        QCOMPARE(v.pager().presentedOffset(), -1600.0 * v.pager().page());
        QCOMPARE(v.area()->library().isVisible(), showsLibrary);
        // No drag was a tap on anything.
        QVERIFY(!v.fixture.appStore.state().openFolder());
    }

    void withAFolderOpenNothingScrollsOrTurns() {
        ScrollView v(store());
        const QPoint at = v.background();
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {}, {}};
        v.fixture.appStore.state().setFolders({folder});
        v.fixture.appStore.state().setOpenFolder(folder);
        v.link.frames(30);
        QVERIFY(!v.area()
                     ->grid()
                     .page()
                     .cellView(v.area()->grid().visibleItems().first().id())
                     ->content()
                     .isEnabled);
        v.wheel(at, QPoint(-40, 0), QPoint(-80, 0), Qt::ScrollBegin);
        v.wheel(at, {}, {}, Qt::ScrollEnd);
        v.wheel(at, {}, QPoint(0, -120));
        v.link.frames(90);
        QCOMPARE(v.pager().page(), 0);
        QCOMPARE(v.pager().presentedOffset(), 0.0);
    }

    // An icon dragged near the bottom edge scrolls the grid on the grid page only; while the drag
    // runs, the pages do not turn.
    void anIconDragNearTheEdgeScrollsTheGrid() {
        ScrollView v(store());
        LauncherDragController& drag = v.view->drag();
        const QPoint nearBottom(800, 890);
        drag.grid().dragAutoScroll(nearBottom);
        QCOMPARE(v.bar().value(), int(ScrollModeLibraryPagerModel::autoScrollStep));
        drag.grid().dragAutoScroll(QPoint(800, 450));
        QCOMPARE(v.bar().value(), int(ScrollModeLibraryPagerModel::autoScrollStep));

        const LauncherItem item = v.area()->grid().visibleItems().at(9);
        const QRectF frame = *drag.frame(item.id());
        drag.startDrag(item, frame.center(), frame);
        QVERIFY(drag.isDragging());
        QCOMPARE(v.pager().arbiter().owner(), InteractionArbiter::Owner::drag);
        v.wheel(v.background(), QPoint(-40, 0), QPoint(-80, 0), Qt::ScrollBegin);
        v.wheel(v.background(), {}, {}, Qt::ScrollEnd);
        v.link.frames(90);
        QCOMPARE(v.pager().page(), 0);
        drag.cancelDrag();
        v.link.frames(90);
        QVERIFY(!drag.isDragging());
        QCOMPARE(v.pager().arbiter().owner(), InteractionArbiter::Owner::grid);

        // On the library page the grid stays; in the paged mode nothing scrolls it any more.
        v.drag(v.background(), QPoint(-480, 0));
        QCOMPARE(v.pager().page(), 1);
        drag.grid().dragAutoScroll(nearBottom);
        QCOMPARE(v.bar().value(), int(ScrollModeLibraryPagerModel::autoScrollStep));
        QPointer<LauncherVerticalScrollGrid> grid = &v.area()->grid();
        v.fixture.preferences.setNavigationMode(QStringLiteral("pagination"));
        runMainQueueTurns(2);
        QVERIFY(!grid);
        drag.grid().dragAutoScroll(nearBottom);
    }

    // A resize re-bases the library page for the new width without animation.
    void aResizeKeepsTheLibraryInView() {
        ScrollView v(store());
        v.drag(v.background(), QPoint(-480, 0));
        QCOMPARE(v.pager().page(), 1);
        v.view->resize(1200, 800);
        QCOMPARE(v.pager().pageWidth(), 1200.0);
        QCOMPARE(v.pager().presentedOffset(), -1200.0);
        QCOMPARE(v.area()->library().mapTo(v.view.get(), QPoint(0, 0)).x(), 0);
    }
};

QTEST_MAIN(tst_ScrollModeGridArea)
#include "tst_ScrollModeGridArea.moc"
