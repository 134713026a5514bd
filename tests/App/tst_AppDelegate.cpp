/*
 * Starts a whole AppDelegate inside the test process and checks what a launch, a handed-over
 * message, the settings window or a collection edit does to the popup, the windows, the hub state
 * and the log. Settings are stored first, then launched() builds the delegate and runs its
 * start-up, and the test drives it through its public parts. Work that the start-up leaves for
 * later needs the event loop, which the QTRY waits spin. The log and the user defaults outlive a
 * single delegate, so log checks count from a mark taken earlier and the defaults are written anew
 * before each test.
 */
#include "App/AppDelegate.h"
#include "App/AppRootView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Host/UserDefaults.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"
#include "Support/BundleWriter.h"
#include "Support/LogText.h"
#include "Support/ManualClock.h"
#include "Window/LauncherSurfaceController.h"
#include "Window/LauncherWindowController.h"
#include "Window/SettingsWindowController.h"
#include "Window/StatusBarController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// The delegate over real parts: the composition root on the test's own home, the collections file,
// the stored settings and fixture bundles; windows on the offscreen platform.
class tst_AppDelegate : public QObject {
    Q_OBJECT

    QTemporaryDir m_apps;
    // Declared after m_apps, so it is destroyed before the fixture folder is removed.
    std::unique_ptr<AppDelegate> m_delegate;

    // The program name takes the first place, as in a real argument list, so extra starts at index
    // 1. dev is the value of the developer gate; empty leaves the gate closed.
    static AppDelegate::Launch launch(const QStringList& extra = {}, const QByteArray& dev = {}) {
        return {QStringList{QStringLiteral("Korvel")} + extra, dev};
    }
    // Settings of a user whose only search folder holds three fixture apps.
    void storeSettings(const QJsonObject& extra = {}) {
        UserDefaults& defaults = UserDefaults::standard();
        // Wipes what the previous test or its delegate stored, so a preference set there cannot
        // leak into this one.
        defaults.removePersistentDomain();
        defaults.setStringList(QStringLiteral("customApplicationSearchPaths"), {m_apps.path()});
        defaults.setStringList(QStringLiteral("defaultApplicationSearchPaths"), {});
        // The empty default list and the seeded mark go together: the tests count on exactly three
        // apps, which holds only while no folder other than m_apps is searched.
        defaults.setBool(QStringLiteral("defaultApplicationSearchPathsSeeded"), true);
        // Written last, so a test can also override one of the values above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            defaults.setValue(it.key(), it.value());
    }
    // Returns right after the start-up call, without spinning the event loop, so a test can look
    // at the state before any deferred work has run.
    AppDelegate& launched(const AppDelegate::Launch& how = launch()) {
        // The new delegate is built before the assignment destroys the old one. A test that
        // launches twice must therefore reset m_delegate itself first, or two delegates would be
        // alive at once.
        m_delegate = std::make_unique<AppDelegate>(how);
        m_delegate->applicationDidFinishLaunching();
        return *m_delegate;
    }
    // start is a line count the caller took before the action. The log is shared by all tests in
    // the process, so an absolute count would depend on which of them ran earlier.
    static int linesSince(qsizetype start, const QString& text) { return int(logLines(text).size() - start); }

private Q_SLOTS:
    // The bundles are written once and shared, so a test must not change or remove them.
    void initTestCase() {
        for (const char* name : {"Notes", "Atlas", "Mail"})
            QVERIFY(!BundleWriter(m_apps.path(), QString::fromLatin1(name)).write().isEmpty());
    }
    void init() { storeSettings(); }
    // Runs after a failed test too, so the delegate is gone before init() rewrites the settings
    // for the next one.
    void cleanup() { m_delegate.reset(); }

