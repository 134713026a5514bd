/*
 * Drives a LauncherPagingController with synthetic trackpad, wheel and pointer input and checks
 * which page it lands on, which flags it raises and where the picture stands. Paging owns the
 * hand-driven frame link, the app store and the controller, so time passes when a test asks for
 * it. A typical test sends events, runs frames until the settle arrives, then reads the page from
 * the shared LauncherState and the offsets from the controller's scroll state. In those offsets
 * the page base is minus page times width, and base plus rendered offset gives the presented one.
 */
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Navigation/LauncherRubberBand.h"
#include "Features/Launcher/Presentation/Navigation/PointerPagingGesture.h"

#include "Host/FrameClock.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/ManualFrameLink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using Phase = ScrollEvent::Phase;

namespace {

// Titles and paths carry the index, so no two items are alike. The count is what matters here:
// with 16 cells to a page it decides how many grid pages exist.
QList<LauncherItem> apps(int count) {
    QList<LauncherItem> items;
    for (int i = 0; i < count; ++i)
        items.append(LauncherItem::app(
            {QStringLiteral("App %1").arg(i), {}, QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt}));
    return items;
}

// The two flags are momentum, then precise: a trackpad event is precise and not momentum. A
// negative dx moves towards the next page.
ScrollEvent trackpad(double dx, Phase phase, double t, double dy = 0) {
    return {dx, dy, phase, false, true, t};
}

// Takes dy first and dx last, the other way round from trackpad(), because most wheel tests turn
// pages with vertical notches. Phase::other and a cleared precise flag are what make it a wheel
// event.
ScrollEvent wheel(double dy, double t, double dx = 0) {
    return {dx, dy, Phase::other, false, false, t};
}

// The hub on a 4 x 4 grid with `items` apps (three pages for 40), page width 1000, and the frame
// link and main clock driven by hand.
struct Paging {
    // Declared first so that the hand-driven time is in place before the fixture and controller
    // are built and outlives both. The controller in turn refers to the fixture's app store, so it
    // has to come last.
    ManualFrameLink link;
    HubFixture fixture;
    LauncherPagingController controller{fixture.appStore};

    // Sets the preferences and the items before the page, since the page count follows from them.
    // Tests that need the library switch it on afterwards.
    Paging(const QString& store, int items = 40, int page = 0)
        : fixture(store) {
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(false);
        fixture.preferences.setNavigationMode(QStringLiteral("pagination"));
        state().setFilteredItems(apps(items));
        state().setCurrentPage(page);
        controller.updatePageWidth(1000);
        // Puts the base at the start page with a rendered offset of 0. Without it a test starting
        // on page 1 would begin with the picture still on page 0.
        controller.scrollState().syncPage(page);
    }
    LauncherState& state() { return fixture.appStore.state(); }
    int page() { return state().currentPage(); }
    // Wheel events are stamped with the hand-driven clock, so link.advance() is what moves them
    // through the cooldown.
    double now() const { return FrameClock::seconds(MainClock::current().now()); }
    void scroll(const ScrollEvent& event) { controller.handleScroll(event, 1000); }
    void wheelAt(double dy) { scroll(wheel(dy, now())); }
    // Enough frames for any settle to arrive.
    void settle() { link.frames(90); }
    // A trackpad swipe: began, one changed event per delta 0.1 s apart, ended 0.3 s after the last.
    void swipe(const QList<double>& deltas) {
        // The start time is arbitrary, since what counts is the spacing. With two deltas the
        // events fall at 10, 10.1, 10.2 and 10.5 s.
        double t = 10;
        scroll(trackpad(0, Phase::began, t));
        for (double d : deltas)
            scroll(trackpad(d, Phase::changed, t += 0.1));
        // The pause before the end keeps these swipes slow, so the distance decides. flick()
        // instead ends at the very time of its last delta.
        scroll(trackpad(0, Phase::ended, t + 0.3));
    }
};

} // namespace

