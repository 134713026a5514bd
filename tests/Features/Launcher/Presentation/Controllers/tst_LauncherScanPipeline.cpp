/*
 * Runs the path from a folder scan to the grid and the SQLite store, using real app bundles in a
 * temporary folder. Most tests begin with scannedHub, which writes three bundles, configures a hub
 * and waits for its first scan; they then reset, feed in changes or alter the disk, and compare
 * the cells on screen with the stored rows. An app is known by its path, and its place has to
 * survive updates, restarts and a search folder that is missing for a while. Scans and file events
 * arrive later, so tests wait on the grid or on new log lines before they compare.
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Host/Paths.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/Logging/AppLog.h"
#include "Support/BundleWriter.h"
#include "Support/DesktopEntryWriter.h"
#include "Support/HubFixture.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_LauncherScanPipeline : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // Both paths lie in the one temporary root of the class, so init has to empty them between
    // tests.
    QString appsFolder;
    QString dataStore;

    // A configured hub over Alpha, Beta and Gamma after its first scan.
    std::unique_ptr<HubFixture> scannedHub(const QStringList& hidden = {}) {
        // The bundles must be on disk before the scan starts, as the layout the tests expect comes
        // from that first scan.
        for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
            BundleWriter(appsFolder, name).write();
        auto fixture = std::make_unique<HubFixture>(dataStore);
        // Hidden paths are set ahead of the scan so that the first layout already leaves those
        // apps out.
        fixture->preferences.setHiddenAppPaths(hidden);
        fixture->appStore.addCustomSearchFolders({appsFolder});
        fixture->appStore.configure();
        fixture->appStore.scan().performInitialScanIfNeeded();
        // Waiting here runs the event loop, which the scan needs to deliver its result. After ten
        // seconds without items the caller gets null, which is why tests check the pointer before
        // they use it.
        if (!QTest::qWaitFor([&] { return !fixture->appStore.state().items().isEmpty(); }, 10000))
            return nullptr;
        return fixture;
    }

    // Gives the path BundleWriter uses for a name, so "Beta" becomes Beta.app inside the apps
    // folder. Hidden lists, changes and raster keys all refer to an app by this string, so it must
    // match exactly.
    QString path(const QString& name) { return appsFolder + u'/' + name + QStringLiteral(".app"); }

    // Every stored cell row, in grid order.
    QString storedRows() const {
        // The fixed order makes two dumps comparable as plain text: an app that moves, leaves a
        // folder or loses its row changes the string.
        return SqliteShell::run(dataStore,
                                QStringLiteral("SELECT slotId, kind, appPath, folderName, appPaths "
                                               "FROM PageEntryData ORDER BY pageIndex, position"));
    }

private Q_SLOTS:
    void init() {
        appsFolder = root.path() + QStringLiteral("/Apps");
        QDir(appsFolder).removeRecursively();
        QDir().mkpath(appsFolder);
        dataStore = root.path() + QStringLiteral("/Data.store");
        QFile::remove(dataStore);
        // Settings outlive a hub just as the store does; without this, hidden apps or search
        // folders of one test would reach the next.
        UserDefaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json")).removePersistentDomain();
    }

    void aLoadStartedDuringALoadIsSkipped() {
        // This hub serves only to fill the store. It is destroyed at once, and the hub below opens
        // the same file and loads what was saved.
        scannedHub().reset();
        HubFixture fixture(dataStore);
        const qsizetype before = logLines(QStringLiteral("ERROR loadOrder: re-entered, skip")).size();
        // Puts a folder into the state that the store does not have, so that loading has to change
        // the folders and emits foldersChanged while the load is still under way.
        fixture.appStore.state().setFolders({FolderInfo{QStringLiteral("X"), QStringLiteral("X"), {}, {}}});
        bool reentered = false;
        // Calls loadOrder again from inside the running load. The inner call has to log one error
        // and return, leaving the outer one to finish.
        QObject::connect(&fixture.appStore.state(), &LauncherState::foldersChanged, &fixture.appStore, [&] {
            reentered = true;
            fixture.appStore.scan().loadOrder();
        });
        fixture.appStore.scan().loadOrder();
        QVERIFY(reentered);
        QCOMPARE(logLines(QStringLiteral("ERROR loadOrder: re-entered, skip")).size(), before + 1);
        // The outer load still completes, with the stored cells in their stored order.
        QCOMPARE(cellNames(fixture.appStore.state().items()).mid(0, 3),
                 (QStringList{"Alpha", "Beta", "Gamma"}));
    }

    void aResetLaysOutTheScanWithoutHiddenAppsAndSavesIt() {
        auto fixture = scannedHub({path(QStringLiteral("Beta"))});
        QVERIFY(fixture);
        LauncherViewModel& appStore = fixture->appStore;
        // A dot is how cellNames shows an empty cell. Hidden Beta leaves no gap between its
        // neighbours in a first layout.
        QCOMPARE(cellNames(appStore.state().items()).mid(0, 3), (QStringList{"Alpha", "Gamma", "."}));

        // Empties both the grid and the store, so that whatever appears next can only come from
        // the new scan.
        appStore.state().setItems({});
        appStore.scan().clearPersisted();
        appStore.scan().scanApplications(false);
        // The flag is down while this scan is pending, so its result is laid out afresh instead of
        // being read from the store. It is up again once the result has been handled.
        QVERIFY(!appStore.scan().pendingFullScanLoadsOrder());
        // Compares the whole list, not just its start: the fresh layout has two cells and no empty
        // one after them.
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(appStore.state().items()), (QStringList{"Alpha", "Gamma"}),
                                  10000);
        QVERIFY(appStore.scan().pendingFullScanLoadsOrder());
        QCOMPARE(
            SqliteShell::run(
                dataStore, QStringLiteral("SELECT count(*) FROM PageEntryData WHERE appPath LIKE '%Beta%'")),
            QStringLiteral("0"));

        // The next full scan loads that layout again instead of flattening the grid.
        appStore.folderLayoutEditor().createFolder({appStore.state().apps().at(0)}, QStringLiteral("Work"));
        appStore.scan().scanController().scanFull();
        // Two such lines stand for the reset and for the scan just started. Hidden Beta is counted
        // among the three apps although it has no cell.
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("handleFullScan: apps=3")).size(), 2, 10000);
        // The new folder holds Alpha and stands in its cell; had the scan flattened the grid,
        // Alpha would be back here.
        QCOMPARE(cellNames(appStore.state().items()).mid(0, 2), (QStringList{"Work", "Gamma"}));
    }

    void aRemovedAppLeavesAHoleAndAnUpdatedOneKeepsItsCell() {
        auto fixture = scannedHub();
        QVERIFY(fixture);
        LauncherViewModel& appStore = fixture->appStore;
        QStringList changed;
        // The handler already in place is kept and called from the recording one. Replacing it
        // outright would cut off the raster clean-up that is checked further down.
        const auto forward = appStore.scan().onAppsChanged;
        appStore.scan().onAppsChanged = [&](const QStringList& paths) {
            changed += paths;
            forward(paths);
        };

        // Changes are applied within the call, so the grid is compared without waiting. Beta's
        // cell turns empty and Gamma stays at index 2 instead of moving up.
        appStore.scan().scanController().onChanges({AppChange::remove(path(QStringLiteral("Beta")))});
        QCOMPARE(cellNames(appStore.state().items()).mid(0, 3), (QStringList{"Alpha", ".", "Gamma"}));

        QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::red);
        // Caches a raster under Gamma's path so that the update has something to drop.
        IconRasterizer::shared().rasterized(IconImage::fromImage(pixels), path(QStringLiteral("Gamma")), 32,
                                            1);
        // Same path, new name: the app is matched by its path, so it is renamed in place and its
        // cell keeps both index 2 and its id.
        appStore.scan().scanController().onChanges({AppChange::update(
            AppInfo{QStringLiteral("Gamma Two"), {}, path(QStringLiteral("Gamma")), std::nullopt})});
        QCOMPARE(appNames(appStore.state().apps()), (QStringList{"Alpha", "Gamma Two"}));
        QCOMPARE(appStore.state().items().at(2).id(), QStringLiteral("app_") + path(QStringLiteral("Gamma")));
        QVERIFY(!IconRasterizer::shared().cached(path(QStringLiteral("Gamma")), 32, 1));
        // Each change reports its own path once, in the order the changes came.
        QCOMPARE(changed, (QStringList{path(QStringLiteral("Beta")), path(QStringLiteral("Gamma"))}));
    }

    void anInsertFillsAHoleOfTheCurrentPage() {
        auto fixture = scannedHub();
        QVERIFY(fixture);
        LauncherViewModel& appStore = fixture->appStore;
        // Makes a hole in the very first cell, which tells filling a hole apart from adding after
        // the last app.
        appStore.scan().scanController().onChanges({AppChange::remove(path(QStringLiteral("Alpha")))});
        // Taken after the removal, so the difference below covers the insert alone.
        const int saves = fixture->counting.saves;
        appStore.scan().scanController().onChanges({AppChange::insert(
            AppInfo{QStringLiteral("Delta"), {}, path(QStringLiteral("Delta")), std::nullopt})});
        // Delta lands at index 0, ahead of Beta, and the fourth cell stays empty. An app merely
        // appended would stand after Gamma.
        QCOMPARE(cellNames(appStore.state().items()).mid(0, 4), (QStringList{"Delta", "Beta", "Gamma", "."}));
        QCOMPARE(fixture->counting.saves, saves + 1);
    }

    // Through real inotify events: an entry written while the launcher runs takes the hole of the
    // current page and is stored; deleted, it leaves an empty cell.
    void aDesktopEntryWrittenWhileRunningFillsAHoleAndLeavesOneWhenDeleted() {
        auto fixture = scannedHub();
        QVERIFY(fixture);
        LauncherViewModel& appStore = fixture->appStore;
        appStore.scan().scanController().startWatching();
        // Watches are set up after startWatching returns. A file written before they are ready
        // could go unnoticed, and the test would then time out.
        QTRY_VERIFY_WITH_TIMEOUT(fixture->watcher.isWatchSetReady(), 10000);
        const QString entry =
            DesktopEntryWriter::write(appsFolder + QStringLiteral("/notes.desktop"),
                                      {{"Type", "Application"}, {"Name", "Notes"}, {"Exec", "true"}});
        QVERIFY(!entry.isEmpty());
        // The three bundles fill indexes 0 to 2, so the first hole is index 3.
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(appStore.state().items()).mid(0, 4),
                                  (QStringList{"Alpha", "Beta", "Gamma", "Notes"}), 10000);
        // The row is read without waiting: by the time the grid shows the new app, its place must
        // be stored too. The path of the entry file serves as the app path.
        QCOMPARE(SqliteShell::run(
                     dataStore,
                     QStringLiteral("SELECT count(*) FROM PageEntryData WHERE appPath = '%1'").arg(entry)),
                 QStringLiteral("1"));
        QVERIFY(QFile::remove(entry));
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(appStore.state().items()).mid(0, 4),
                                  (QStringList{"Alpha", "Beta", "Gamma", "."}), 10000);
        appStore.scan().scanController().stopWatching();
    }

    // A search folder deleted and made again while the launcher runs (what a sync tool or a package
    // step does): while it is missing its apps keep their places, in the grid and in the store, and
    // once it is back the same layout is found again.
    void aSearchFolderThatGoesForAMomentKeepsItsAppsPlaces() {
        auto fixture = scannedHub();
        QVERIFY(fixture);
        LauncherViewModel& appStore = fixture->appStore;
        // Groups Alpha and Gamma, the first and third app, so that the test covers membership of a
        // folder as well as single cells.
        appStore.folderLayoutEditor().createFolder(
            {appStore.state().apps().at(0), appStore.state().apps().at(2)}, QStringLiteral("Work"));
        // Saves explicitly, so that the rows kept for comparison are sure to hold the new folder.
        appStore.scan().saveOrder();
        const QStringList cells = cellNames(appStore.state().items());
        const QString stored = storedRows();
        QVERIFY(stored.contains(QStringLiteral("Work")));
        appStore.scan().scanController().startWatching();
        QTRY_VERIFY_WITH_TIMEOUT(fixture->watcher.isWatchSetReady(), 10000);

        // Log lines pile up over the tests, so each wait below looks for a count above the one
        // taken just before the step it belongs to.
        const auto count = [](const char* line) { return logLines(QString::fromUtf8(line)).size(); };
        const qsizetype missing = count("INFO  scan: search folders missing paths=");
        const qsizetype scans = count("handleFullScan:");
        QVERIFY(QDir(appsFolder).removeRecursively());
        // Both lines have to appear before anything is compared. Until the scan without the folder
        // has been handled, an unchanged grid would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(count("INFO  scan: search folders missing paths=") > missing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(count("handleFullScan:") > scans, 10000);
        QCOMPARE(cellNames(appStore.state().items()), cells);
        QCOMPARE(storedRows(), stored);

        // Copied back whole, as a copy renamed into place.
        const QString copy = root.path() + QStringLiteral("/Copy");
        for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
            BundleWriter(copy, name).write();
        const qsizetype found = count("handleFullScan: apps=3");
        // A rename brings all three bundles back in one step, so no scan can find the folder with
        // only some of them. It needs the target to be gone, which the removal above ensures.
        QVERIFY(QDir().rename(copy, appsFolder));
        QTRY_VERIFY_WITH_TIMEOUT(count("handleFullScan: apps=3") > found, 10000);
        QCOMPARE(cellNames(appStore.state().items()), cells);
        QCOMPARE(storedRows(), stored);

        // Gone while its folder is there, an app is removed as ever.
        QVERIFY(QDir(path(QStringLiteral("Beta"))).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(!appNames(appStore.state().apps()).contains(QStringLiteral("Beta")), 10000);
        appStore.scan().scanController().stopWatching();
    }

    // A start while a search folder is missing (a home not yet mounted): the stored cells of its apps
    // stay as they were, in the grid and in the store, and the apps are found there once it is back.
    void aStartWithoutASearchFolderKeepsItsAppsPlaces() {
        // Kept outside the block so that they outlast the first hub, which has to be destroyed
        // before a second one opens the same store.
        QStringList cells;
        QString stored;
        {
            auto fixture = scannedHub();
            QVERIFY(fixture);
            LauncherViewModel& appStore = fixture->appStore;
            appStore.folderLayoutEditor().createFolder(
                {appStore.state().apps().at(0), appStore.state().apps().at(2)}, QStringLiteral("Work"));
            appStore.scan().saveOrder();
            cells = cellNames(appStore.state().items());
            stored = storedRows();
        }
        QVERIFY(stored.contains(QStringLiteral("Work")));
        QVERIFY(QDir(appsFolder).removeRecursively());

        // No search folder is added here: the second hub must know it from the settings the first
        // one left.
        HubFixture fixture(dataStore);
        LauncherViewModel& appStore = fixture.appStore;
        appStore.configure();
        const qsizetype scans = logLines(QStringLiteral("handleScanned:")).size();
        appStore.scan().performInitialScanIfNeeded();
        // The grid may already match from loading the store, so the test waits until the scan with
        // the folder missing has been handled and could have done damage.
        QTRY_VERIFY_WITH_TIMEOUT(logLines(QStringLiteral("handleScanned:")).size() > scans, 10000);
        QCOMPARE(cellNames(appStore.state().items()), cells);
        QCOMPARE(storedRows(), stored);

        for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
            BundleWriter(appsFolder, name).write();
        appStore.scan().scanApplicationsWithOrderPreservation();
        // The scan at start has already raised the count to at least scans + 1, so only a further
        // one can pass this check.
        QTRY_VERIFY_WITH_TIMEOUT(logLines(QStringLiteral("handleScanned:")).size() > scans + 1, 10000);
        QCOMPARE(cellNames(appStore.state().items()), cells);
        QCOMPARE(storedRows(), stored);
    }
};

QTEST_MAIN(tst_LauncherScanPipeline)
#include "tst_LauncherScanPipeline.moc"
