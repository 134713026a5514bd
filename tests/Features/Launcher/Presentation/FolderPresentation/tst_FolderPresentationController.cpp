/*
 * Checks the timing and state changes of a folder's opening and closing without any widgets. A Rig
 * joins the controller to hand-fired ticks, a manual clock, a recording flight layer and callbacks
 * that stand in for the launcher state. An open or close starts its animation one queue turn
 * later, each tick then publishes an eased progress, and the panel is mounted one turn after the
 * end. Tests therefore alternate runMainQueueTurns with tickAfter, and the progress they expect
 * depends on that order.
 */
#include "Support/MainQueueTurns.h"
#include "Support/ManualFrameLink.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderFlightRendering.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderHandoff.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Platform/Animation/ProgressTickSource.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

struct ManualTicks final : ProgressTickSource {
    void start(std::function<void()> tick) override {
        // The parameter hides the member of the same name, hence this->.
        this->tick = std::move(tick);
        // Counts the animations begun, so a test can tell one continuous drive from a restart.
        ++starts;
    }
    // An empty function marks the source as stopped; tickAfter then moves the clock without firing
    // anything.
    void stop() override { tick = nullptr; }

    std::function<void()> tick;
    int starts = 0;
};

// Keeps every progress in the order received, so a test can check the whole path of the flight as
// well as its last value.
struct FakeFlight final : FolderFlightRendering {
    void apply(double progress) override { applied.append(progress); }
    QList<double> applied;
};

FolderInfo folder(const QString& id) {
    FolderInfo info;
    info.id = id;
    info.name = QStringLiteral("Folder ") + id;
    return info;
}

// The controller on hand-fired ticks and the manual clock, over a stand-in for the launcher
// state's open folder.
struct Rig {
    ManualFrameLink link;
    // Owned by the controller through the unique_ptr below; this pointer is kept only to fire
    // ticks and read the count. It has to be declared before the controller, whose initializer
    // uses it.
    ManualTicks* ticks = new ManualTicks;
    FolderPresentationController controller{nullptr, std::unique_ptr<ProgressTickSource>(ticks)};
    std::optional<FolderInfo> openFolder;
    int clears = 0;
    FakeFlight flight;

    Rig() {
        controller.setOpenFolder = [this](const FolderInfo& f) { openFolder = f; };
        controller.clearOpenFolder = [this] {
            ++clears;
            openFolder.reset();
        };
        controller.isOpenFolderPresent = [this] { return openFolder.has_value(); };
        controller.attachFlightLayer(&flight);
    }
    // Members are destroyed in reverse order, so the flight goes before the controller; detaching
    // here keeps the controller from holding a pointer to a dead layer.
    ~Rig() { controller.detachFlightLayer(&flight); }

    double progress() const { return controller.snapshot().progress; }
    // Moves the clock, fires one tick and delivers its step.
    void tickAfter(double seconds) {
        // The clock moves first because the tick takes its progress from the time it finds, and
        // the posted step must be delivered before a test reads that progress.
        link.advance(seconds);
        if (ticks->tick)
            ticks->tick();
        QCoreApplication::sendPostedEvents();
    }
    // Opens and runs the whole flight, then the mounting turn.
    void openFully(const QString& id) {
        // The first turn starts the animation, the tick carries it to the end, and the second turn
        // mounts the panel's content.
        controller.open(folder(id), QRectF(10, 20, 80, 90));
        runMainQueueTurns(1);
        tickAfter(FolderPresentationController::duration);
        runMainQueueTurns(1);
    }
};

} // namespace

