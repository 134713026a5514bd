/*
 * Exercises the offset model behind paging, ScrollInteractionState, and the view that draws it,
 * PagedOffsetView. The state keeps a page base and a rendered offset on top of it; settles and
 * gestures change the rendered part as frames arrive, and the view places its content at the sum.
 * Most tests step the frames by hand to see when an offset moves and which completion callbacks
 * run.
 */
#include "Features/Launcher/Presentation/Navigation/PagedOffsetView.h"
#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"

#include "Support/ManualFrameLink.h"

#include <QTest>

#include <cmath>

class tst_ScrollInteractionState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // setPage(1) at 800 from page 0: the base moves, the rendered offset takes it up, nothing moves
    // on screen; the settle eases 21 to 42 % of the way per frame and snaps within 0.1 pt, once.
    void setPageThenSettle() {
        ManualFrameLink link;
        ScrollInteractionState state;
        state.pageWidth = 800;
        state.setPage(1);
        QCOMPARE(state.pageBase(), -800.0);
        QCOMPARE(state.renderedOffset(), 800.0);
        QCOMPARE(state.presentedOffset(), 0.0);
        int completions = 0;
        state.settle(0, [&] { ++completions; });
        double previous = state.renderedOffset();
        int frames = 0;
        // The limit of 200 frames turns a settle that never arrives into a failed check instead of
        // an endless loop.
        while (state.renderedOffset() != 0 && frames < 200) {
            // Alternates 120 Hz and 60 Hz frames, so the bounds have to hold when the frame time
            // keeps changing.
            link.frame(frames % 2 ? 1.0 / 60 : 1.0 / 120);
            ++frames;
            const double covered = (previous - state.renderedOffset()) / previous;
            // The last frame snaps to 0 and so covers the whole remainder, which the per-frame
            // bounds do not allow for.
            if (state.renderedOffset() != 0) {
                QVERIFY2(covered >= 0.2099 && covered <= 0.4201, qPrintable(QString::number(covered)));
                QVERIFY(state.renderedOffset() >= 0.1);
            }
            previous = state.renderedOffset();
        }
        QCOMPARE(state.renderedOffset(), 0.0);
        QCOMPARE(completions, 1);
        QVERIFY(!state.isTicking());
        // Further frames after arrival must not call the completion a second time.
        link.frames(5);
        QCOMPARE(completions, 1);
    }

    void syncPage() {
        ManualFrameLink link;
        ScrollInteractionState state;
        state.pageWidth = 800;
        state.setPage(1);
        int completions = 0;
        state.settle(0, [&] { ++completions; });
        link.frame();
        const double rendered = state.renderedOffset();
        // During a settle only the base moves; the settle goes on and completes.
        state.syncPage(2);
        QCOMPARE(state.pageBase(), -1600.0);
        QCOMPARE(state.renderedOffset(), rendered);
        link.frames(90);
        QCOMPARE(completions, 1);
        QCOMPARE(state.presentedOffset(), -1600.0);
        // At rest a sync is a jump.
        state.setPage(0);
        QCOMPARE(state.renderedOffset(), -1600.0);
        state.syncPage(0);
        QCOMPARE(state.renderedOffset(), 0.0);
        // Within 0.5 pt of the page nothing happens.
        state.pageWidth = 800.4;
        // The base is still 0 here, far from -800.4, so this call moves it. At a width of 800.6
        // the difference is just 0.2 pt and the base stays.
        state.syncPageIfNeeded(1);
        QCOMPARE(state.pageBase(), -800.4);
        state.pageWidth = 800.6;
        state.syncPageIfNeeded(1);
        QCOMPARE(state.pageBase(), -800.4);
    }

    void gestures() {
        ManualFrameLink link;
        ScrollInteractionState state;
        state.pageWidth = 1000;
        int first = 0;
        int second = 0;
        // The argument is the rendered offset to ease to. No frame runs before the next call, so
        // this settle gets nowhere.
        state.settle(300, [&] { ++first; });
        // A second settle drops the first's completion.
        state.settle(0, [&] { ++second; });
        link.frames(90);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);

        // A gesture follows its target exactly, once per frame.
        state.beginInteractiveGesture();
        state.updateInteractiveOffset(-120);
        // The new target waits for the next frame, so several updates within a frame cost one
        // move.
        QCOMPARE(state.renderedOffset(), 0.0);
        link.frame();
        QCOMPARE(state.renderedOffset(), -120.0);
        // Begun during a settle, it runs the settle's completion first.
        state.finishInteractiveGesture();
        int interrupted = 0;
        state.settle(0, [&] { ++interrupted; });
        link.frame();
        // In contrast to a second settle, a gesture runs the pending completion, so whoever waits
        // for the settle is told that it is over.
        state.beginInteractiveGesture();
        QCOMPARE(interrupted, 1);
        state.updateInteractiveOffset(-200);
        link.frame();
        // Cancelled, it stays where it is and drops the pending completion.
        int cancelled = 0;
        state.settle(0, [&] { ++cancelled; });
        state.cancelInteractiveGesture();
        link.frames(90);
        QCOMPARE(state.renderedOffset(), -200.0);
        QCOMPARE(cancelled, 0);
        QVERIFY(!state.isTicking());
    }

    // The offset is rounded in device pixels: -400.25 at 2 is -800.5, which rounds to -801 and
    // gives -400.5. A scale of 0.5 is raised to 1, so 3.4 becomes 3; NaN becomes 0.
    void pixelAlignment_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("aligned");
        QTest::newRow("-400.25 at 2") << -400.25 << 2.0 << -400.5;
        QTest::newRow("-400.25 at 1") << -400.25 << 1.0 << -400.0;
        QTest::newRow("halves away from zero") << 10.5 << 1.0 << 11.0;
        QTest::newRow("negative halves too") << -10.5 << 1.0 << -11.0;
        QTest::newRow("scale below 1 counts as 1") << 3.4 << 0.5 << 3.0;
        QTest::newRow("not a number") << std::nan("") << 2.0 << 0.0;
    }
    void pixelAlignment() {
        QFETCH(double, offset);
        QFETCH(double, scale);
        QTEST(PagedOffsetView::alignedOffset(offset, scale), "aligned");
    }

    void theViewMovesItsContent() {
        ScrollInteractionState state;
        state.pageWidth = 500;
        PagedOffsetView view(state);
        view.resize(500, 300);
        auto* content = new QWidget;
        view.setContent(content);
        // The height of 0 is replaced by the view's own, hence 300 in the geometry below.
        view.setContentSize(QSizeF(1000, 0));
        QCOMPARE(content->geometry(), QRect(0, 0, 1000, 300));
        state.syncPage(1);
        QCOMPARE(content->geometry(), QRect(-500, 0, 1000, 300));
        // Takes effect without a frame: -500 + 120.4 = -379.6, placed at -380.
        state.publishImmediately(120.4);
        QCOMPARE(content->x(), -380);
    }
};

QTEST_MAIN(tst_ScrollInteractionState)
#include "tst_ScrollInteractionState.moc"
