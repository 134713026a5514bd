#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"

#include "Support/ManualFrameLink.h"

#include <QTest>

using namespace std::chrono_literals;
using Phase = ScrollEvent::Phase;

namespace {

ScrollEvent horizontal(double dx, Phase phase, double t, bool momentum = false) {
    return {dx, 0, phase, momentum, true, t};
}

struct Pager {
    ManualFrameLink link;
    InteractionArbiter arbiter;
    ScrollModeLibraryPagerModel model;

    explicit Pager(double width = 1200) {
        model.setArbiter(&arbiter);
        model.setPageWidth(width);
    }
    void settle() { link.frames(90); }
    // A swipe of `dx` split over two events, ended by its phase.
    void swipe(double dx, double t = 1) {
        model.handleScroll(horizontal(0, Phase::began, t));
        model.handleScroll(horizontal(dx / 2, Phase::changed, t + 0.01));
        model.handleScroll(horizontal(dx / 2, Phase::changed, t + 0.02));
        model.handleScroll(horizontal(0, Phase::ended, t + 0.03));
    }
};

} // namespace

class tst_ScrollModeLibraryPagerModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The commit distance on a 1200-point page is 27 points.
    void swipes_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<int>("page");
        QTest::newRow("20 pt settles back") << -20.0 << 0;
        QTest::newRow("30 pt turns") << -30.0 << 1;
        QTest::newRow("rightward on the grid page") << 60.0 << 0;
    }
    void swipes() {
        QFETCH(double, dx);
        Pager p;
        p.swipe(dx);
        p.settle();
        QTEST(p.model.page(), "page");
        QCOMPARE(p.model.scrollState().renderedOffset(), 0.0);
        QCOMPARE(p.model.presentedOffset(), -1200.0 * p.model.page());
    }

    void momentumAfterACommitIsSwallowed() {
        Pager p;
        p.swipe(-40);
        QCOMPARE(p.model.page(), 1);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(p.model.handleScroll(horizontal(-30, Phase::changed, 1.03 + i * 0.01, true)));
        p.settle();
        QCOMPARE(p.model.page(), 1);
        QVERIFY(p.model.isConsumed());
        // A new gesture goes back.
        p.link.advance(0.3);
        p.swipe(40, 2);
        p.settle();
        QCOMPARE(p.model.page(), 0);
    }

    // A wheel has no phases: it commits 70 ms after its last event.
    void aWheelCommitsAfterItsLastEvent() {
        Pager p;
        const ScrollEvent notch{-16, 0, Phase::other, false, false, 1};
        QVERIFY(p.model.handleScroll(notch));
        p.link.advance(0.05);
        QVERIFY(p.model.handleScroll({-16, 0, Phase::other, false, false, 1.05}));
        p.link.advance(0.069);
        QCOMPARE(p.model.page(), 0);
        p.link.advance(0.002);
        QCOMPARE(p.model.page(), 1);
    }

    void verticalAndUndecidedScrollsAreTheGrids() {
        Pager p;
        QVERIFY(!p.model.handleScroll({0, -5, Phase::began, false, true, 1}));
        // A diagonal gesture whose first decisive event was vertical stays vertical.
        QVERIFY(!p.model.handleScroll({8, -6, Phase::changed, false, true, 1.01}));
        QVERIFY(!p.model.handleScroll({0.5, 0.2, Phase::began, false, true, 2}));
        p.settle();
        QCOMPARE(p.model.page(), 0);
    }

    void blockedOrDisabled() {
        Pager p;
        p.arbiter.setDrag(true);
        p.arbiter.dragActiveProvider = [] { return true; };
        p.swipe(-60);
        p.model.beginPointerDrag();
        QVERIFY(!p.model.isDragActive());
        // Healed once the drag is really over.
        p.arbiter.dragActiveProvider = [] { return false; };
        p.swipe(-60, 3);
        QCOMPARE(p.model.page(), 1);
        // Without the library the page goes back to the grid at once and nothing pages.
        p.model.setEnabled(false);
        QCOMPARE(p.model.page(), 0);
        QCOMPARE(p.model.presentedOffset(), 0.0);
        QVERIFY(!p.model.handleScroll(horizontal(0, Phase::began, 5)));
    }

    void pointerDrags() {
        Pager p;
        p.model.beginPointerDrag();
        QVERIFY(p.model.isDragActive());
        p.model.updatePointerDrag(-500);
        p.link.frame();
        QCOMPARE(p.model.scrollState().renderedOffset(), -500.0);
        // A scroll that begins while the pointer drags cancels the drag first.
        p.model.handleScroll(horizontal(0, Phase::began, 1));
        QVERIFY(!p.model.isDragActive());
        p.model.handleScroll(horizontal(0, Phase::ended, 1.01));
        p.settle();
        QCOMPARE(p.model.page(), 0);

        p.model.beginPointerDrag();
        p.model.updatePointerDrag(-300);
        p.model.endPointerDrag(-300);
        p.settle();
        QCOMPARE(p.model.page(), 1);
        p.model.beginPointerDrag();
        p.model.updatePointerDrag(-300); // nothing right of the library
        p.link.frame();
        QCOMPARE(p.model.scrollState().renderedOffset(), 0.0);
        p.model.cancelPointerDrag();
        p.settle();
        QCOMPARE(p.model.page(), 1);
    }

    // A new width re-bases the current page without animation: the library stays fully in view.
    void resizing() {
        Pager p;
        p.swipe(-40);
        p.settle();
        p.model.setPageWidth(900);
        QCOMPARE(p.model.presentedOffset(), -900.0);
        QVERIFY(!p.model.scrollState().isTicking());
    }
};

QTEST_MAIN(tst_ScrollModeLibraryPagerModel)
#include "tst_ScrollModeLibraryPagerModel.moc"