class tst_FolderPresentationController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The flight stays opaque up to 0.9 and then fades evenly to 0 at 1: at 0.95, (1 - 0.95) / 0.1
    // = 0.5. Past the end it stays at 0 and does not turn negative.
    void handoffCurves_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("flightAlpha");
        QTest::newRow("start") << 0.0 << 1.0;
        QTest::newRow("reveal") << 0.9 << 1.0;
        QTest::newRow("halfway through the hand-off") << 0.95 << 0.5;
        QTest::newRow("rest") << 1.0 << 0.0;
        QTest::newRow("past the end") << 1.5 << 0.0;
    }
    void handoffCurves() {
        QFETCH(double, progress);
        QFETCH(double, flightAlpha);
        QVERIFY(std::abs(FolderHandoff::flightAlpha(progress) - flightAlpha) < 1e-9);
        const FolderTransitionSnapshot snapshot = FolderTransitionSnapshot::make(progress, false);
        // Grid and flight always add up to 1, so one fades in exactly as the other fades out.
        QVERIFY(std::abs(snapshot.gridAlpha - (1 - flightAlpha)) < 1e-9);
        // make() itself does not clamp the progress: at 1.5 the scrim is 0.75. The limits are
        // applied in publish().
        QCOMPARE(snapshot.scrimAlpha, 0.5 * progress);
    }

    void closeWithNothingOpenChangesNothing() {
        Rig rig;
        QSignalSpy snapshots(&rig.controller, &FolderPresentationController::snapshotChanged);
        rig.controller.close();
        runMainQueueTurns(2);
        QCOMPARE(snapshots.count(), 0);
        QCOMPARE(rig.ticks->starts, 0);
        QCOMPARE(rig.clears, 0);
        QVERIFY(!rig.controller.isClosing());
    }

    // The open's own animateOpen and the overlay's appearing one start one drive.
    void anUndisturbedOpenRunsOnceAndMountsOneTurnLater() {
        Rig rig;
        rig.controller.open(folder("a"), QRectF(10, 20, 80, 90));
        QCOMPARE(rig.openFolder->id, QStringLiteral("a"));
        QCOMPARE(rig.controller.sourceIconFrame(), std::optional<QRectF>(QRectF(10, 20, 80, 90)));
        // Opening applies 0 to the flight at once, before any tick, so the first picture is the
        // folder at its icon.
        QCOMPARE(rig.flight.applied.last(), 0.0);
        rig.controller.animateOpen();
        runMainQueueTurns(1);
        rig.controller.animateOpen();
        runMainQueueTurns(1);
        QCOMPARE(rig.ticks->starts, 1);

        rig.tickAfter(0.14);
        // Half the duration eases to 0.5 × 0.5 × (3 - 1) = 0.5, and the scrim is half of that.
        QCOMPARE(rig.progress(), 0.5);
        QCOMPARE(rig.controller.snapshot().scrimAlpha, 0.25);
        QVERIFY(!rig.controller.isGridShown());
        rig.tickAfter(0.14 * 0.6); // t = 0.8 of the duration: smoothstep 0.896
        QVERIFY(!rig.controller.isGridShown());
        rig.tickAfter(0.14 * 0.1); // t = 0.85: 0.939
        QVERIFY(rig.controller.isGridShown());
        QVERIFY(!rig.controller.isGridInteractive());
        // The clock now stands at 0.338 s, beyond the 0.28 s duration; the progress stops at
        // exactly 1.
        rig.tickAfter(0.1);
        QCOMPARE(rig.progress(), 1.0);
        QVERIFY(rig.controller.isGridInteractive());
        QVERIFY(rig.controller.snapshot().isGridVisible);
        QCOMPARE(rig.controller.snapshot().gridAlpha, 1.0);
        QVERIFY(!rig.controller.isPanelContentMounted());
        runMainQueueTurns(1);
        QVERIFY(rig.controller.isPanelContentMounted());
        QCOMPARE(rig.flight.applied.last(), 1.0);
    }

    void openingAnotherFolderKeepsTheProgressAndRevealsAtOnce() {
        Rig rig;
        rig.openFully("a");
        QVERIFY(rig.controller.isPanelContentMounted());
        const int starts = rig.ticks->starts;
        // Remembers how much the flight had received, so that the loop at the end looks only at
        // values applied for the second folder.
        const qsizetype applied = rig.flight.applied.size();
        rig.controller.open(folder("b"), QRectF(200, 20, 80, 90));
        QCOMPARE(rig.openFolder->id, QStringLiteral("b"));
        QCOMPARE(rig.progress(), 1.0);
        QVERIFY(!rig.controller.isPanelContentMounted());
        // The reveal happens again at once: the panel stays shown, never flying back to the icon.
        QVERIFY(rig.controller.isGridShown());
        runMainQueueTurns(1);
        QCOMPARE(rig.ticks->starts, starts); // the target is already reached: no animation
        QVERIFY(rig.controller.isGridInteractive());
        QVERIFY(!rig.controller.isPanelContentMounted());
        runMainQueueTurns(1);
        QVERIFY(rig.controller.isPanelContentMounted());
        QCOMPARE(rig.clears, 0);
        for (qsizetype i = applied; i < rig.flight.applied.size(); ++i)
            QCOMPARE(rig.flight.applied[i], 1.0);
    }

    // The open's completion never runs: the close starts from 0.5 and takes the full 0.28 s.
    void aCloseHalfwayRunsFromTheProgressReached() {
        Rig rig;
        rig.controller.open(folder("a"), QRectF(10, 20, 80, 90));
        runMainQueueTurns(1);
        rig.tickAfter(0.14);
        QCOMPARE(rig.progress(), 0.5);
        rig.controller.close();
        QVERIFY(rig.controller.isClosing());
        runMainQueueTurns(1);
        rig.tickAfter(0.14);
        // The close eases from the 0.5 it started at, not from 1: 0.5 × (1 - 0.5) = 0.25.
        QCOMPARE(rig.progress(), 0.25);
        QCOMPARE(rig.clears, 0);
        // 0.29 s in all passes the end, and only now is the open folder cleared, exactly once.
        rig.tickAfter(0.15);
        QCOMPARE(rig.progress(), 0.0);
        QCOMPARE(rig.clears, 1);
        QVERIFY(!rig.openFolder);
        // Two more turns give a completion left over from the interrupted open its chance to run;
        // it must not mount the panel or make the grid interactive.
        runMainQueueTurns(2);
        QVERIFY(!rig.controller.isPanelContentMounted());
        QVERIFY(!rig.controller.isGridInteractive());
    }

    void theGridStopsBeingInteractiveAtOnceOnClose() {
        Rig rig;
        rig.openFully("a");
        QVERIFY(rig.controller.isGridInteractive());
        rig.controller.close();
        QVERIFY(!rig.controller.isGridInteractive());
        // The progress is still 1 here, so the panel stays visible and mounted; only its
        // interaction ends with the call to close().
        QVERIFY(rig.controller.isGridShown());
        QVERIFY(rig.controller.isPanelContentMounted());
        runMainQueueTurns(1);
        rig.tickAfter(0.1); // 1 − smoothstep(0.357) = 0.71: below the reveal point
        QVERIFY(!rig.controller.isGridShown());
        QVERIFY(!rig.controller.isPanelContentMounted());
    }

    void anOpenDuringACloseGoesBackToOneAndKeepsTheFolder() {
        Rig rig;
        rig.openFully("a");
        rig.controller.close();
        runMainQueueTurns(1);
        rig.tickAfter(0.14);
        QCOMPARE(rig.progress(), 0.5);
        rig.controller.open(folder("a"), QRectF(10, 20, 80, 90));
        // Reopening keeps the 0.5 the close had reached. Half a duration later the progress is 0.5
        // + 0.5 × 0.5 = 0.75.
        QCOMPARE(rig.progress(), 0.5);
        runMainQueueTurns(1);
        rig.tickAfter(0.14);
        QCOMPARE(rig.progress(), 0.75);
        rig.tickAfter(0.15);
        QCOMPARE(rig.progress(), 1.0);
        runMainQueueTurns(1);
        // The abandoned close must not clear the folder that has just been opened again.
        QCOMPARE(rig.clears, 0);
        QVERIFY(rig.openFolder);
        QVERIFY(rig.controller.isGridInteractive());
        QVERIFY(rig.controller.isPanelContentMounted());
    }

    void publishClampsTheProgress_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("below") << -1.0 << 0.0;
        QTest::newRow("above") << 2.0 << 1.0;
    }
    void publishClampsTheProgress() {
        QFETCH(double, value);
        QFETCH(double, stored);
        Rig rig;
        // publish() works with no folder open and no animation running, and the flight receives
        // the clamped value too.
        rig.controller.publish(value);
        QCOMPARE(rig.progress(), stored);
        QCOMPARE(rig.flight.applied.last(), stored);
    }

    void resetClosedZeroesEverything() {
        Rig rig;
        rig.openFully("a");
        rig.controller.resetClosed();
        const FolderTransitionSnapshot& snapshot = rig.controller.snapshot();
        QCOMPARE(snapshot, FolderTransitionSnapshot{});
        QVERIFY(!rig.controller.sourceIconFrame());
        QVERIFY(!rig.controller.isGridShown());
        QVERIFY(!rig.controller.isGridInteractive());
        QVERIFY(!rig.controller.isPanelContentMounted());
        // The open folder is the owner's to clear.
        QVERIFY(rig.openFolder);
        QCOMPARE(rig.clears, 0);
    }

    void aDetachedOrOtherRendererGetsNothing() {
        Rig rig;
        FakeFlight other;
        // Detaching a layer that is not the attached one changes nothing, so an old layer going
        // away cannot cut off its successor.
        rig.controller.detachFlightLayer(&other);
        rig.controller.publish(0.3);
        QCOMPARE(rig.flight.applied.last(), 0.3);
        rig.controller.detachFlightLayer(&rig.flight);
        rig.controller.publish(0.6);
        // After the real detach the last value stays at 0.3: the 0.6 was never delivered.
        QCOMPARE(rig.flight.applied.last(), 0.3);
    }
};

// No widgets are used, so a QCoreApplication without a display connection is enough.
QTEST_GUILESS_MAIN(tst_FolderPresentationController)
#include "tst_FolderPresentationController.moc"
