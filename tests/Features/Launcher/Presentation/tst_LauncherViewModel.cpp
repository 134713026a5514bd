/*
 * Runs the launcher's view model against real app bundles, a SQLite store and a settings file, and
 * checks both the state it shows and the rows it saves. A typical test writes bundles, builds a
 * HubFixture over the store path, calls configure() and then starts a scan or hands in results
 * itself. Scans and reactions finish on later turns of the event loop, so those checks wait, while
 * direct calls are checked at once. The store file outlives a fixture, which lets a second fixture
 * play the next start of the program. Search folders have to be added before the scan starts.
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"
#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualClock.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Log lines carry over from one fixture to the next, so tests that count them either take a
// starting count first or allow for the earlier run.
class tst_LauncherViewModel : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // Both paths are filled in by init() and are the same for each test, so what one test leaves
    // there would be seen by the next unless it is removed.
    QString appsFolder;
    QString dataStore;

    // Reads the store with plain SQL, past the view model, so a test sees what was really written.
    // Each cell gives one line, pageIndex|position|kind|appPath, and ifnull turns a missing path
    // into nothing: an empty last cell reads "0|15|empty|".
    QString rows() {
        return SqliteShell::run(dataStore,
                                QStringLiteral("SELECT pageIndex, position, kind, ifnull(appPath, '') "
                                               "FROM PageEntryData ORDER BY pageIndex, position"));
    }

    // Starts the hub over the apps folder and waits until the first scan gave the grid its cells.
    bool startOverTheAppsFolder(HubFixture& launcher) {
        // The folder is registered before configure() and the scan, so that the first scan already
        // covers it.
        launcher.appStore.addCustomSearchFolders({appsFolder});
        launcher.appStore.configure();
        launcher.appStore.scan().performInitialScanIfNeeded();
        // qWaitFor keeps the event loop running while it waits and gives false after 10 seconds,
        // so callers have to check the result.
        return QTest::qWaitFor([&] { return !launcher.appStore.state().items().isEmpty(); }, 10000);
    }

    // QVERIFY returns from the function it stands in, here this helper and not the test slot that
    // called it.
    void writeApps(const QStringList& appNames) {
        for (const QString& name : appNames)
            QVERIFY(!BundleWriter(appsFolder, name).write().isEmpty());
    }

private Q_SLOTS:
    // Qt Test runs this before each test slot. The temporary directory lives as long as the test
    // object, so a fresh start has to be made by hand.
    void init() {
        QVERIFY(root.isValid());
        appsFolder = root.path() + QStringLiteral("/Apps");
        QDir().mkpath(appsFolder);
        dataStore = root.path() + QStringLiteral("/Data.store");
        // The result is ignored because there may be no store yet, as before the first test.
        QFile::remove(dataStore);
        // Without this, settings would leak between tests: the absurd grid written by one of them
        // would give the next a page of 40 cells instead of 16.
        UserDefaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json")).removePersistentDomain();
    }

    // Runs after each test, failed ones too. A leftover Gamma.app would turn up in the next scan
    // and take a cell that the next test expects to be empty.
    void cleanup() { QDir(appsFolder).removeRecursively(); }

    void firstScanSavesTheAppsAndASecondRunShowsThemBeforeItsScan() {
        QVERIFY(SqliteShell::isAvailable());
        // Written out of name order, so that Alpha, Beta, Gamma in the grid shows the scan result
        // being sorted and not just kept in the order of writing.
        writeApps({QStringLiteral("Gamma"), QStringLiteral("Alpha"), QStringLiteral("Beta")});
        {
            // The block ends the first fixture before the second one opens the same store, leaving
            // the file as the only way the layout can get across.
            HubFixture launcher(dataStore);
            QVERIFY(startOverTheAppsFolder(launcher));
            QStringList expected{"Alpha", "Beta", "Gamma"};
            // The grid is made of whole pages: three apps and thirteen empty cells make 16.
            while (expected.size() < 16)
                expected.append(QStringLiteral("."));
            QCOMPARE(cellNames(launcher.appStore.state().items()), expected);
            QCOMPARE(cellNames(launcher.appStore.state().filteredItems()), expected);
        }
        // Empty cells are stored as rows too, so there are 16 lines, not 3.
        const QStringList stored = rows().split(u'\n');
        QCOMPARE(stored.size(), 16);
        QCOMPARE(stored[0], QStringLiteral("0|0|app|%1/Alpha.app").arg(appsFolder));
        QCOMPARE(stored[2], QStringLiteral("0|2|app|%1/Gamma.app").arg(appsFolder));
        QCOMPARE(stored[15], QStringLiteral("0|15|empty|"));

        // Remembers where the log stands, so that the order check below looks only at lines of the
        // second run.
        const qsizetype start = logLines(QString()).size();
        HubFixture second(dataStore);
        second.appStore.configure();
        // The start lays out the stored layout once the launch popup is drawn, before the scan is in.
        QVERIFY(second.appStore.state().items().isEmpty());
        // Fills the grid within the call: the names are compared right after it, with no turn of
        // the event loop and no scan in between.
        second.appStore.scan().applyStoredOrderOnce();
        QCOMPARE(cellNames(second.appStore.state().items()).mid(0, 3),
                 (QStringList{"Alpha", "Beta", "Gamma"}));
        second.appStore.scan().performInitialScanIfNeeded();
        // The log spans both runs, so the second matching line is the one from this scan.
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("handleScanned: scanned=3")).size(), 2, 10000);
        const QStringList lines = logLines(QString()).mid(start);
        // Gives the index of the first line holding the text, or lines.size() when there is none,
        // since find_if then returns end(). A missing "layout.load: " line therefore fails load <
        // scanned and not load >= 0.
        const auto firstWith = [&](const QString& text) {
            return std::find_if(lines.begin(), lines.end(),
                                [&](const QString& line) { return line.contains(text); }) -
                   lines.begin();
        };
        const qsizetype load = firstWith(QStringLiteral("layout.load: "));
        const qsizetype scanned = firstWith(QStringLiteral("handleScanned: "));
        QVERIFY(load >= 0 && load < scanned);
    }

    // A first scan that is in before the start's load (the popup not drawn yet) is laid over the
    // stored layout instead of replacing it in the store; the start's load then has nothing to do.
    void aScanBeforeTheStartsLoadKeepsTheStoredLayout() {
        writeApps({QStringLiteral("Gamma"), QStringLiteral("Alpha"), QStringLiteral("Beta")});
        {
            HubFixture launcher(dataStore);
            QVERIFY(startOverTheAppsFolder(launcher));
            QList<LauncherItem> items = launcher.appStore.state().items();
            // Turns Alpha, Beta, Gamma into Gamma, Alpha, Beta. A scan alone would not give that
            // order, so finding it later proves that it came from the store.
            items.move(2, 0);
            launcher.appStore.state().setItems(items);
            launcher.appStore.scan().saveOrder();
        }
        const QString stored = rows();
        QVERIFY(stored.startsWith(QStringLiteral("0|0|app|%1/Gamma.app").arg(appsFolder)));

        HubFixture second(dataStore);
        second.appStore.configure();
        // The scan is started with no applyStoredOrderOnce() before it, which is the order of
        // events this test is about.
        second.appStore.scan().performInitialScanIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(!second.appStore.state().items().isEmpty(), 10000);
        QCOMPARE(cellNames(second.appStore.state().items()).mid(0, 4),
                 (QStringList{"Gamma", "Alpha", "Beta", "."}));
        QVERIFY(second.appStore.scan().hasAppliedOrderFromStore());
        // Compares all rows, so a save of the default order by the early scan would show up here.
        QCOMPARE(rows(), stored);
        // Loads are counted through the log: if the number stays the same after the call, it
        // returned without reading the store again.
        const qsizetype loads = logLines(QStringLiteral("layout.load")).size();
        second.appStore.scan().applyStoredOrderOnce();
        QCOMPARE(logLines(QStringLiteral("layout.load")).size(), loads);
    }

    // A settings file with an absurd grid crashed every start in the first scan's page fill.
    void anAbsurdStoredGridStartsAsTheNearestLimits() {
        writeApps({QStringLiteral("Alpha")});
        const QString settings = Paths::configHome() + QStringLiteral("/Korvel/hub.json");
        // Written straight into the file, because the values have to arrive by reading the
        // settings and not through a setter.
        const QByteArray stored = R"({"gridColumns":100000,"gridRows":-5})";
        QDir().mkpath(QFileInfo(settings).absolutePath());
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(stored) == stored.size());
        file.close();

        // Built only after the file is in place, since the limited values are expected as soon as
        // the fixture exists.
        HubFixture launcher(dataStore, true);
        // Each value goes to the nearer end of its own range: 100000 columns become 10 and -5 rows
        // become 4.
        QCOMPARE(launcher.preferences.gridColumns(), 10);
        QCOMPARE(launcher.preferences.gridRows(), 4);
        QVERIFY(startOverTheAppsFolder(launcher));
        // One page of 10 x 4 cells, with Alpha in the first and 39 empty ones after it.
        QCOMPARE(launcher.appStore.state().items().size(), 40);
        // The file keeps what it held (adding the search folder wrote other keys only).
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The limits apply to what is read, not to what is stored, so both numbers are still in
        // the file as they were written.
        const QJsonObject onDisk = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(onDisk.value(QStringLiteral("gridColumns")), QJsonValue(100000));
        QCOMPARE(onDisk.value(QStringLiteral("gridRows")), QJsonValue(-5));
    }

    void fileChangesWhileRunningFillHolesAndLeaveHoles() {
        writeApps({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        HubFixture launcher(dataStore);
        QVERIFY(startOverTheAppsFolder(launcher));
        launcher.appStore.scan().startWatching();
        // Delta must not be written before the watch set is ready, or its arrival could go
        // unnoticed and the wait below would run out.
        QTRY_VERIFY_WITH_TIMEOUT(launcher.watcher.isWatchSetReady(), 10000);

        writeApps({QStringLiteral("Delta")});
        // The new app takes the first hole, index 3, and the apps before it keep their cells.
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(launcher.appStore.state().items()).mid(0, 4),
                                  (QStringList{"Alpha", "Beta", "Gamma", "Delta"}), 10000);
        // The grid and the store are waited for separately, as the row may be written later than
        // the cell appears.
        QTRY_VERIFY_WITH_TIMEOUT(rows().contains(QStringLiteral("0|3|app|%1/Delta.app").arg(appsFolder)),
                                 10000);

        // Taking away Info.plist is enough for the bundle to stop counting as an app, although its
        // folder is still there. Its cell becomes a hole at index 1, and Gamma and Delta do not
        // move up.
        QVERIFY(QFile::remove(appsFolder + QStringLiteral("/Beta.app/Contents/Info.plist")));
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(launcher.appStore.state().items()).mid(0, 4),
                                  (QStringList{"Alpha", ".", "Gamma", "Delta"}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rows().contains(QStringLiteral("0|1|empty|")), 10000);

        // An empty batch of changes must not lead to a save during the call.
        const int saves = launcher.counting.saves;
        launcher.appStore.scan().scanController().onChanges({});
        QCOMPARE(launcher.counting.saves, saves);
    }

    void aStoreThatLoadsNothingGivesTheDefaultLayout() {
        writeApps({QStringLiteral("Beta"), QStringLiteral("Alpha")});
        HubFixture launcher(dataStore);
        // The second folder is never created. It still has to stay in the search paths, and the
        // scan has to work with it in the list.
        launcher.appStore.addCustomSearchFolders({appsFolder, root.path() + QStringLiteral("/Missing")});
        const QStringList folders = launcher.appStore.catalog().effectiveApplicationSearchPaths();
        // Only the last two entries are compared, so the test does not depend on which folders
        // come before the added ones.
        QCOMPARE(folders.mid(folders.size() - 2),
                 (QStringList{appsFolder, root.path() + QStringLiteral("/Missing")}));
        launcher.appStore.configure();
        // configure() alone shows no cells and does not count as having applied a stored order, so
        // the layout below comes from the scan.
        QVERIFY(launcher.appStore.state().items().isEmpty());
        QVERIFY(!launcher.appStore.scan().hasAppliedOrderFromStore());
        launcher.appStore.scan().performInitialScanIfNeeded();
        QTRY_COMPARE_WITH_TIMEOUT(cellNames(launcher.appStore.state().items()).mid(0, 3),
                                  (QStringList{"Alpha", "Beta", "."}), 10000);
    }

    void twoScannedBundlesAtOnePathKeepTheFirst() {
        HubFixture launcher(dataStore);
        launcher.appStore.configure();
        const QString path = appsFolder + QStringLiteral("/Twin.app");
        // Hands the results in directly, so no bundle has to exist on disk. The path decides what
        // counts as the same app, and of two entries with one path the earlier stays, even though
        // the names differ.
        launcher.appStore.scan().scanController().onScanned(
            {AppInfo{QStringLiteral("First"), {}, path, std::nullopt},
             AppInfo{QStringLiteral("Second"), {}, path, std::nullopt}});
        QCOMPARE(launcher.appStore.state().apps().size(), 1);
        QCOMPARE(launcher.appStore.state().apps().first().name, QStringLiteral("First"));
        QCOMPARE(cellNames(launcher.appStore.state().items()).first(), QStringLiteral("First"));
    }

    void reactionsCoalesceBurstsIntoOneRun() {
        writeApps({QStringLiteral("Alpha"), QStringLiteral("Alps"), QStringLiteral("Beta")});
        HubFixture launcher(dataStore);
        QVERIFY(startOverTheAppsFolder(launcher));
        // Lets work queued by the start run first, so that the save count taken below is not
        // raised by it.
        runMainQueueTurns(1);
        LauncherState& state = launcher.appStore.state();

        // Ten preference writes in one turn: one settings pass, one relayout, one save.
        const int saves = launcher.counting.saves;
        // Only the last value may take effect: 6 columns by 4 rows give the 24 cells expected
        // below, while a relayout at the peak of 10 columns would have given 40.
        for (int columns : {5, 6, 7, 8, 9, 10, 9, 8, 7, 6})
            launcher.preferences.setGridColumns(columns);
        QTRY_COMPARE_WITH_TIMEOUT(launcher.appStore.layoutEditor().itemsPerPage(), 24, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(launcher.counting.saves, saves + 1, 10000);

        // Three grid pulses in one turn: one change on the next.
        QSignalSpy pulses(&state, &LauncherState::gridRefreshTriggerChanged);
        launcher.appStore.display().triggerGridRefresh();
        launcher.appStore.display().triggerGridRefresh();
        launcher.appStore.display().triggerGridRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(pulses.count(), 1, 10000);

        // Three keystrokes within 0.1 s: one filter, not before 0.1 s after the last.
        QTRY_VERIFY_WITH_TIMEOUT(logLines(QStringLiteral("handleScanned")).size() >= 1, 10000);
        // Created after the scan has been handled, so that the changes it counts come from the
        // search.
        QSignalSpy filtered(&state, &LauncherState::filteredItemsChanged);
        {
            // Timers armed while this clock exists move only through advance(), which makes the
            // 0.1 s limit exact instead of dependent on the machine's speed.
            ManualClock clock;
            state.setSearchText(QStringLiteral("a"));
            state.setSearchText(QStringLiteral("al"));
            state.setSearchText(QStringLiteral("alp"));
            // The reaction arms the debounce on the next turn.
            QTRY_COMPARE_WITH_TIMEOUT(clock.pendingCount(), 1, 10000);
            // At 99 ms nothing may have run; the one millisecond after that completes the 100 and
            // fires the timer.
            clock.advance(99ms);
            QCOMPARE(filtered.count(), 0);
            clock.advance(1ms);
            QTRY_COMPARE_WITH_TIMEOUT(filtered.count(), 1, 10000);
            // Only the last text, "alp", is applied. The result lists the matches without empty
            // cells, unlike the grid.
            QCOMPARE(cellNames(state.filteredItems()), (QStringList{"Alpha", "Alps"}));
            QCOMPARE(clock.pendingCount(), 0);
            // A further second brings no second run, so the two earlier keystrokes left no timer
            // of their own behind.
            clock.advance(1s);
            QCOMPARE(filtered.count(), 1);
        }

        // Clearing the search while a result shows runs the filter once and restores the grid.
        state.setSearchText(QString());
        QTRY_COMPARE_WITH_TIMEOUT(filtered.count(), 2, 10000);
        // Equal cell by cell, so the empty cells are back as well.
        QCOMPARE(state.filteredItems(), state.items());
    }

    void theFirstAppsLoadTheStoredOrderOnce() {
        writeApps({QStringLiteral("Alpha")});
        HubFixture launcher(dataStore);
        launcher.appStore.addCustomSearchFolders({appsFolder});
        launcher.appStore.configure();
        QVERIFY(!launcher.appStore.scan().hasAppliedOrderFromStore());
        launcher.appStore.scan().performInitialScanIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(launcher.appStore.scan().hasAppliedOrderFromStore(), 10000);
        // A load may be logged under either text, so the sum of both is compared.
        const qsizetype loads =
            logLines(QStringLiteral("loadOrder")).size() + logLines(QStringLiteral("layout.load")).size();
        // Emptying the apps and filling them again looks like the first apps arriving a second
        // time, which must not load the order again.
        launcher.appStore.state().setApps({});
        launcher.appStore.state().setApps(
            {AppInfo{QStringLiteral("Other"), {}, QStringLiteral("/Other.app"), std::nullopt}});
        runMainQueueTurns(2); // the reaction to the apps, and anything it queues
        QCOMPARE(logLines(QStringLiteral("loadOrder")).size() +
                     logLines(QStringLiteral("layout.load")).size(),
                 loads);
    }

    void aFolderOpenedAndClosedInOneTurnNeedsNoCleanUp() {
        HubFixture launcher(dataStore);
        launcher.appStore.configure();
        LauncherState& state = launcher.appStore.state();
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("F"), {}, {}};
        // Serves as a marker: closing a folder normally clears this flag, as the second half of
        // the test shows, so if it is still set no clean-up has run.
        state.setFolderNameEditing(true);
        state.setOpenFolder(folder);
        // The reaction runs on a later turn and compares what it finds then: no folder before and
        // none now, so there is nothing to do.
        state.setOpenFolder(std::nullopt);
        runMainQueueTurns(2); // the reaction to the folder, then the settings pass it queues
        QVERIFY(state.isFolderNameEditing());

        state.setOpenFolder(folder);
        state.setOpenFolderActivatedByKeyboard(true);
        // These turns let the reaction see the folder open. Without them the closing below would
        // again fall into the same turn and clean nothing up.
        runMainQueueTurns(2);
        state.setOpenFolder(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isFolderNameEditing(), 10000);
        QVERIFY(!state.openFolderActivatedByKeyboard());
    }

    void aLanguageChangePostsOnceAndRescansOnce() {
        HubFixture launcher(dataStore);
        launcher.appStore.configure();
        int posted = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(AppLocalization::appLanguageDidChangeNotification,
                                                        &context, [&](const Notification&) { ++posted; });
        const qsizetype scans = logLines(QStringLiteral("scan: begin kind=order")).size();
        // Setting the language already in use is no change, so nothing is posted.
        launcher.preferences.setLanguage(launcher.preferences.language());
        QCOMPARE(posted, 0);
        // The notice goes out within the first call, so it can be checked without waiting; the
        // repeated value adds nothing. The rescan it leads to comes later and is waited for.
        launcher.preferences.setLanguage(QStringLiteral("zh-Hans"));
        launcher.preferences.setLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(posted, 1);
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("scan: begin kind=order")).size(), scans + 1,
                                  10000);
        // Goes back to the system language once both counts have been checked, so this further
        // change does not disturb them.
        launcher.preferences.setLanguage(QStringLiteral("system"));
    }

    // This platform has no global shortcuts: the centre, handed the new pair, reports that it
    // cannot hold it, as the keyboard page needs to know.
    void hotKeyChangesReachTheHotKeyCentre() {
        HubFixture launcher(dataStore);
        launcher.appStore.configure();
        int failures = 0;
        // Registered without a context object, so the token is kept and the observer removed at
        // the end. The lambda refers to a local variable and must not be called after the test
        // returns.
        const NotificationCenter::Token observer = NotificationCenter::defaultCenter().addObserver(
            GlobalHotKeyCenter::registrationFailedNotification, nullptr,
            [&failures](const Notification&) { ++failures; });
        // Key and modifiers are two writes in one turn, but the centre is expected to report a
        // single failure for the pair.
        launcher.preferences.setHotKeyKeyCode(49);
        launcher.preferences.setHotKeyModifiers(2048);
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 10000);
        QCOMPARE(GlobalHotKeyCenter::shared().availability(49),
                 GlobalHotKeyCenter::KeyAvailability::noGlobalShortcuts);
        NotificationCenter::defaultCenter().removeObserver(observer);
    }

    void accessRecordsDoNothingUntilBound() {
        HubFixture launcher(dataStore);
        bool completed = false;
        // With no window access bound there is nothing to hide: the call has to be harmless, and
        // the completion is not run.
        launcher.appStore.hideWindow([&] { completed = true; });
        QVERIFY(!completed);
        QVERIFY(!launcher.appStore.isWindowVisible());

        QList<LauncherDisplayMode> reshaped;
        LauncherViewModel::WindowAccess access;
        // Only this one function is set, so the others in the record stay unset during the calls
        // below.
        access.reshapeWindow = [&](LauncherDisplayMode mode) { reshaped.append(mode); };
        launcher.appStore.bindWindowAccess(access);
        const QString stored = launcher.preferences.displayMode();
        // This request changes neither the stored mode nor the window. The fullscreen request
        // after it does both, and the list then holds exactly one entry.
        launcher.appStore.setDisplayMode(LauncherDisplayMode::pop);
        QCOMPARE(launcher.preferences.displayMode(), stored);
        QVERIFY(reshaped.isEmpty());
        launcher.appStore.setDisplayMode(LauncherDisplayMode::fullscreen);
        QCOMPARE(launcher.preferences.displayModeValue(), LauncherDisplayMode::fullscreen);
        QCOMPARE(reshaped, QList<LauncherDisplayMode>{LauncherDisplayMode::fullscreen});
    }
};

// QTEST_MAIN creates the application object whose event loop the waits above run on. The .moc file
// is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_LauncherViewModel)
#include "tst_LauncherViewModel.moc"
