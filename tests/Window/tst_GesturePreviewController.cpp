/*
 * Drives GesturePreviewController without real time: the tests report pinch progress, fire frames
 * through a ManualFrameLink and compare the displayed value, the opacity and the callbacks that
 * ran. The first tests set up a bare controller for the alpha curve, the fades and the transition
 * tokens; the later ones use PreviewRig, which logs callbacks and hands out the tokens. There a
 * gesture goes from `applyGestureProgress()`, with or without `registerCommit()`, to
 * `finishGesture()` or `cancel()`. The order matters, since the ending depends on the progress and
 * the commit reported before it.
 */
#include "Support/ManualFrameLink.h"

#include "Window/GesturePreviewController.h"

#include <QTest>
#include <QWidget>

namespace {

using Mode = GesturePreviewController::Mode;
constexpr auto pinchIn = ActivationGestureDirection::pinchIn;
constexpr auto pinchOut = ActivationGestureDirection::pinchOut;

// A preview over a plain window, with the callbacks written down and window transitions numbered as
// the window controller numbers them.
struct PreviewRig {
    // Members are built in this order and destroyed in reverse, so the link and the window exist
    // before the preview and outlive it.
    ManualFrameLink link;
    QWidget window;
    GesturePreviewController preview;
    QStringList events;
    // The token handed out last. Raising it by hand makes the tokens given out before it stale, as
    // a newer transition would.
    std::uint64_t transition = 0;

    explicit PreviewRig(bool shown) {
        // Differs from the target rectangle below in size, so a test can see that the preview has
        // set the geometry.
        window.resize(400, 300);
        if (shown)
            window.show();
        preview.setWindow(&window);
        preview.currentTargetRect = [] { return QRect(100, 80, 844, 638); };
        preview.onFinalizeShown = [this] { events << QStringLiteral("finalize shown"); };
        preview.onFinalizeHidden = [this] { events << QStringLiteral("finalize hidden"); };
        // Only logs the call; the order of the entries is what the tests compare.
        preview.activateOnCurrentSpace = [this](QWidget*) { events << QStringLiteral("activate"); };
        preview.beginWindowTransition = [this] { return ++transition; };
        preview.isTransitionCurrent = [this](std::uint64_t token) { return token == transition; };
        preview.endWindowTransition = [this] { events << QStringLiteral("transition ended"); };
    }
    // Reports progress, then lets the displayed value settle on it.
    void pinch(ActivationGestureDirection direction, double progress) {
        preview.applyGestureProgress(direction, progress);
        // Each frame covers 0.294 of the remaining distance, so even a distance of 1 is below
        // 0.004 after 16 frames; 40 leave room to spare.
        link.frames(40);
    }
    void release() {
        preview.finishGesture();
        // 30 frames at 60 Hz are 0.5 s, longer than the longest fade of 0.32 s, so the completion
        // has run when this returns.
        link.frames(30);
    }
};

} // namespace

