/*
 * Drives the launcher's display controller through the view model of a HubFixture and checks what
 * hiding, appearing, folder edits and icon invalidation leave behind. Timed steps are moved by a
 * ManualClock, while scans and main-queue work are real and are awaited for up to ten seconds.
 * Scans are counted by their log lines, as a difference from a count taken beforehand. The icon
 * and label caches are shared singletons, so the icon test fills them itself before it checks what
 * is dropped.
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Host/Paths.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"
#include "Platform/Logging/AppLog.h"
#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualClock.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class tst_LauncherDisplayController : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // One temporary folder serves the whole class, so init deletes the store file before each test
    // to keep a layout from carrying over.
    QString dataStore;

private Q_SLOTS:
    void init() {
        dataStore = root.path() + QStringLiteral("/Data.store");
        QFile::remove(dataStore);
    }

    void resetForHideReturnsToTheFirstPageAndSavesOnce() {
        HubFixture fixture(dataStore);
        LauncherViewModel& appStore = fixture.appStore;
        LauncherState& state = appStore.state();
        const AppInfo app{QStringLiteral("A"), {}, QStringLiteral("/A.app"), std::nullopt};
        state.setItems({LauncherItem::app(app)});
        state.setCurrentPage(2);
        state.setSearchText(QStringLiteral("a"));
        state.setOpenFolder(FolderInfo{QStringLiteral("F"), QStringLiteral("F"), {app}, {}});
        // Gives work queued by the setters above a turn to run, so that the spy and the save count
        // taken next see what resetForHide does.
        runMainQueueTurns(1);
        const QUuid searchReset = state.searchResetTrigger();
        QSignalSpy pulses(&state, &LauncherState::gridRefreshTriggerChanged);
        const int saves = fixture.counting.saves;

        appStore.display().resetForHide();
        QCOMPARE(state.currentPage(), 0);
        QVERIFY(state.searchText().isEmpty());
        QVERIFY(!state.openFolder());
        // Page, search and folder all change, yet they must cost one save together.
        QCOMPARE(fixture.counting.saves, saves + 1);
        QVERIFY(state.searchResetTrigger() != searchReset);
        // The grid refresh is put off: no pulse has been sent when resetForHide returns, and
        // exactly one follows once the event loop runs.
        QCOMPARE(pulses.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(pulses.count(), 1, 10000);
    }

    void theFirstScanOnAppearStartsOnceAfterHalfASecond() {
        const QString apps = root.path() + QStringLiteral("/Apps");
        QDir().mkpath(apps);
        BundleWriter(apps, QStringLiteral("Alpha")).write();
        HubFixture fixture(dataStore);
        fixture.appStore.addCustomSearchFolders({apps});
        fixture.appStore.configure();
        const qsizetype before = logLines(QStringLiteral("scan: begin kind=order")).size();
        // The clock has to exist before the calls below for their delay to be measured on it:
        // nothing at 499 ms, the scan at 499 + 1 = 500 ms.
        ManualClock clock;
        fixture.appStore.display().scanIfNeededOnAppear();
        // A second appearance during the wait must not queue a second scan; the count further down
        // stays at before + 1.
        fixture.appStore.display().scanIfNeededOnAppear();
        clock.advance(499ms);
        QCOMPARE(logLines(QStringLiteral("scan: begin kind=order")).size(), before);
        clock.advance(1ms);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.appStore.state().apps().isEmpty(), 10000);
        // Leaves time for a wrongly queued second scan to begin before the lines are counted
        // again.
        clock.advance(1s);
        QCOMPARE(logLines(QStringLiteral("scan: begin kind=order")).size(), before + 1);

        fixture.appStore.display().scanIfNeededOnAppear(); // apps known: nothing
        clock.advance(1s);
        QCOMPARE(logLines(QStringLiteral("scan: begin kind=order")).size(), before + 1);
    }

    void aFolderEditClearsTheSearchAfterATenthOfASecond() {
        HubFixture fixture(dataStore);
        LauncherState& state = fixture.appStore.state();
        QSignalSpy spy(&state, &LauncherState::searchTextChanged);
        ManualClock clock;
        fixture.appStore.display().handleFolderOperation();
        // With no search text there is nothing to clear, so even a full second brings no change
        // signal.
        clock.advance(1s);
        QCOMPARE(spy.count(), 0);

        state.setSearchText(QStringLiteral("ab"));
        // The text must outlast 99 ms and be gone at 99 + 1 = 100 ms.
        fixture.appStore.display().handleFolderOperation();
        clock.advance(99ms);
        QVERIFY(!state.searchText().isEmpty());
        clock.advance(1ms);
        QVERIFY(state.searchText().isEmpty());
    }

    void iconInvalidationDropsTheChangedPathsOrEverything() {
        HubFixture fixture(dataStore);
        QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::red);
        const IconImage icon = IconImage::fromImage(pixels);
        // Puts both paths into the raster cache and the source cache, which makes two entries in
        // each.
        for (const QString& path : {QStringLiteral("/A.app"), QStringLiteral("/B.app")}) {
            IconRasterizer::shared().rasterized(icon, path, 32, 1);
            IconSourceResolver::shared().icon(path);
        }
        // The same path is passed twice to show that a duplicate does no harm: only /A.app goes,
        // and the source cache falls from two entries to one.
        fixture.appStore.display().invalidateIconRasters(
            {QStringLiteral("/A.app"), QStringLiteral("/A.app")});
        QVERIFY(!IconRasterizer::shared().cached(QStringLiteral("/A.app"), 32, 1));
        QVERIFY(IconRasterizer::shared().cached(QStringLiteral("/B.app"), 32, 1));
        QCOMPARE(IconSourceResolver::shared().cachedCount(), 1);

        // Gives the label cache an entry to lose, without which its zero count below would prove
        // nothing.
        FolderLabelRasterizer::shared().label(QStringLiteral("B"), QFont(), Qt::white, {40, 12}, 1);
        fixture.appStore.display().invalidateAllIconRasters();
        QCOMPARE(IconRasterizer::shared().cachedCount(), 0);
        QCOMPARE(IconSourceResolver::shared().cachedCount(), 0);
        QCOMPARE(FolderLabelRasterizer::shared().cachedCount(), 0);
    }
};

QTEST_MAIN(tst_LauncherDisplayController)
#include "tst_LauncherDisplayController.moc"
