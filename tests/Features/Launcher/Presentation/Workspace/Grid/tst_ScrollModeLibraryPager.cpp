/*
 * Drives the two-page pager, grid on the left and library on the right, with real mouse events,
 * and reads the outcome from its model. Moves reach the model through the pager view, the arbiter
 * decides whether the pages may follow, and frames stepped by hand settle them after the release.
 * The last test leaves the mouse out and checks which changes the strategy widget reports through
 * its callbacks.
 */
#include "Features/Launcher/Presentation/Navigation/InteractionArbiter.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridScrollingStrategy.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPager.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"

#include "Support/ManualFrameLink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// A child that takes its presses, as a cell does.
class Cell : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int releases = 0;

protected:
    // Accepting the press keeps Qt from passing it on to the parent widgets, so the pager can't
    // depend on presses bubbling up from a cell.
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        ++releases;
        event->accept();
    }
};

// Member order matters: the view is built from the model and both page widgets, so it comes last,
// and it is destroyed first, while the model it was given still exists. The model likewise goes
// before the arbiter it points to.
struct Pager {
    ManualFrameLink link;
    InteractionArbiter arbiter;
    ScrollModeLibraryPagerModel model;
    QWidget* grid = new QWidget;
    Cell* cell = new Cell(grid);
    QWidget* library = new QWidget;
    ScrollModeLibraryPager view{model, grid, library};

    Pager() {
        model.setArbiter(&arbiter);
        cell->setGeometry(100, 100, 80, 80);
        view.resize(1200, 700);
        view.show();
    }
    // A left-button drag from the cell's centre by `travel`, in ten moves.
    void drag(QPoint travel) {
        const QPoint start = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = start + travel * step / 10;
            // A move has no button of its own, so the held left button goes in the buttons
            // argument; that is what marks the move as part of a drag.
            QMouseEvent move(QEvent::MouseMove, at, cell->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(cell, &move);
        }
        QTest::mouseRelease(cell, Qt::LeftButton, {}, start + travel);
        // The page is settled only after these frames, so tests read it once the drag has
        // returned.
        link.frames(90);
    }
};

} // namespace

class tst_ScrollModeLibraryPager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout() {
        Pager p;
        QCOMPARE(p.model.pageWidth(), 1200.0);
        QCOMPARE(p.grid->geometry(), QRect(0, 0, 1200, 700));
        QCOMPARE(p.library->geometry(), QRect(1200, 0, 1200, 700));
        p.model.setEnabled(false);
        QVERIFY(p.library->isHidden());
    }

    // A drag that starts on a cell still moves the pages; the cell keeps its own press and release.
    void drags_data() {
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<int>("page");
        QTest::newRow("sideways past 27 pt turns") << QPoint(-40, 5) << 1;
        QTest::newRow("sideways short of it stays") << QPoint(-20, 0) << 0;
        // The 30 pt sideways would be enough to turn, but the 60 pt upwards outweigh it, so
        // direction is decided before distance.
        QTest::newRow("upwards is the grid's") << QPoint(-30, -60) << 0;
        QTest::newRow("within 6 pt decides nothing") << QPoint(-6, 0) << 0;
    }
    void drags() {
        QFETCH(QPoint, travel);
        Pager p;
        p.drag(travel);
        QTEST(p.model.page(), "page");
        QCOMPARE(p.cell->presses, 1);
        QCOMPARE(p.cell->releases, 1);
        // Zero is expected on either page: this offset is what remains of the movement after
        // settling, while presentedOffset also includes the page's own position.
        QCOMPARE(p.model.scrollState().renderedOffset(), 0.0);
    }

    void aBlockedPagerDoesNotMove() {
        Pager p;
        p.arbiter.setDrag(true);
        p.arbiter.dragActiveProvider = [] { return true; };
        // 300 pt is far past the 27 pt that turn a page, so the page can stay at 0 only because
        // the drag holds the input.
        p.drag(QPoint(-300, 0));
        QCOMPARE(p.model.page(), 0);
        QVERIFY(!p.model.isDragActive());
    }

    // The library claims the input halfway: the pages go back and the release turns nothing.
    void aDragThatLosesTheInputSettlesBack() {
        Pager p;
        const QPoint start = p.cell->rect().center();
        // The cell moves with the pages; the pointer's place on the screen does not.
        const QPoint global = p.cell->mapToGlobal(start);
        QTest::mousePress(p.cell, Qt::LeftButton, {}, start);
        for (int x = 10; x <= 200; x += 10) {
            QMouseEvent move(QEvent::MouseMove, start - QPoint(x, 0), global - QPoint(x, 0), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(p.cell, &move);
            p.link.frame();
            if (x == 100) {
                // After 100 pt of travel the pages have moved exactly 100 pt, so the first few
                // points that decide the direction are not subtracted.
                QCOMPARE(p.model.presentedOffset(), -100.0);
                p.arbiter.setLibrary(true);
            }
        }
        // The pointer ends 200 pt from the start, well past the turning distance, so the release
        // must not judge the drag by its total travel.
        QTest::mouseRelease(p.cell, Qt::LeftButton, {}, start - QPoint(200, 0));
        p.link.frames(90);
        QVERIFY(!p.model.isDragActive());
        QCOMPARE(p.model.page(), 0);
        QCOMPARE(p.model.presentedOffset(), 0.0);
    }

    void theStrategyReportsChangesNotFirstValues() {
        ManualFrameLink link;
        ScrollModeLibraryPagerModel model;
        QStringList calls;
        GridScrollingStrategy::Callbacks callbacks;
        callbacks.onAppear = [&] { calls << QStringLiteral("appear"); };
        callbacks.onChangePageWidth = [&](double w) { calls << QStringLiteral("width %1").arg(w); };
        callbacks.onChangeShowsLibrary = [&](bool s) { calls << QStringLiteral("library %1").arg(s); };
        callbacks.onChangeDragActive = [&](bool d) { calls << QStringLiteral("drag %1").arg(d); };
        GridScrollingStrategy strategy(model, new QWidget, new QWidget, callbacks);
        // Values set before the first show are the starting state and stay silent; showing then
        // reports the appearance alone.
        strategy.setPageWidth(800);
        strategy.setShowsLibrary(true);
        strategy.setDragging(false);
        strategy.resize(800, 600);
        strategy.show();
        // Setting 800 again changes nothing and reports nothing, whereas 900 on the next line is
        // reported.
        strategy.setPageWidth(800);
        strategy.setPageWidth(900);
        strategy.setShowsLibrary(false);
        strategy.setDragging(true);
        // Hiding and showing again must not add a second "appear" to the calls, which are compared
        // in order.
        strategy.hide();
        strategy.show();
        QCOMPARE(calls, (QStringList{"appear", "width 900", "library 0", "drag 1"}));
    }
};

QTEST_MAIN(tst_ScrollModeLibraryPager)
#include "tst_ScrollModeLibraryPager.moc"