// The preview on frames and a clock fired by hand: its fades, and the window following a pinch.
class tst_GesturePreviewController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fit a straight ramp from the threshold to 1: 0.56 gives (0.56 - 0.12) / 0.88 = 0.5,
    // and progress below 0.12 stays at 0.
    void previewAlpha_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("alpha");
        QTest::newRow("nothing below the threshold") << 0.1 << 0.0;
        QTest::newRow("threshold") << 0.12 << 0.0;
        QTest::newRow("halfway") << 0.56 << 0.5;
        QTest::newRow("complete") << 1.0 << 1.0;
    }
    void previewAlpha() {
        QFETCH(double, progress);
        QFETCH(double, alpha);
        QCOMPARE(GesturePreviewController::previewAlpha(progress), alpha);
    }

    // The fade takes max(0.08, 0.32 × the change) and shows on the window's opacity.
    void fadeDurations_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("seconds");
        QTest::newRow("full fade in") << 0.0 << 1.0 << 0.32;
        QTest::newRow("full fade out") << 1.0 << 0.0 << 0.32;
        // 0.32 × 0.1 would be 0.032 s, so the lower bound of 0.08 s applies.
        QTest::newRow("small change") << 0.9 << 1.0 << 0.08;
        // Even without a change the fade takes its shortest time, and the completion does not run
        // at once.
        QTest::newRow("already there") << 1.0 << 1.0 << 0.08;
    }
    void fadeDurations() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, seconds);
        ManualFrameLink link;
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        // Sets the starting opacity directly, without a fade.
        preview.applyPreviewVisual(from);
        bool done = false;
        preview.animatePreviewVisual(to, BezierCurve::easeInOut(), std::nullopt, [&done] { done = true; });
        // The two frames lie on either side of the end: for 0.32 s the first stops at 0.315 and
        // the second at 0.325, so a duration wrong by more than 0.005 s fails one of the checks.
        link.frame(seconds - 0.005);
        QVERIFY(!done);
        link.frame(0.01);
        QVERIFY(done);
        QCOMPARE(preview.contentOpacity(), to);
        QCOMPARE(window.windowOpacity(), to);
    }

    void aNewFadeStartsWhereTheOldOneIsAndDropsItsCompletion() {
        ManualFrameLink link;
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        preview.applyPreviewVisual(0);
        QStringList done;
        preview.animateShown([&done] { done << QStringLiteral("shown"); });
        // Ten frames are about 0.17 s of the 0.32 s fade, so it is caught well before its end.
        link.frames(10);
        const double midway = preview.contentOpacity();
        QVERIFY(midway > 0 && midway < 1);
        preview.animateHidden([&done] { done << QStringLiteral("hidden"); });
        // A frame this short hardly moves the new fade. One that began at full opacity instead of
        // the current value would show here as a jump above midway.
        link.frame(0.001);
        QVERIFY(preview.contentOpacity() <= midway);
        link.frames(30);
        // The replaced fade must not report "shown", not even late, so the list is compared after
        // the new fade has ended.
        QCOMPARE(done, QStringList{QStringLiteral("hidden")});
        QCOMPARE(preview.contentOpacity(), 0.0);
    }

    // No frame is ever fired here, so the completion can only have run inside the call.
    void withoutAWindowTheCompletionRunsAtOnce() {
        GesturePreviewController preview;
        bool done = false;
        preview.animateShown([&done] { done = true; });
        QVERIFY(done);
    }

    // The opacities are read right after each call, with no frame between: a show starts from 0
    // and a hide from 1, whatever was displayed before.
    void beginningAShowHidesTheContentOfAVisibleWindow() {
        QWidget window;
        window.show();
        GesturePreviewController preview;
        preview.setWindow(&window);
        QList<GesturePreviewController::Mode> modes;
        preview.onTransitionBegin = [&modes](GesturePreviewController::Mode mode) { modes << mode; };
        preview.beginShownPreview(QRect(0, 0, 844, 638));
        QCOMPARE(preview.contentOpacity(), 0.0);
        QCOMPARE(preview.mode(), std::optional(GesturePreviewController::Mode::showing));
        preview.beginHiddenPreview(QRect(0, 0, 844, 638));
        QCOMPARE(preview.contentOpacity(), 1.0);
        QCOMPARE(modes,
                 (QList{GesturePreviewController::Mode::showing, GesturePreviewController::Mode::hiding}));
        // Clears the mode and the target rectangle, so no later gesture finds leftovers of this
        // one.
        preview.reset();
        QVERIFY(!preview.mode());
        QVERIFY(!preview.targetRect());
    }

    // Each wrapper takes its token when it is made, not when it is called: the first holds 1, the
    // second 2. With 2 current, the first does nothing. The different steps, 1 and 10, show which
    // of them ran.
    void guardedCompletionsActOnlyWhileTheirTransitionIsCurrent() {
        GesturePreviewController preview;
        std::uint64_t current = 0;
        preview.beginWindowTransition = [&current] { return ++current; };
        preview.isTransitionCurrent = [&current](std::uint64_t token) { return token == current; };
        int finished = 0;
        const auto first = preview.guardedTransitionCompletion([&finished] { ++finished; });
        const auto second = preview.guardedTransitionCompletion([&finished] { finished += 10; });
        first();
        QCOMPARE(finished, 0);
        second();
        QCOMPARE(finished, 10);
    }

    void belowTheActivationProgressTheWindowIsUntouched() {
        PreviewRig rig(false);
        rig.pinch(pinchIn, 0.07);
        QVERIFY(!rig.window.isVisible());
        // The gesture is already tracked although the window has not been ordered in.
        QVERIFY(rig.preview.mode());
        rig.release();
        QVERIFY(!rig.window.isVisible());
        QVERIFY(!rig.preview.mode());
        QVERIFY(!rig.preview.isFading());
        // As the window was never touched, the release has nothing to undo and does not even
        // report an ended transition.
        QVERIFY(rig.events.isEmpty());
    }

    void pinchingInOrdersTheHiddenWindowInAndFollowsTheEasedProgress() {
        PreviewRig rig(false);
        // Called directly instead of through `pinch()`, so the checks see the state before the
        // first frame: the window is in place while the displayed value is still 0.
        rig.preview.applyGestureProgress(pinchIn, 0.3);
        QVERIFY(rig.window.isVisible());
        QCOMPARE(rig.window.geometry(), QRect(100, 80, 844, 638));
        QCOMPARE(rig.preview.mode(), std::optional(Mode::showing));
        QCOMPARE(rig.preview.contentOpacity(), GesturePreviewController::previewAlpha(0));
        QVERIFY(rig.preview.isTicking());
        // One 60 Hz frame covers 0.7 × 0.42 of the distance.
        rig.link.frame();
        // 0.7 × 0.42 = 0.294, so the first frame towards 0.3 shows 0.0882.
        QVERIFY(qAbs(rig.preview.displayedValue() - 0.3 * 0.294) < 1e-9);
        QCOMPARE(rig.preview.contentOpacity(),
                 GesturePreviewController::previewAlpha(rig.preview.displayedValue()));
        QVERIFY(rig.events.isEmpty());
    }

    // The displayed value reaches the target exactly, once within 0.004 of it.
    void theDisplayedValueSnapsToTheTarget() {
        PreviewRig rig(false);
        rig.preview.applyGestureProgress(pinchIn, 0.5);
        double previous = 0;
        int frames = 0;
        // The limit of 100 frames makes a value that never arrives fail the test instead of
        // hanging it.
        while (rig.preview.displayedValue() != 0.5 && frames < 100) {
            rig.link.frame();
            ++frames;
            // The value has to rise on each frame. This also rules out overshooting, since a value
            // above 0.5 would have to fall to reach it.
            QVERIFY(rig.preview.displayedValue() > previous);
            previous = rig.preview.displayedValue();
        }
        QCOMPARE(rig.preview.displayedValue(), 0.5);
        // From 0.5 it takes about 14 frames to come within 0.004, so this only excludes a jump
        // straight to the target.
        QVERIFY(frames > 5);
    }

    void releasingCompletesOrRollsBack_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("visible");
        const QStringList rolledBack{QStringLiteral("transition ended")};
        const QStringList completed{QStringLiteral("activate"), QStringLiteral("finalize shown")};
        // This row and the next enclose the point where a release starts to complete: 0.5 is not
        // enough, 0.52 is. The third row shows that a commit completes even from 0.3.
        QTest::newRow("released at 0.5 rolls back") << 0.5 << false << rolledBack << false;
        QTest::newRow("released at 0.52 completes") << 0.52 << false << completed << true;
        QTest::newRow("a committed pinch completes") << 0.3 << true << completed << true;
    }
    void releasingCompletesOrRollsBack() {
        QFETCH(double, progress);
        QFETCH(bool, commit);
        QFETCH(QStringList, events);
        QFETCH(bool, visible);
        PreviewRig rig(false);
        rig.pinch(pinchIn, progress);
        if (commit)
            rig.preview.registerCommit(GesturePreviewController::CommittedAction::show);
        rig.release();
        QCOMPARE(rig.events, events);
        QCOMPARE(rig.window.isVisible(), visible);
        // Holds for the rolled back rows too: the window is hidden, but its content is opaque
        // again for the next time it is shown.
        QCOMPARE(rig.preview.contentOpacity(), 1.0);
        QVERIFY(!rig.preview.mode());
        QVERIFY(!rig.preview.isTicking());
    }

    void pinchingOutAShownWindowAndLettingGoFadesBackIn() {
        PreviewRig rig(true);
        rig.pinch(pinchOut, 0.4);
        QCOMPARE(rig.preview.mode(), std::optional(Mode::hiding));
        // Pinching out counts the other way: progress 0.4 leaves 0.6 of the window, an alpha of
        // (0.6 - 0.12) / 0.88, about 0.55.
        QCOMPARE(rig.preview.contentOpacity(), GesturePreviewController::previewAlpha(0.6));
        rig.release();
        QCOMPARE(rig.events, QStringList{QStringLiteral("transition ended")});
        QVERIFY(rig.window.isVisible());
        QCOMPARE(rig.preview.contentOpacity(), 1.0);
        // The counterpart: a committed hide completes from 0.3 and reports only "finalize hidden".
        PreviewRig hiding(true);
        hiding.pinch(pinchOut, 0.3);
        hiding.preview.registerCommit(GesturePreviewController::CommittedAction::hide);
        hiding.release();
        QCOMPARE(hiding.events, QStringList{QStringLiteral("finalize hidden")});
    }

    void aReversalHoldsTheProgressShownUntilTheGestureCatchesUp() {
        PreviewRig rig(false);
        rig.pinch(pinchIn, 0.6);
        QCOMPARE(rig.preview.displayedValue(), 0.6);
        rig.pinch(pinchOut, 0.2);
        QCOMPARE(rig.preview.mode(), std::optional(Mode::hiding));
        // The reversed gesture reports 0.2, less than the 0.6 on display. Following it would make
        // the preview jump back, so 0.6 is held until the report passes it.
        QCOMPARE(rig.preview.continuityProgress(), std::optional(0.6));
        QCOMPARE(rig.preview.displayedValue(), 0.6);
        rig.pinch(pinchOut, 0.7);
        // At 0.7 the gesture has overtaken the held 0.6, so the hold is dropped and the value
        // follows again.
        QVERIFY(!rig.preview.continuityProgress());
        QCOMPARE(rig.preview.displayedValue(), 0.7);
        // A commit that does not match the mode is ignored; one that does counts further movement
        // in its direction as complete.
        rig.preview.registerCommit(GesturePreviewController::CommittedAction::show);
        rig.pinch(pinchOut, 0.75);
        QCOMPARE(rig.preview.displayedValue(), 0.75);
        rig.preview.registerCommit(GesturePreviewController::CommittedAction::hide);
        rig.pinch(pinchOut, 0.3);
        // The reported 0.3 no longer matters: after the matching commit, progress in that
        // direction counts as 1.
        QCOMPARE(rig.preview.displayedValue(), 1.0);
    }

    void aSupersededCompletionDoesNothing() {
        PreviewRig rig(false);
        rig.pinch(pinchIn, 0.8);
        // Called without the frames of `release()`, so the fade is still pending when the
        // transition number is raised.
        rig.preview.finishGesture();
        // A show or hide of the window controller begins a newer transition.
        ++rig.transition;
        rig.link.frames(30);
        // The activation has run, but the completion finds its token stale and does not finalize.
        QCOMPARE(rig.events, QStringList{QStringLiteral("activate")});
        PreviewRig rollingBack(false);
        rollingBack.pinch(pinchIn, 0.4);
        rollingBack.preview.finishGesture();
        ++rollingBack.transition;
        rollingBack.link.frames(30);
        QVERIFY(rollingBack.events.isEmpty());
        // The rollback's completion is what would hide the window; being stale, it leaves that to
        // the newer transition.
        QVERIFY(rollingBack.window.isVisible());
    }

    void cancelPutsTheWindowBack() {
        PreviewRig rig(false);
        rig.pinch(pinchIn, 0.4);
        QVERIFY(rig.window.isVisible());
        // No frames follow, so everything checked below must have happened within the call,
        // without a fade.
        rig.preview.cancel();
        QVERIFY(!rig.window.isVisible());
        QCOMPARE(rig.preview.contentOpacity(), 1.0);
        QVERIFY(!rig.preview.mode());
        QVERIFY(!rig.preview.isTicking());
    }

    void withoutItsWindowTheGestureLeavesThePreviewAlone() {
        PreviewRig rig(false);
        auto window = std::make_unique<QWidget>();
        rig.preview.setWindow(window.get());
        rig.preview.applyGestureProgress(pinchIn, 0.4);
        // Destroys the window in the middle of the gesture, while the preview still has it set.
        window.reset();
        rig.preview.cancel();
        // With the window gone, `cancel()` and `finishGesture()` return without clearing the mode,
        // and no callback runs.
        QVERIFY(rig.preview.mode());
        rig.preview.finishGesture();
        QVERIFY(rig.preview.mode());
        QVERIFY(!rig.preview.isTicking());
        QVERIFY(rig.events.isEmpty());
    }
};

// The test class is declared in this source file, so the moc output included below has to come
// after it.
QTEST_MAIN(tst_GesturePreviewController)
#include "tst_GesturePreviewController.moc"