class tst_LauncherPagingController : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // The grid holds 4 x 4 = 16 items a page, rounded up: 17 items need 2 pages, and the library
    // adds a third. An empty grid still counts as one page.
    void derivedCounts_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("gridPages");
        QTest::addColumn<int>("pages");
        QTest::newRow("no items still one page") << 0 << false << 1 << 1;
        QTest::newRow("a full page") << 16 << false << 1 << 1;
        QTest::newRow("one more") << 17 << false << 2 << 2;
        QTest::newRow("library after the grid") << 17 << true << 2 << 3;
    }
    void derivedCounts() {
        QFETCH(int, items);
        QFETCH(bool, library);
        Paging p(store(), items);
        p.fixture.preferences.setShowsAppLibrary(library);
        QTEST(p.controller.gridPageCount(), "gridPages");
        QTEST(p.controller.pageCount(), "pages");
        // The current page is 0 in each row, so even with the library shown the controller must
        // not report being on it.
        QCOMPARE(p.controller.isOnLibraryPage(), false);
    }

    // 20 apps fill grid pages 0 and 1, which puts the library, when shown, at index 2.
    void clampCurrentPage_data() {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("clamped");
        QTest::newRow("library only goes to 0") << false << true << 2 << 0;
        QTest::newRow("the library page stays") << true << true << 2 << 2;
        // Page 3 lies beyond the library at 2, yet it falls back to 1, the last grid page, and not
        // to the library.
        QTest::newRow("past the library") << true << true << 3 << 1;
        QTest::newRow("past the grid") << true << false << 5 << 1;
        QTest::newRow("inside") << true << false << 1 << 1;
    }
    void clampCurrentPage() {
        QFETCH(bool, grid);
        QFETCH(bool, library);
        QFETCH(int, page);
        Paging p(store(), 20);
        p.fixture.preferences.setShowsAppGrid(grid);
        p.fixture.preferences.setShowsAppLibrary(library);
        p.state().setCurrentPage(page);
        p.controller.clampCurrentPage();
        QTEST(p.page(), "clamped");
    }

    // Zero, negative, NaN and infinite widths must leave the last good width in both the
    // controller and its scroll state. Offsets are multiples of that width, so one bad value would
    // spoil the page base.
    void pageWidthIgnoresWhatIsNoWidth() {
        Paging p(store());
        for (double width : {0.0, -10.0, std::nan(""), std::numeric_limits<double>::infinity()})
            p.controller.updatePageWidth(width);
        QCOMPARE(p.controller.pageWidth(), 1000.0);
        QCOMPARE(p.controller.scrollState().pageWidth, 1000.0);
    }

    void animatedTurns() {
        Paging p(store());
        // Counts the lines already in the log, so that mid(lines) below sees just what this test
        // adds.
        const int lines = int(logLines(QStringLiteral("paging.page:")).size());
        // Page 0 is already current and -3 clamps to it, so neither call starts a transition or
        // writes a log line.
        p.controller.animateToPage(0, true);
        p.controller.animateToPage(-3, true);
        QVERIFY(!p.controller.isPageTransitioning());
        // With 40 items the last page is 2, so 5 clamps to it. The page number changes at once;
        // the animation only catches the picture up.
        p.controller.animateToPage(5, true);
        QCOMPARE(p.page(), 2);
        QVERIFY(p.controller.isPageTransitioning());
        // The picture has not moved: the offset takes up the new base.
        QCOMPARE(p.controller.scrollState().presentedOffset(), 0.0);
        // The base jumped from 0 to -2000 and the rendered offset took up +2000, hence a presented
        // offset of 0. The settle then brings the rendered part to 0, leaving -2000.
        QCOMPARE(p.controller.scrollState().renderedOffset(), 2000.0);
        p.settle();
        QVERIFY(!p.controller.isPageTransitioning());
        QVERIFY(!p.controller.isPagingInteractionActive());
        QCOMPARE(p.controller.scrollState().presentedOffset(), -2000.0);
        const QStringList logged = logLines(QStringLiteral("paging.page:")).mid(lines);
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.first().endsWith(QStringLiteral("paging.page: 0 -> 2")));
    }

    // Sets up its own fixture because Paging's constructor gives the controller a width. With none
    // there is no distance to animate: the page clamps and changes, but no transition starts and a
    // drag flip is refused.
    void withoutAWidthATurnJumps() {
        ManualFrameLink link;
        HubFixture fixture(store());
        fixture.appStore.state().setFilteredItems(apps(40));
        LauncherPagingController controller(fixture.appStore);
        controller.animateToPage(5, true);
        QCOMPARE(fixture.appStore.state().currentPage(), 2);
        QVERIFY(!controller.isPageTransitioning());
        QVERIFY(!controller.performSmoothPageFlipDuringDrag(1));
    }

    // A second animated turn during the first: the first's completion runs when it is superseded and
    // never clears the second's flag.
    void settleTokens() {
        Paging p(store());
        QSignalSpy transitions(&p.controller, &LauncherPagingController::isPageTransitioningChanged);
        p.controller.animateToPage(1, true);
        p.link.frames(3);
        // Three frames are too few for the first turn to arrive, so this call supersedes it in
        // mid-settle.
        p.controller.animateToPage(2, true);
        QCOMPARE(transitions.size(), 3); // true, false (the first's flush), true
        QVERIFY(p.controller.isPageTransitioning());
        // A few frames into the second turn the flag must still be up. A late completion of the
        // first turn, not checked against the turn it belongs to, would have lowered it.
        p.link.frames(4);
        QVERIFY(p.controller.isPageTransitioning());
        p.settle();
        QVERIFY(!p.controller.isPageTransitioning());
        QCOMPARE(transitions.size(), 4);

        // A drag turn whose page was changed meanwhile keeps its flag until the next gesture.
        QVERIFY(p.controller.performSmoothPageFlipDuringDrag(1));
        // Asking again straight away, with no frame in between, is refused.
        QVERIFY(!p.controller.performSmoothPageFlipDuringDrag(1));
        p.state().setCurrentPage(0);
        p.settle();
        QVERIFY(p.controller.isSwipeSettling());
        // A swipe that begins and ends without a delta is gesture enough to take over the
        // left-over flag, which then falls when its own settle completes.
        p.swipe({});
        p.settle();
        QVERIFY(!p.controller.isSwipeSettling());
    }

    // The travel is the sum of the deltas. -12 and -11.5 give 23.5 pt, which springs back; -12 and
    // -12 give 24 pt, which turns. At the first and last page even 80 pt outwards leads nowhere.
    void swipeDecisions_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<double>>("deltas");
        QTest::addColumn<int>("target");
        QTest::newRow("slow swipe short of 24 pt") << 1 << QList<double>{-12, -11.5} << 1;
        QTest::newRow("slow swipe of 24 pt turns") << 1 << QList<double>{-12, -12} << 2;
        QTest::newRow("slow swipe back") << 1 << QList<double>{12, 12} << 0;
        QTest::newRow("first page does not move right") << 0 << QList<double>{40, 40} << 0;
        QTest::newRow("last page does not move left") << 2 << QList<double>{-40, -40} << 2;
    }
    void swipeDecisions() {
        QFETCH(int, start);
        QFETCH(QList<double>, deltas);
        Paging p(store(), 40, start);
        p.swipe(deltas);
        // The flag goes up at the end of the swipe whether or not the page turns, because
        // springing back is a settle too.
        QVERIFY(p.controller.isSwipeSettling());
        p.settle();
        QTEST(p.page(), "target");
        QVERIFY(!p.controller.isSwipeSettling());
        QCOMPARE(p.controller.scrollState().renderedOffset(), 0.0);
    }

    void edgesStopTheFingers() {
        Paging p(store());
        p.scroll(trackpad(0, Phase::began, 1));
        p.scroll(trackpad(80, Phase::changed, 1.01));
        // Finger movement reaches the rendered offset on the next frame, so the checks need one.
        p.link.frame();
        QCOMPARE(p.controller.scrollState().renderedOffset(), 0.0);
        // The travel is now far beyond a page, but one swipe can pull the picture no further than
        // one page width, here 1000 pt.
        p.scroll(trackpad(-2500, Phase::changed, 1.02));
        p.link.frame();
        QCOMPARE(p.controller.scrollState().renderedOffset(), -1000.0);
        // The third argument blocks positive offsets, as on the first page, and the fourth
        // negative ones, as on the last. An offset in the free direction comes back unchanged, and
        // NaN becomes 0.
        QCOMPARE(LauncherRubberBand::apply(-30, 1000, false, true), 0.0);
        QCOMPARE(LauncherRubberBand::apply(30, 1000, true, false), 0.0);
        QCOMPARE(LauncherRubberBand::apply(30, 1000, false, true), 30.0);
        QCOMPARE(LauncherRubberBand::apply(std::nan(""), 1000, false, false), 0.0);
    }

    // A flick at +400 pt/s projects 0.08 s on: it turns back once translation + 32 reaches 8 pt.
    void flick_data() {
        // Total travel is -30.25 + 6.25 = -24 in the first row and -30.75 + 6.25 = -24.5 in the
        // second; adding 32 gives 8 and 7.5. Both have the 24 pt that would turn a slow swipe on
        // to page 2, but the flick back overrules that.
        QTest::addColumn<double>("first");
        QTest::addColumn<int>("target");
        QTest::newRow("projected 8 pt turns back") << -30.25 << 0;
        QTest::newRow("projected 7.5 pt stays") << -30.75 << 1;
    }
    void flick() {
        QFETCH(double, first);
        Paging p(store(), 40, 1);
        p.scroll(trackpad(0, Phase::began, 0));
        // Half a second before the next delta, so this large step adds to the travel without
        // entering the release velocity.
        p.scroll(trackpad(first, Phase::changed, 0.5));
        // 6.25 pt over 1/64 s: 400 pt/s.
        p.scroll(trackpad(3.125, Phase::changed, 1.0));
        // 1.015625 is 1 + 1/64, which binary floating point holds exactly, as it does the deltas.
        // Decimal times such as 1.016 would blur the speed at the 8 pt boundary.
        p.scroll(trackpad(3.125, Phase::changed, 1.015625));
        p.scroll(trackpad(0, Phase::ended, 1.015625));
        p.settle();
        QTEST(p.page(), "target");
    }

    // 300 pt would be plenty to turn the page had the swipe ended normally; a cancelled phase
    // discards that decision.
    void momentumAndCancelledSwipesStay() {
        Paging p(store(), 40, 1);
        p.scroll(trackpad(0, Phase::began, 0));
        p.scroll(trackpad(-300, Phase::changed, 0.1));
        p.scroll(trackpad(0, Phase::cancelled, 0.2));
        p.settle();
        QCOMPARE(p.page(), 1);
        // Ten momentum events add up to 2000 pt, two whole pages. They arrive after the fingers
        // have lifted, so they must neither turn the page nor open a new interaction.
        for (int i = 0; i < 10; ++i)
            p.scroll({-200, 0, Phase::changed, true, true, 0.3 + i * 0.01});
        p.settle();
        QCOMPARE(p.page(), 1);
        QVERIFY(!p.controller.isPagingInteractionActive());
    }

    // A new swipe while a settle is more than half a page from rest makes the page mostly on screen
    // the current one, without moving the picture.
    void rebasingOnTheVisiblePage_data() {
        // A frame covers 42 % of what is left: 1000 pt becomes 580, then about 336. Half a page is
        // 500 pt, so the two rows fall on either side of it.
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("page");
        QTest::newRow("580 pt from rest: back to page 0") << 1 << 0;
        QTest::newRow("336 pt from rest: stays on page 1") << 2 << 1;
    }
    void rebasingOnTheVisiblePage() {
        QFETCH(int, frames);
        Paging p(store());
        p.controller.animateToPage(1, true);
        p.link.frames(frames);
        // In the first row this is -1000 + 580 = -420. After the rebase to page 0 the base is 0
        // and the rendered offset must be -420, which gives the same picture.
        const double presented = p.controller.scrollState().presentedOffset();
        p.scroll(trackpad(0, Phase::began, 5));
        QTEST(p.page(), "page");
        QVERIFY(!p.controller.isPageTransitioning()); // the superseded turn cleared its own flag
        QCOMPARE(p.controller.scrollState().presentedOffset(), presented);
        p.link.frame();
        QCOMPARE(p.controller.scrollState().presentedOffset(), presented);
    }

    // A notch turns the page at once and starts a cooldown that still holds at 0.1 s and is over
    // by 0.15 s.
    void wheelCooldown() {
        Paging p(store());
        p.wheelAt(-16);
        QCOMPARE(p.page(), 1);
        p.wheelAt(-16);
        p.link.advance(0.1);
        p.wheelAt(-16);
        QCOMPARE(p.page(), 1);
        // 0.15 s after the turn but just 0.05 s after the last blocked notch: blocked notches do
        // not prolong the cooldown.
        p.link.advance(0.05);
        p.wheelAt(-16);
        QCOMPARE(p.page(), 2);

        // Reversing discards the travel: sub-point steps on the locked axis.
        p.link.advance(0.2);
        // The earlier notches locked the vertical axis and that lock still holds, which is why
        // steps under 1 pt count here.
        p.wheelAt(0.2);
        p.link.advance(0.01);
        p.wheelAt(-0.2);
        // The value is a magnitude. Had the travel survived the reversal it would be 0.4, or 0 as
        // a signed sum; 0.2 shows that counting began again with this step.
        QCOMPARE(p.controller.wheelAccumulatedSinceFlip(), 0.2);
        QCOMPARE(p.page(), 2);
        p.link.advance(0.01);
        // Brings the travel to 0.4, enough for a turn. It cannot leave the last page, yet the
        // counter goes back to 0 as after a real one.
        p.wheelAt(-0.2);
        QCOMPARE(p.page(), 2); // the last page: the turn clamps
        QCOMPARE(p.controller.wheelAccumulatedSinceFlip(), 0.0);
    }

    // A turn that has nowhere to go still spends the notch. The opposite notch is ignored 0.1 s
    // later and works at 0.15 s, just as after a turn that moved.
    void aClampedWheelTurnRestartsTheCooldown() {
        Paging p(store());
        p.wheelAt(16); // towards the previous page, on the first
        QCOMPARE(p.page(), 0);
        QCOMPARE(p.controller.wheelAccumulatedSinceFlip(), 0.0);
        p.link.advance(0.1);
        p.wheelAt(-16);
        QCOMPARE(p.page(), 0);
        p.link.advance(0.05);
        p.wheelAt(-16);
        QCOMPARE(p.page(), 1);
    }

    void horizontalWheelAndSubPointDeltas() {
        Paging p(store());
        p.wheelAt(-0.9); // no axis locks below 1 pt
        QCOMPARE(p.controller.wheelAccumulatedSinceFlip(), 0.0);
        // The sign differs from the trackpad's: there a positive dx goes back a page, while on a
        // wheel a positive deltaX goes forward. A vertical wheel goes forward on a negative
        // deltaY.
        p.scroll(wheel(0, p.now(), 16)); // a positive deltaX turns to the next page
        QCOMPARE(p.page(), 1);
    }

    void whatIsDropped() {
        Paging p(store());
        // A folder open: nothing at all, not even the latch.
        p.state().setOpenFolder(FolderInfo{QStringLiteral("f"), QStringLiteral("Folder"), {}, {}});
        p.wheelAt(-16);
        p.scroll(trackpad(0, Phase::began, 1));
        QCOMPARE(p.page(), 0);
        // The lowest double is the latch's untouched state. Any other value would mean that an
        // event had got past the open-folder check.
        QCOMPARE(p.controller.scrollAxisLatch().lastEventAt, std::numeric_limits<double>::lowest());
        QCOMPARE(p.controller.wheelLastDirection(), 0);
        p.controller.beginPointerPagingIfNeeded();
        QVERIFY(!p.controller.pointerDragActive());
        p.state().setOpenFolder(std::nullopt);

        // Deltas or times that are not numbers.
        p.scroll(wheel(std::nan(""), p.now()));
        // NaN compares false with everything, so unless it is dropped at the start it could slip
        // through the cooldown and threshold comparisons.
        p.scroll(wheel(-16, std::nan("")));
        QCOMPARE(p.page(), 0);
        // A drag owns the input.
        p.controller.arbiter().setDrag(true);
        p.wheelAt(-16);
        QCOMPARE(p.page(), 0);
        // Lifts the drag's hold on the input. The next notch turns the page with no time having
        // passed, so the dropped ones did not start a cooldown.
        p.controller.arbiter().heal();
        p.wheelAt(-16);
        QCOMPARE(p.page(), 1);
    }

    void theLibraryPageKeepsItsVerticalScrolling() {
        // 20 apps make grid pages 0 and 1, so page 2 becomes the library once the preference below
        // is set.
        Paging p(store(), 20, 2);
        p.fixture.preferences.setShowsAppLibrary(true);
        QVERIFY(p.controller.isOnLibraryPage());
        // (0.4, 0.3) locks nothing; (0, 3) locks vertical: the gesture is the library's.
        p.scroll(trackpad(0.4, Phase::began, 1, 0.3));
        QVERIFY(!p.controller.scrollAxisLatch().lockedAxis);
        p.scroll(trackpad(0, Phase::changed, 1.01, 3));
        QCOMPARE(p.controller.scrollAxisLatch().lockedAxis, LauncherScrollAxisLatch::Axis::vertical);
        QVERIFY(!p.controller.isUserSwiping());
        // Vertical wheel travel turns pages on the grid, but here it has to be left for the
        // library's own scrolling.
        p.wheelAt(-16);
        QCOMPARE(p.page(), 2);
        // A horizontal swipe still turns back to the grid.
        p.scroll(trackpad(6, Phase::began, 3));
        p.scroll(trackpad(40, Phase::changed, 3.1));
        p.scroll(trackpad(0, Phase::ended, 3.2));
        // Read without running frames: the page number changes when the gesture ends, and the
        // settle that follows moves just the picture.
        QCOMPARE(p.page(), 1);
    }

    void timestampsGoingBackwards() {
        Paging p(store(), 40, 1);
        p.scroll(trackpad(0, Phase::began, 100));
        p.scroll(trackpad(-20, Phase::changed, 100.01));
        // The clock jumps back: the velocity samples before it are dropped, the axis decided anew.
        p.scroll(trackpad(-1, Phase::changed, 50));
        // Just the sample at 50 s remains. Keeping one from 100.01 s would make the time between
        // samples negative, and the velocity with it.
        QCOMPARE(p.controller.velocityTracker().samples.size(), 1);
        p.scroll(trackpad(-3, Phase::changed, 50.01));
        // The travel outlives the clock jump: 20 + 1 + 3 = 24 pt, exactly what a slow swipe needs.
        p.scroll(trackpad(0, Phase::ended, 50.5));
        p.settle();
        QCOMPARE(p.page(), 2); // 24 pt of travel
    }

    // Cancelling leaves the picture under way at -300 pt and starts no settle, so 90 further
    // frames change nothing. The page number stays as well.
    void cancelInteractiveStopsWhereItIs() {
        Paging p(store(), 40, 1);
        p.scroll(trackpad(0, Phase::began, 1));
        p.scroll(trackpad(-300, Phase::changed, 1.01));
        p.link.frame();
        p.controller.cancelInteractive();
        QVERIFY(!p.controller.isUserSwiping());
        QCOMPARE(p.controller.scrollState().renderedOffset(), -300.0);
        p.settle();
        QCOMPARE(p.controller.scrollState().renderedOffset(), -300.0);
        QCOMPARE(p.page(), 1);
    }

    void aResizeDuringASettleRebasesWithoutAJump() {
        Paging p(store());
        p.controller.animateToPage(1, true);
        p.link.frames(2);
        // About 336 pt after two frames. It measures the distance to the page's resting place, so
        // the resize may move the base from -1000 to -800 but must leave this value alone.
        const double rendered = p.controller.scrollState().renderedOffset();
        p.controller.updatePageWidth(800);
        QCOMPARE(p.controller.scrollState().pageBase(), -800.0);
        QCOMPARE(p.controller.scrollState().renderedOffset(), rendered);
        p.settle();
        QCOMPARE(p.controller.scrollState().presentedOffset(), -800.0);
        // The settle's completion lowers this flag, so it also shows that the resize did not lose
        // the running settle.
        QVERIFY(!p.controller.isPageTransitioning());
    }

    // At a width of 1000, 150 pt of travel is not yet enough and 160 pt is. A prediction can
    // decide alone: -200 turns on even though the pointer is 50 pt the other way.
    void pointerDecisions_data() {
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("predicted");
        QTest::addColumn<int>("target");
        QTest::newRow("15 % with a predicted 10 % stays") << 150.0 << 100.0 << 1;
        QTest::newRow("predicted -20 % turns on") << 50.0 << -200.0 << 2;
        QTest::newRow("16 % back") << 160.0 << 0.0 << 0;
    }
    void pointerDecisions() {
        QFETCH(double, translation);
        QFETCH(double, predicted);
        Paging p(store(), 40, 1);
        p.controller.beginPointerPagingIfNeeded();
        QVERIFY(p.controller.pointerDragActive());
        QVERIFY(p.controller.isUserPagingGestureActive());
        // As with a swipe, the translation shows up on the next frame, and with pages on both
        // sides it is followed one to one.
        p.controller.updatePointerPaging(translation);
        p.link.frame();
        QCOMPARE(p.controller.scrollState().renderedOffset(), translation);
        p.controller.finishPointerPaging(translation, predicted);
        p.settle();
        QTEST(p.page(), "target");
        QVERIFY(!p.controller.isPagingInteractionActive());
    }

    // The gesture on the grid background: what a drag of the pointer does.
    void pointerGesture_data() {
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("taken");
        QTest::newRow("30 % to the left turns") << QPoint(-300, 10) << 1 << true;
        QTest::newRow("10 % stays") << QPoint(-100, 0) << 0 << true;
        // 250 pt sideways would be enough to turn the page, but the drag is mostly vertical. The
        // gesture still takes it, so no click results.
        QTest::newRow("vertical does not page") << QPoint(-250, -400) << 0 << true;
        QTest::newRow("below 6 pt is a click") << QPoint(-4, 0) << 0 << false;
    }
    void pointerGesture() {
        QFETCH(QPoint, travel);
        Paging p(store());
        QWidget surface;
        surface.resize(1000, 700);
        int taps = 0;
        struct TapCounter : QObject {
            int* taps;
            explicit TapCounter(int* t)
                : taps(t) {}
            bool eventFilter(QObject*, QEvent* event) override {
                // Counts releases that get this far. Returning false lets the event carry on to
                // the widget.
                if (event->type() == QEvent::MouseButtonRelease)
                    ++*taps;
                return false;
            }
        } counter(&taps);
        // Filters run last installed first: the counter sees what the gesture lets through.
        surface.installEventFilter(&counter);
        PointerPagingGesture gesture(&surface, p.controller, [] { return false; });
        const QPoint start(600, 300);
        QTest::mousePress(&surface, Qt::LeftButton, {}, start);
        // Ten small moves instead of one jump, so that the gesture passes its 6 pt threshold on
        // the way as a real drag would. The left button is reported as held throughout.
        for (int step = 1; step <= 10; ++step) {
            QMouseEvent move(QEvent::MouseMove, start + travel * step / 10,
                             surface.mapToGlobal(start + travel * step / 10), Qt::NoButton, Qt::LeftButton,
                             {});
            move.setTimestamp(1000 + step * 100);
            QApplication::sendEvent(&surface, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, start + travel, surface.mapToGlobal(start + travel),
                            Qt::LeftButton, Qt::NoButton, {});
        // A full second after the last move, so the pointer is at rest when it is let go.
        release.setTimestamp(3000);
        QApplication::sendEvent(&surface, &release);
        p.settle();
        QTEST(p.page(), "target");
        // No counted release means that the gesture swallowed it. The 4 pt row expects the
        // opposite: a click has to reach what lies beneath.
        QTEST(taps == 0, "taken");
    }
};

// The test class is defined in a .cpp file, so moc's output has to be included here for Q_OBJECT
// to link.
QTEST_MAIN(tst_LauncherPagingController)
#include "tst_LauncherPagingController.moc"
