/*
 * Runs ScanController over real bundles in a temporary folder and checks what its callbacks
 * deliver, in which order and with which log lines. A case builds a watcher, puts a controller on
 * it, hands over folders or known paths through a provider callback, and then asks for a scan or
 * reports changed paths. Results arrive through the event loop, so the cases wait with QTRY macros
 * while the callbacks fill local variables. The temporary folder is shared, so the cases that
 * write bundles keep to subfolders of their own.
 */
#include "Features/Launcher/Application/Scanning/ScanController.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"
#include "Support/LogText.h"

#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The data table stores its cells as meta-types, so addColumn and QFETCH need this list type to be
// known there.
Q_DECLARE_METATYPE(QList<ScanKind>)

class tst_ScanController : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only the bundle writes create anything on disk. With an empty list the returned path may not
    // exist yet, and the caller has to make the folder.
    QString folderWith(const QString& folder, const QStringList& apps) {
        const QString path = m_dir.filePath(folder);
        for (const QString& app : apps)
            BundleWriter(path, app).write();
        return path;
    }

private Q_SLOTS:
    // The expected lists begin with Order because the test itself starts one order scan before it
    // sends the requests. What follows is at most one further scan, however many requests came in.
    void requestsDuringAScanCollapse_data() {
        QTest::addColumn<QList<ScanKind>>("requests");
        QTest::addColumn<QList<ScanKind>>("expected");
        using K = ScanKind;
        QTest::newRow("none") << QList<K>{} << QList<K>{K::Order};
        QTest::newRow("order") << QList<K>{K::Order} << QList<K>{K::Order, K::Order};
        QTest::newRow("order order") << QList<K>{K::Order, K::Order} << QList<K>{K::Order, K::Order};
        QTest::newRow("full") << QList<K>{K::Full} << QList<K>{K::Order, K::Full};
        // A waiting full scan is not weakened by a later order request: Order runs, Full waits,
        // Order joins it, and the result is Order, Full. Three requests give two scans.
        QTest::newRow("full then order keeps full")
            << QList<K>{K::Full, K::Order} << QList<K>{K::Order, K::Full};
        QTest::newRow("order full order keeps full")
            << QList<K>{K::Order, K::Full, K::Order} << QList<K>{K::Order, K::Full};
        QTest::newRow("order then full") << QList<K>{K::Order, K::Full} << QList<K>{K::Order, K::Full};
    }

    void requestsDuringAScanCollapse() {
        QFETCH(QList<ScanKind>, requests);
        QFETCH(QList<ScanKind>, expected);
        // Declared before the controller built on it, so it is destroyed after the controller.
        AppFileWatcher watcher;
        ScanController controller(watcher);
        const QString folder = folderWith("collapse", {"One"});
        controller.searchPathsProvider = [&] { return QStringList{folder}; };
        QList<ScanKind> delivered;
        controller.onScanned = [&](const QList<AppInfo>& apps) {
            // A failed QCOMPARE in here leaves only the lambda. The append is then skipped, so the
            // final comparison of the delivered kinds fails too.
            QCOMPARE(appNames(apps), QStringList{"One"});
            delivered.append(ScanKind::Order);
        };
        controller.onFullScan = [&](const QList<AppInfo>&) { delivered.append(ScanKind::Full); };

        controller.scan();
        // The controller has to count as scanning as soon as scan() returns, or the requests below
        // would not land during a scan.
        QVERIFY(controller.isScanning());
        for (ScanKind kind : requests)
            kind == ScanKind::Full ? controller.scanFull() : controller.scan();
        // The flag must stay set between the first scan and the waiting one, because the
        // comparison after this line expects both deliveries without a further wait.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isScanning(), 10000);
        QCOMPARE(delivered, expected);
        QVERIFY(!controller.pendingScan());
    }

    void aWaitingScanUsesTheFoldersOfItsStart() {
        AppFileWatcher watcher;
        ScanController controller(watcher);
        QString folder = folderWith("before", {"Before"});
        // The lambda captures the variable by reference, so a provider call made after the
        // reassignment below returns the new folder.
        controller.searchPathsProvider = [&] { return QStringList{folder}; };
        QList<QStringList> results;
        controller.onScanned = [&](const QList<AppInfo>& apps) { results.append(appNames(apps)); };

        controller.scan();
        controller.scan();
        // Both requests are already made here. The running scan keeps the folder it began with,
        // while the waiting one asks the provider only when its turn comes, hence Before and then
        // After.
        folder = folderWith("after", {"After"});
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 10000);
        QCOMPARE(results, (QList<QStringList>{{"Before"}, {"After"}}));
    }

    // Held results wait on the main thread, the scan still running for later requests, until released.
    void heldResultsWaitForTheRelease() {
        AppFileWatcher watcher;
        ScanController controller(watcher);
        const QString folder = folderWith("held", {"Held"});
        controller.searchPathsProvider = [&] { return QStringList{folder}; };
        QList<QStringList> delivered;
        controller.onScanned = [&](const QList<AppInfo>& apps) { delivered.append(appNames(apps)); };
        // Other cases log the same line, so the wait below looks for one more than this count.
        const qsizetype before = logLines(QStringLiteral("scan: scanned found=1 unique=1")).size();

        controller.holdResults();
        controller.scan();
        // The log line shows that the scanning work is over. Without this wait the list could be
        // empty merely because the scan was still busy, and the hold would go untested.
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("scan: scanned found=1 unique=1")).size(),
                                  before + 1, 10000);
        // Gives a delivery that was wrongly queued despite the hold ten chances to run.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(delivered.isEmpty());
        QVERIFY(controller.isScanning());
        controller.releaseResults();
        QTRY_COMPARE_WITH_TIMEOUT(delivered, QList<QStringList>{{"Held"}}, 10000);
        QVERIFY(!controller.isScanning());
        // Released, the next scan delivers as it ends.
        controller.scan();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, 10000);
    }

    // The full scan must find nothing, so the home folder of the test run may not hold bundles in
    // its Applications folder.
    void beginLineQuotesTheFoldersWithHomeRedacted() {
        AppFileWatcher watcher;
        ScanController controller(watcher);
        controller.searchPathsProvider = [] {
            return QStringList{"/nowhere", QDir::homePath() + "/Applications"};
        };
        bool done = false;
        controller.onFullScan = [&](const QList<AppInfo>& apps) {
            QVERIFY(apps.isEmpty());
            done = true;
        };
        controller.scanFull();
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        const QString text = logText();
        QVERIFY2(text.contains(R"(INFO  scan: begin kind=full paths=["/nowhere", "~/Applications"])"),
                 qPrintable(text));
        QVERIFY(text.contains("INFO  scan: scanned found=0 unique=0"));
    }

    // Known state and disk state decide the kind of change. Known.app is known and present, so it
    // is an update; Fresh.app is present but unknown, an insert; Gone.app is known but missing, a
    // removal.
    void changedPathsAreClassified() {
        const QString folder = folderWith("changes", {"Known", "Fresh", "Gone"});
        // The changes are reported through this link while the known paths use the real folder, so
        // they match only once the link is resolved.
        QVERIFY(QFile::link(folder, m_dir.filePath("linked")));
        QVERIFY(QDir(folder + "/Gone.app").removeRecursively());
        const QString linked = m_dir.filePath("linked");

        AppFileWatcher watcher;
        ScanController controller(watcher);
        controller.existingPathsProvider = [&] {
            return QSet<QString>{folder + "/Known.app", folder + "/Gone.app"};
        };
        QList<AppChange> changes;
        // Each batch replaces the former one, so the three changes must arrive together for the
        // wait to end.
        controller.onChanges = [&](const QList<AppChange>& batch) { changes = batch; };

        controller.fileWatcherDidDetectChangedAppPaths({});
        controller.fileWatcherDidDetectChangedAppPaths(
            {linked + "/Known.app", linked + "/Fresh.app", linked + "/Gone.app"});
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 3, 10000);
        QCOMPARE(AppChange::updates(changes).size(), 1);
        QCOMPARE(AppChange::updates(changes).first().url, folder + "/Known.app");
        QCOMPARE(AppChange::inserts(changes).size(), 1);
        QCOMPARE(AppChange::inserts(changes).first().name, QStringLiteral("Fresh"));
        // The bundle no longer exists, yet its path must still come back with the link resolved,
        // or it would not match the known one.
        QCOMPARE(AppChange::removedPaths(changes), QStringList{folder + "/Gone.app"});
        QCOMPARE(AppChange::changedPaths(changes).size(), 3);
    }

    void watcherRequestsReachTheController() {
        const QString folder = folderWith("watched", {});
        QVERIFY(QDir().mkpath(folder));
        AppFileWatcher watcher;
        ScanController controller(watcher);
        controller.searchPathsProvider = [&] { return QStringList{folder}; };
        QStringList full;
        controller.onFullScan = [&](const QList<AppInfo>& apps) { full = appNames(apps); };
        controller.startWatching();
        QCOMPARE(watcher.delegate(), &controller);
        QCOMPARE(watcher.watchedPaths(), QStringList{folder});
        // The bundle is copied only once the watch set is ready, since an earlier change could go
        // unnoticed.
        QTRY_VERIFY_WITH_TIMEOUT(watcher.isWatchSetReady(), 10000);

        BundleWriter(folder, "Copied").write();
        QTRY_COMPARE_WITH_TIMEOUT(full, QStringList{"Copied"}, 10000);
        controller.stopWatching();
        QVERIFY(!watcher.isWatching());
    }
};

// The cases need an event loop for delivery but no display, so a core application is enough.
QTEST_GUILESS_MAIN(tst_ScanController)
#include "tst_ScanController.moc"