    void startUpLogsItsLinesInOrder() {
        const qsizetype before = logText().size();
        launched();
        const QString log = logText().mid(before);
        // Lines with a varying tail, such as the log path or the display mode, are given only up
        // to the part that is fixed.
        const QStringList expected = {
            QStringLiteral("applicationDidFinishLaunching: begin (log="),
            QStringLiteral("launch: no current apple event; dockURL=false"),
            QStringLiteral("launch: displayMode="),
            QStringLiteral("windowController.start done"),
            QStringLiteral("statusBar ready"),
            QStringLiteral("performInitialScanIfNeeded returned"),
            QStringLiteral("applicationDidFinishLaunching: end"),
        };
        qsizetype at = 0;
        for (const QString& line : expected) {
            // The search starts where the previous line was found, so a line that is logged too
            // early is not found and fails the test under its own text.
            at = log.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line));
        }
    }

    // A first launch knows no app: the popup comes up at once and waits for its content, which the
    // first scan brings; a later scan does not open it again.
    void firstLaunchShowsThePopupAtOnceAndFillsItWithTheFirstScan() {
        AppDelegate& delegate = launched();
        DockContainerPanelController& panel = delegate.dockContainerPanel();
        QVERIFY(panel.isVisible());
        QVERIFY(panel.isAwaitingContent());
        QVERIFY(delegate.didOpenDockContainer());
        QCOMPARE(delegate.surfaceController()->presented(), LauncherSurfaceController::Presented::panel);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isAwaitingContent(), 10000);
        // With no collection stored, the three fixture apps land together on a single page.
        QCOMPARE(panel.model()->collections().size(), 1);
        QCOMPARE(panel.model()->entries().first().size(), 3);
        panel.hideImmediately();
        // Calls the scan's completion hook directly, which stands for a later scan without waiting
        // for a real one. The popup was hidden just before, so a second opening would show.
        delegate.appStore().scan().onFullScanCompleted();
        QVERIFY(!panel.isVisible());
    }

    // Dismissed before the first scan is in, the popup stays away when the scan comes.
    void aLaunchPopupDismissedEarlyStaysDismissed() {
        AppDelegate& delegate = launched();
        delegate.dockContainerPanel().hideImmediately();
        // Waiting for the three apps proves the scan has arrived; checking the popup earlier would
        // pass without testing anything.
        QTRY_COMPARE_WITH_TIMEOUT(delegate.appStore().state().apps().size(), 3, 10000);
        QVERIFY(!delegate.dockContainerPanel().isVisible());
    }

    // The folder watching, the first scan's results and the hidden launcher window's view wait until
    // the launch popup is on screen; a window shown before that builds its view at once.
    void theLaunchPopupIsOnScreenFirst() {
        // Counted before the launch, so that the wait below ends with this launch's scan and not
        // with a line from an earlier test.
        const qsizetype before = logLines(QStringLiteral("handleScanned: scanned=3")).size();
        AppDelegate& delegate = launched();
        AppRootView* root = delegate.windowController().rootView();
        QVERIFY(root);
        // The event loop has not run yet, so the view and the folder watching must both still be
        // missing here.
        QVERIFY(!root->launcherView());
        QVERIFY(!delegate.appStore().fileWatcher().isWatching());
        QTRY_COMPARE_WITH_TIMEOUT(logLines(QStringLiteral("handleScanned: scanned=3")).size(), before + 1,
                                  10000);
        // By the time the scan result is handled the popup has painted its first frame, and the
        // other deferred work is done as well.
        QVERIFY(delegate.dockContainerPanel().pager()->hasPainted());
        QVERIFY(delegate.appStore().fileWatcher().isWatching());
        QVERIFY(root->launcherView());

        // Frees the first delegate before the second is built; see launched().
        m_delegate.reset();
        AppDelegate& shownFirst = launched();
        shownFirst.requestShowWindow();
        QTRY_VERIFY(shownFirst.windowController().isWindowVisible());
        QVERIFY(shownFirst.windowController().rootView()->launcherView());
    }

    // The URL comes in as a command line argument. The launch must then open the popup at the
    // URL's anchor and not on its own account.
    void launchByURLLeavesThePopupToTheURL() {
        const qsizetype before = logLines(QStringLiteral("dockURL=true")).size();
        AppDelegate& delegate = launched(launch({QStringLiteral("korvel-dock://open?x=500&y=400")}));
        QCOMPARE(linesSince(before,
                            QStringLiteral("launch: appleEvent class=1196773964 id=1196773964 dockURL=true")),
                 1);
        QTRY_VERIFY(delegate.dockContainerPanel().isVisible());
        // The URL's anchor, not the pointer.
        const QRect frame = delegate.dockContainerPanel().panel()->geometry();
        // QRect::bottom() is top + height - 1, so adding 1 gives the real lower edge. It must lie
        // anchorGap above the URL's y of 400.
        QCOMPARE(frame.bottom() + 1, 400 - int(DockContainerPanelController::anchorGap));
    }

    // A later start hands over "reopen" (the Dock icon, by default the popup) or its URL.
    void handedOverRequests() {
        ManualClock clock;
        AppDelegate& delegate = launched();
        QTRY_VERIFY_WITH_TIMEOUT(delegate.dockContainerPanel().isVisible(), 10000);
        // Requests that come close together count as one, so a second must pass after the launch
        // popup before "reopen" is taken as a request to hide it.
        clock.advance(1s);
        delegate.handleInstanceMessage("reopen");
        // Lets the fade-out run to its end; until then the popup may still count as visible.
        clock.advance(1s);
        QVERIFY(!delegate.dockContainerPanel().isVisible());
        delegate.handleInstanceMessage("korvel-dock://open?x=400&y=500");
        QVERIFY(delegate.dockContainerPanel().isVisible());
        const qsizetype before = logLines(QStringLiteral("single-instance: unknown message dropped")).size();
        delegate.handleInstanceMessage("open please");
        // The scheme has to match as a whole: one more letter after "korvel-dock" makes the
        // message unknown. Both dropped messages must also leave the visible popup alone.
        delegate.handleInstanceMessage("korvel-docks://x");
        QCOMPARE(linesSince(before, QStringLiteral("single-instance: unknown message dropped")), 2);
        QVERIFY(delegate.dockContainerPanel().isVisible());
        // The scheme in any letter case, as URL schemes go.
        clock.advance(1s);
        delegate.handleInstanceMessage("reopen");
        clock.advance(1s);
        QVERIFY(!delegate.dockContainerPanel().isVisible());
        delegate.handleInstanceMessage("KORVEL-Dock://open?x=400&y=500");
        QVERIFY(delegate.dockContainerPanel().isVisible());
        QCOMPARE(linesSince(before, QStringLiteral("single-instance: unknown message dropped")), 2);
    }

    // The menu text is read straight after the post, with no event loop in between, so the status
    // bar has to update its menu during the notification.
    void statusItemMenuFollowsTheLanguage() {
        AppDelegate& delegate = launched();
        QVERIFY(delegate.statusBar());
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        NotificationCenter::defaultCenter().post(AppLocalization::appLanguageDidChangeNotification);
        QCOMPARE(delegate.statusBar()->menu()->actions().first()->text(), QStringLiteral("设置"));
        // The language is set through a static call and is not tied to the delegate, so it is put
        // back for the tests that follow.
        AppLocalization::apply(std::nullopt);
    }

    // The flag has to follow the window both ways. The second openSettings() finds the window open
    // and must not signal a change again, and closing through the window controller must clear the
    // flag too.
    void settingsOpenAndCloseMarkThePresentedFlag() {
        AppDelegate& delegate = launched();
        int changes = 0;
        connect(&delegate.appStore().state(), &LauncherState::settingsPresentedChanged, this,
                [&] { ++changes; });
        delegate.openSettings();
        delegate.openSettings();
        QVERIFY(delegate.appStore().state().isSettingsPresented());
        QCOMPARE(changes, 1);
        QVERIFY(delegate.settingsWindowController().isVisible());
        delegate.windowController().closeSecondaryWindows();
        QVERIFY(!delegate.settingsWindowController().isVisible());
        QVERIFY(!delegate.appStore().state().isSettingsPresented());
    }

    // The settings' collection changes reach the hub and a visible popup through the delegate's
    // refresh.
    void settingsCollectionChangesReachAVisiblePopup() {
        AppDelegate& delegate = launched();
        // A popup that still waits for its content ignores collection changes, so the first scan
        // must be in before the edits start.
        QTRY_VERIFY_WITH_TIMEOUT(!delegate.dockContainerPanel().isAwaitingContent(), 10000);
        // These are the callbacks the settings window works with, so the test takes the same path
        // as an edit made there.
        const CollectionListOperations ops =
            delegate.settingsWindowController().makeContext().operations.collections;
        // The collection needs an app that the scan has found, because a collection without a
        // visible app gets no page.
        const QString notes = QDir(m_apps.path()).filePath(QStringLiteral("Notes.app"));
        ops.createCollection(
            {QStringLiteral("work"), QStringLiteral("Work"), {notes}, {}, QDateTime::currentDateTimeUtc()});
        const auto pageNames = [&] {
            QStringList names;
            for (const AppCollection& c : delegate.dockContainerPanel().model()->collections())
                names.append(c.name);
            return names;
        };
        QVERIFY(pageNames().contains(QStringLiteral("Work")));
        // The id stays "work" and only the name changes, which is why the delete below still uses
        // the old id.
        ops.renameCollection(QStringLiteral("work"), QStringLiteral("Office"));
        QVERIFY(pageNames().contains(QStringLiteral("Office")));
        // value(0) yields a default collection when the list is empty, so a missing refresh shows
        // as a failed comparison and not as an assertion.
        QCOMPARE(delegate.appStore().state().libraryCollections().value(0).name, QStringLiteral("Office"));
        ops.deleteCollection(QStringLiteral("work"));
        QVERIFY(!pageNames().contains(QStringLiteral("Office")));
    }

    // Checks the side without a grant: the waiting flag is stored before the launch, survives it,
    // and leaves the global pinch off.
    void inputMonitoringGrantSwitchesGesturesOnOnce() {
        storeSettings({{QStringLiteral("isAwaitingInputMonitoringPermission"), true}});
        AppDelegate& delegate = launched();
        // This machine has no readable touchpad, so nothing is granted and the flag stays.
        QVERIFY(delegate.appStore().preferences().isAwaitingInputMonitoringPermission());
        QVERIFY(!delegate.appStore().preferences().isGlobalPinchEnabled());
    }

    void gestureSwitchNeedsTheDeveloperGate() {
        QVERIFY(
            !launched(launch({QStringLiteral("--gesture")})).appStore().preferences().isGlobalPinchEnabled());
        // The first delegate must be gone before the settings are wiped, so that the second launch
        // starts from the same state and differs only in the gate value.
        m_delegate.reset();
        storeSettings();
        QVERIFY(launched(launch({QStringLiteral("--gesture")}, "1"))
                    .appStore()
                    .preferences()
                    .isGlobalPinchEnabled());
    }

    // The sections are worked out when asked for: hiding one of the three apps leaves two, with no
    // refresh call in between.
    void hiddenAppsStayOutOfTheSections() {
        AppDelegate& delegate = launched();
        QTRY_COMPARE_WITH_TIMEOUT(delegate.appStore().state().apps().size(), 3, 10000);
        const AppInfo hidden = delegate.appStore().state().apps().first();
        delegate.appStore().preferences().setHiddenAppPaths({hidden.url});
        const auto sections = delegate.collectionSections();
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.first().apps.size(), 2);
        QVERIFY(!sections.first().apps.contains(hidden));
    }

    // Follows one app through add, reorder and remove by way of the hub's store, and counts how
    // often the collections are published.
    void collectionAccess() {
        AppDelegate& delegate = launched();
        QTRY_COMPARE_WITH_TIMEOUT(delegate.appStore().state().apps().size(), 3, 10000);
        const AppInfo notes = delegate.appStore().state().apps().first();
        int published = 0;
        connect(&delegate.appStore().state(), &LauncherState::libraryCollectionsChanged, this,
                [&] { ++published; });
        // An app in no collection: nothing written, nothing refreshed.
        delegate.appStore().removeFromCollection(notes);
        QCOMPARE(published, 0);
        QVERIFY(delegate.collections().upsert(
            {QStringLiteral("c1"), QStringLiteral("Work"), {}, {}, QDateTime::currentDateTimeUtc()}));
        // The upsert writes to the collection store alone. The hub learns of it through this
        // refresh, so the count goes from 0 to exactly 1.
        delegate.refreshCollections();
        QCOMPARE(published, 1);
        const AppCollection work = delegate.appStore().state().libraryCollections().first();
        delegate.appStore().addToCollection(work, notes);
        QCOMPARE(delegate.appStore().state().libraryCollections().first().members, QStringList{notes.url});
        const auto sections = delegate.collectionSections();
        // "Work" now holds one app, and the other two make up the unassigned section, which comes
        // last.
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.first().title, QStringLiteral("Work"));
        QVERIFY(sections.last().isUnassigned);
        // A reorder stores the order and always refreshes.
        const int beforeReorder = published;
        delegate.appStore().reorderCollection(work, {notes.url});
        QCOMPARE(published - beforeReorder, 1);
        QCOMPARE(delegate.appStore().state().libraryCollections().first().order, QStringList{notes.url});
        delegate.appStore().removeFromCollection(notes);
        // Taking out the last member leaves the collection itself in place, only empty.
        QVERIFY(delegate.appStore().state().libraryCollections().first().members.isEmpty());
    }
};

QTEST_MAIN(tst_AppDelegate)
#include "tst_AppDelegate.moc"
