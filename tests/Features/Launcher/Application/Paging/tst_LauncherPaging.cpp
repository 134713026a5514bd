/*
 * Checks the arithmetic that turns drags, swipes and wheel steps into page changes, and the page
 * model those changes act on. Distances and velocity feed the page turn decision; the accumulator
 * sums events, keeps a velocity tracker and asks for a landing page, while the axis latch decides
 * whether a scroll counts as horizontal or vertical. The deck and page selection checks cover
 * which pages exist and how an index is kept within them. Times are passed in as plain seconds, so
 * the tests need no clock and no waiting.
 */
#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"
#include "Features/Launcher/Application/Paging/LauncherPagingAccumulator.h"
#include "Features/Launcher/Application/Paging/LauncherPagingTuning.h"
#include "Features/Launcher/Application/Paging/LauncherRealPageSelection.h"
#include "Features/Launcher/Application/Paging/LauncherScrollAxisLatch.h"
#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"
#include "Features/Launcher/Application/Paging/WorkspaceDeck.h"

#include <QTest>

using Axis = LauncherScrollAxisLatch::Axis;
using Phase = LauncherScrollAxisLatch::Phase;

// Pages count from 0. Negative translation or velocity means a leftward movement and leads to the
// next page, positive to the previous one.
class tst_LauncherPaging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void distances() {
        // The commit distance does not simply scale with the width: 24 is 3 percent of 800, but 45
        // is less than 3 percent of 2000, which would be 60.
        QCOMPARE(LauncherPagingTuning::commitDistance(800), 24.0);
        QCOMPARE(LauncherPagingTuning::commitDistance(2000), 45.0);
        QCOMPARE(LauncherPagingTuning::flickDistance(800), 6.4);
        // The flick distance has a floor: 0.8 percent of 800 is 6.4, but the same share of 100
        // would be only 0.8, so 6 applies.
        QCOMPARE(LauncherPagingTuning::flickDistance(100), 6.0);
    }

    void targetPage_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("target");
        // This row and the next pin the limit as inclusive: 23 points stay, 24 points turn.
        QTest::newRow("slow drag short of the commit distance") << 1 << 3 << -23.0 << 0.0 << 800.0 << 1;
        QTest::newRow("slow drag at the commit distance") << 1 << 3 << -24.0 << 0.0 << 800.0 << 2;
        QTest::newRow("rightward drag goes back") << 1 << 3 << 24.0 << 0.0 << 800.0 << 0;
        // The travel of 2 points is short of the 6.4 needed at this width, so the velocity has to
        // carry it over.
        QTest::newRow("flick projects past the flick distance") << 0 << 3 << -2.0 << -400.0 << 800.0 << 1;
        // A fast flick outweighs the travel: the content was pulled 10 points to the right, yet
        // the page goes forward.
        QTest::newRow("flick against the translation") << 0 << 3 << 10.0 << -1000.0 << 800.0 << 1;
        // At 359 points per second the velocity is ignored, and 20 points of travel are short of
        // the 24 needed.
        QTest::newRow("below flick speed is a drag") << 0 << 3 << -20.0 << -359.0 << 800.0 << 0;
        QTest::newRow("last page stays") << 2 << 3 << -500.0 << -2000.0 << 800.0 << 2;
        QTest::newRow("single page never moves") << 0 << 1 << -500.0 << -2000.0 << 800.0 << 0;
        // Without a width there is no distance to measure against, so even a long drag keeps the
        // page.
        QTest::newRow("no width") << 1 << 3 << -500.0 << 0.0 << 0.0 << 1;
        QTest::newRow("current page is clamped") << 9 << 3 << 0.0 << 0.0 << 800.0 << 2;
    }

    void targetPage() {
        QFETCH(int, current);
        QFETCH(int, pages);
        QFETCH(double, translation);
        QFETCH(double, velocity);
        QFETCH(double, width);
        // QTEST fetches the expected column itself, which is why "target" has no QFETCH.
        QTEST(LauncherPageTurnDecider::targetPage(current, pages, translation, velocity, width), "target");
    }

    void pointerTargetPage_data() {
        QTest::addColumn<double>("translation");
        QTest::addColumn<double>("predicted");
        QTest::addColumn<int>("target");
        // On the 800-point page used below, 16 percent is 128 points, and exactly 128 already
        // turns.
        QTest::newRow("drag of 16 percent") << -128.0 << 0.0 << 2;
        QTest::newRow("shorter drag") << -127.0 << 0.0 << 1;
        QTest::newRow("predicted end reaches it") << -50.0 << -200.0 << 2;
        // The longer of the actual and the predicted travel decides: 130 passes 128, so a
        // prediction of 10 cannot cancel the turn.
        QTest::newRow("shorter prediction is ignored") << 130.0 << 10.0 << 0;
    }

    void pointerTargetPage() {
        QFETCH(double, translation);
        QFETCH(double, predicted);
        QTEST(LauncherPageTurnDecider::pointerTargetPage(1, 3, translation, predicted, 800), "target");
    }

    // Two events 10 ms or 60 ms apart on a 242-point page, ending at the second.
    void accumulatedSwipesLandByEachPagersRule_data() {
        QTest::addColumn<double>("flickVelocity");
        QTest::addColumn<double>("projection");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("target");
        const double never = LauncherPageTurnDecider::Flick::never;
        QTest::newRow("30 points commit") << 500.0 << 0.0 << -15.0 << 0.06 << 2;
        // Ten points in 10 ms make 1000 points per second, above the 500 required. The next row
        // takes 60 ms for the same travel, about 167 per second, and stays.
        QTest::newRow("10 points at 1000 points per second flick") << 500.0 << 0.0 << -5.0 << 0.01 << 2;
        QTest::newRow("10 points slowly stay") << 500.0 << 0.0 << -5.0 << 0.06 << 1;
        QTest::newRow("below the flick speed stays") << 2000.0 << 0.0 << -5.0 << 0.01 << 1;
        QTest::newRow("no flicks: the travel alone") << never << 0.0 << -5.0 << 0.01 << 1;
        // With flicks switched off, 24 points of travel are enough to go back one page.
        QTest::newRow("rightward goes back") << never << 0.0 << 12.0 << 0.06 << 0;
        // The travel is only 4 points, but the velocity is -400, and projecting it over 0.08 s
        // adds 32 more, 36 in all.
        QTest::newRow("a projected flick") << 360.0 << 0.08 << -2.0 << 0.01 << 2;
    }
    void accumulatedSwipesLandByEachPagersRule() {
        QFETCH(double, flickVelocity);
        QFETCH(double, projection);
        QFETCH(double, delta);
        QFETCH(double, gap);
        LauncherPagingAccumulator accumulator(
            LauncherPagingAccumulator::Thresholds{{flickVelocity, projection}});
        accumulator.add(delta, 1.0);
        accumulator.add(delta, 1.0 + gap);
        QCOMPARE(accumulator.travel(), 2 * delta);
        QTEST(accumulator.landingPage(1, 3, 242, 1.0 + gap), "target");
        // After the reset neither travel nor velocity may remain, otherwise the next swipe would
        // start with part of this one.
        accumulator.resetSwipe();
        QCOMPARE(accumulator.landingPage(1, 3, 242, 1.0 + gap), 1);
        QVERIFY(accumulator.velocity().samples.isEmpty());
    }

    void wheelTurnsPerStepAndCooldown() {
        // One step needs 0.3 of wheel travel, and turns must lie at least 0.15 s apart.
        LauncherPagingAccumulator accumulator(LauncherPagingAccumulator::Thresholds{{}, 0.3, 0.15});
        QCOMPARE(accumulator.wheelTurn(0.2, 1.0), 0);
        QCOMPARE(accumulator.wheelTurn(0.1, 1.0), 1);
        QCOMPARE(accumulator.wheelTurn(1, 1.1), 0); // within the cooldown: the travel stays
        QCOMPARE(accumulator.wheelTravel(), 1.0);
        // The turn at 1.0 is now 0.25 s old, so the waiting travel of 1.0 plus 0.1 counts. It
        // yields one turn, not three, and the remainder is dropped, as the next 0.2 is again too
        // little.
        QCOMPARE(accumulator.wheelTurn(0.1, 1.25), 1);
        // A change of direction starts counting again.
        QCOMPARE(accumulator.wheelTurn(0.2, 2.0), 0);
        QCOMPARE(accumulator.wheelTurn(-0.2, 2.0), 0);
        // The travel is kept as a magnitude with the sign held apart, so -0.2 after 0.2 gives 0.2
        // in direction -1 rather than 0.
        QCOMPARE(accumulator.wheelTravel(), 0.2);
        QCOMPARE(accumulator.wheelDirection(), -1);
        QCOMPARE(accumulator.wheelTurn(-0.1, 2.0), -1);
        QCOMPARE(accumulator.wheelTurn(0, 3.0), 0);
    }

    void velocity() {
        LauncherScrollVelocityTracker tracker;
        QCOMPARE(tracker.velocity(1), 0.0);
        tracker.record(2, 1.0);
        // A single sample has no time span, so it is treated as lasting 1/240 s.
        QCOMPARE(tracker.velocity(1.0), 2.0 * 240);
        tracker.record(4, 1.05);
        // Velocity is the sum of the samples over their time span: 2 + 4 points in 0.05 s make 120
        // points per second.
        QCOMPARE(tracker.velocity(1.05), 6 / 0.05);
        tracker.record(1, 1.2);
        QCOMPARE(tracker.samples.size(), 1); // older than 0.08 s are gone
        QCOMPARE(tracker.velocity(1.2), 240.0);
        tracker.record(1, 0.5); // time went back: a new gesture
        QCOMPARE(tracker.samples.size(), 1);
        tracker.reset();
        QVERIFY(tracker.samples.isEmpty());
    }

    void velocityCountsOnlyTheWindow() {
        LauncherScrollVelocityTracker tracker;
        tracker.record(10, 1.0);
        tracker.record(10, 1.08); // exactly at the cut-off: stays
        QCOMPARE(tracker.samples.size(), 2);
        QCOMPARE(tracker.velocity(1.08), 20 / 0.08);
        // Old samples are left out when the velocity is read too, so a pause before release gives
        // 0 without any new record.
        QCOMPARE(tracker.velocity(1.5), 0.0);
    }

    // The steps share one latch and depend on each other's times, so their order matters.
    void axisLatch() {
        LauncherScrollAxisLatch latch;
        QCOMPARE(latch.resolve(0.5, 0.2, Phase::began, 10), std::nullopt); // too small: undecided
        QCOMPARE(latch.resolve(5, 1, Phase::changed, 10.01), std::optional(Axis::horizontal));
        QCOMPARE(latch.resolve(0, 9, Phase::changed, 10.02), std::optional(Axis::horizontal)); // latched
        QCOMPARE(latch.resolve(0, 9, Phase::changed, 10.32), std::optional(Axis::vertical)); // after a pause
        // The ending event still gets the latched axis; the latch is cleared only after the answer
        // is settled.
        QCOMPARE(latch.resolve(3, 3, Phase::ended, 10.33), std::optional(Axis::vertical));
        QCOMPARE(latch.lockedAxis, std::nullopt); // cleared after the end
        QCOMPARE(latch.resolve(3, 3, Phase::changed, 10.34),
                 std::optional(Axis::vertical)); // a tie is vertical
        // A new gesture drops the latched vertical axis at once, although only 0.01 s has passed.
        QCOMPARE(latch.resolve(9, 0, Phase::began, 10.35), std::optional(Axis::horizontal));
        latch.reset();
        QCOMPARE(latch.lockedAxis, std::nullopt);
        QCOMPARE(LauncherScrollAxisLatch::phase(Qt::ScrollMomentum), Phase::other);
        QCOMPARE(LauncherScrollAxisLatch::phase(Qt::ScrollBegin), Phase::began);
    }

    void deck_data() {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("libraryIndex"); // -1: none
        // The library follows the 3 grid pages, so it has index 3 and the deck has 4 pages.
        QTest::newRow("grid and library") << true << true << 4 << 3;
        QTest::newRow("grid only") << true << false << 3 << -1;
        // With the grid hidden its 3 pages do not count, and the library is shown although its own
        // flag is false.
        QTest::newRow("grid hidden shows the library alone") << false << false << 1 << 0;
    }

    void deck() {
        QFETCH(bool, grid);
        QFETCH(bool, library);
        QFETCH(int, pageCount);
        QFETCH(int, libraryIndex);
        const WorkspaceDeck deck = WorkspaceDeck::make(LauncherNavigationMode::scroll, grid, library, 3);
        QCOMPARE(deck.pageCount(), pageCount);
        QCOMPARE(deck.libraryPageIndex().value_or(-1), libraryIndex);
        QVERIFY(!deck.isLibraryPage(-1));
        QVERIFY(!deck.isLibraryPage(pageCount));
        QCOMPARE(deck.kind(pageCount), std::nullopt);
        if (libraryIndex >= 0)
            QVERIFY(deck.isLibraryPage(libraryIndex));
        // The extra parentheses in the last comparison are needed because the macro would
        // otherwise split its arguments at the comma inside the braces.
        if (grid)
            QCOMPARE(deck.composition.mode, BrowseMode::scrolling);
        else
            QCOMPARE(deck, (WorkspaceDeck{WorkspaceComposition::libraryOnly(), 0}));
    }

    void compositionsCompareModesOnlyWhereTheyShowTheGrid() {
        QVERIFY(!(WorkspaceComposition::gridOnly(BrowseMode::paged) ==
                  WorkspaceComposition::gridOnly(BrowseMode::scrolling)));
        QVERIFY(!(WorkspaceComposition::gridOnly(BrowseMode::paged) ==
                  WorkspaceComposition::gridPlusLibrary(BrowseMode::paged)));
        QCOMPARE(WorkspaceDeck::make(LauncherNavigationMode::pagination, true, false, 2).composition,
                 WorkspaceComposition::gridOnly(BrowseMode::paged));
    }

    void realPages() {
        QCOMPARE(LauncherRealPageSelection::realPages(2, 3, false), QSet<int>{2});
        // The flag decides whether the second page joins the first in the set.
        QCOMPARE(LauncherRealPageSelection::realPages(2, 3, true), (QSet<int>{2, 3}));
        // Indexes are clamped to the page count: 7 of 3 pages becomes 2, and with no pages the
        // answer is 0 rather than -1.
        QCOMPARE(LauncherRealPageSelection::syncTarget(7, 3), 2);
        QCOMPARE(LauncherRealPageSelection::syncTarget(-1, 0), 0);
        QCOMPARE(LauncherRealPageSelection::clampedRealPage(5, 9, 0), 0);
        QCOMPARE(LauncherRealPageSelection::clampedRealPage(5, 9, 3), 2);
        // A first argument that is within range is returned as it is; the 9 plays no part here.
        QCOMPARE(LauncherRealPageSelection::clampedRealPage(1, 9, 3), 1);
    }
};

QTEST_GUILESS_MAIN(tst_LauncherPaging)
#include "tst_LauncherPaging.moc"
