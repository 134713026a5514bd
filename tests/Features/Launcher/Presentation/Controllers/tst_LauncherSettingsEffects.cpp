/*
 * Checks how LauncherSettingsEffects compares the present preferences and state with a remembered
 * snapshot and calls an action for what differs. The actions are replaced by recorders that append
 * to one list, so a test sees which ran and in what order. A test changes values, calls handle,
 * and reads the list; reset sets the snapshot without acting, and handle moves it forward.
 * Clean-ups after a search folder change are delayed, so those tests step a ManualClock.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherSettingsEffects.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Support/ManualClock.h"

#include <QTest>

using namespace std::chrono_literals;

using Change = std::function<void(LauncherPreferences&, LauncherState&)>;
// Lets a function travel in a column of the test table, where QTest needs a registered type.
Q_DECLARE_METATYPE(Change)

class tst_LauncherSettingsEffects : public QObject {
    Q_OBJECT

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LauncherPreferences> preferences;
    // The state and the effects live as long as the test class, so init has to bring them back to
    // a known start each time.
    LauncherState state;
    LauncherSettingsEffects effects;
    QStringList fired;
    // Times of the clean-ups on the main clock, in milliseconds.
    QList<qint64> cleanupTimes;

    // Builds a full set of actions that only note their calls. Tests which need another answer,
    // such as not being configured, change one member of the returned copy.
    LauncherSettingsEffects::Actions recordingActions() {
        LauncherSettingsEffects::Actions actions;
        actions.relayoutForGridChange = [this] { fired.append(QStringLiteral("relayout")); };
        actions.restartAutoRescan = [this] { fired.append(QStringLiteral("restart")); };
        actions.removeEmptyPages = [this] {
            fired.append(QStringLiteral("removeEmptyPages"));
            // Reads the current main clock, so under a ManualClock the entries are simulated times
            // counted from zero.
            cleanupTimes.append(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    MainClock::current().now().time_since_epoch())
                                    .count());
        };
        actions.applyHiddenApps = [this] { fired.append(QStringLiteral("hidden")); };
        // Answers yes by default, since search folder changes are passed over while this says no.
        actions.isConfigured = [] { return true; };
        actions.updateHotKey = [this](qint64 key, qint64 modifiers) {
            fired.append(QStringLiteral("hotKey %1 %2").arg(key).arg(modifiers));
        };
        actions.applyAppearance = [this](AppearancePreference appearance) {
            fired.append(QStringLiteral("appearance ") + appearance.rawValue());
        };
        actions.cleanupAfterFolderClose = [this] { fired.append(QStringLiteral("folderClosed")); };
        return actions;
    }

private Q_SLOTS:
    void init() {
        defaults = std::make_unique<UserDefaults>(Paths::configHome() + QStringLiteral("/effects.json"));
        defaults->removePersistentDomain();
        preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*defaults));
        // Comes before the reset, so that the snapshot holds no open folder. One left open by an
        // earlier test would otherwise look like a folder being closed.
        state.setOpenFolder(std::nullopt);
        effects = LauncherSettingsEffects();
        effects.configure(this, recordingActions());
        // Takes the cleared preferences as the starting point; from here only what a test changes
        // counts as a difference.
        effects.reset(state, *preferences);
        fired.clear();
        cleanupTimes.clear();
    }

    void eachDifferenceFiresItsActionInOrder_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blur is not watched")
            << Change([](LauncherPreferences& p, LauncherState&) { p.setBackgroundBlur(0.9); })
            << QStringList{};
        QTest::newRow("full-screen mode alone") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setIsFullscreenMode(!p.isFullscreenMode());
        }) << QStringList{};
        // Key and modifiers travel together in one call, even though they are set one after the
        // other.
        QTest::newRow("modifiers only") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setHotKeyKeyCode(49);
            p.setHotKeyModifiers(256);
        }) << QStringList{"hotKey 49 256"};
        // Two grid values change, but one relayout covers both.
        QTest::newRow("columns and rows") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setGridColumns(8);
            p.setGridRows(6);
        }) << QStringList{"relayout"};
        QTest::newRow("appearance") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setAppearance(QStringLiteral("dark"));
        }) << QStringList{"appearance dark"};
        // What counts is the value when handle runs, not how often it was set. The hidden set is
        // empty again by then, so it equals the snapshot and nothing fires.
        QTest::newRow("hide and unhide in one turn") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setHiddenAppPaths({QStringLiteral("/A.app")});
            p.setHiddenAppPaths({});
        }) << QStringList{};
        QTest::newRow("hidden set") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setHiddenAppPaths({QStringLiteral("/A.app")});
        }) << QStringList{"hidden"};
        // Opening a folder calls no action; only its closing does.
        QTest::newRow("folder opens") << Change([](LauncherPreferences&, LauncherState& s) {
            s.setOpenFolder(FolderInfo{QStringLiteral("F"), {}, {}, {}});
        }) << QStringList{};
        // The setters run in a different order from the expected calls, which shows that handle
        // fixes the order: hot key, appearance, grid, hidden apps.
        QTest::newRow("everything at once") << Change([](LauncherPreferences& p, LauncherState&) {
            p.setHiddenAppPaths({QStringLiteral("/A.app")});
            p.setGridRows(4);
            p.setAppearance(QStringLiteral("light"));
            p.setHotKeyKeyCode(12);
            p.setHotKeyModifiers(256);
        }) << QStringList{"hotKey 12 256", "appearance light", "relayout", "hidden"};
    }
    void eachDifferenceFiresItsActionInOrder() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        change(*preferences, state);
        effects.handle(state, *preferences);
        QCOMPARE(fired, expected);
        fired.clear();
        effects.handle(state, *preferences); // each change is acted on once
        QCOMPARE(fired, QStringList{});
    }

    void closingAFolderCleansUpOnce() {
        state.setOpenFolder(FolderInfo{QStringLiteral("F"), {}, {}, {}});
        // The open folder has to reach the snapshot first. Opened and closed between two calls, it
        // would leave no difference to act on.
        effects.handle(state, *preferences);
        state.setOpenFolder(std::nullopt);
        effects.handle(state, *preferences);
        effects.handle(state, *preferences);
        QCOMPARE(fired, QStringList{"folderClosed"});
    }

    void searchFolderChangesRestartTheWatcherAndRemoveEmptyPagesLater() {
        preferences->setDefaultSearchPaths({QStringLiteral("/Other")});
        preferences->setCustomSearchPaths({QStringLiteral("/Mine")});
        // The clock stands before handle so that both delays start at its zero.
        ManualClock clock;
        effects.handle(state, *preferences);
        // Default and custom folders are separate settings: each restarts the watcher at once and
        // brings its own later clean-up.
        QCOMPARE(fired, (QStringList{"restart", "restart"}));
        // Not before their delays of 0.2 s and 0.5 s.
        clock.advance(199ms);
        QCOMPARE(fired.size(), 2);
        // One jump from 199 to 1199 ms passes both due times, yet each clean-up sees the clock at
        // its own moment, 200 and 500.
        clock.advance(1s);
        QCOMPARE(fired.mid(2), (QStringList{"removeEmptyPages", "removeEmptyPages"}));
        QCOMPARE(cleanupTimes, (QList<qint64>{200, 500}));
    }

    void cleanUpsGoWithTheirOwner() {
        auto owner = std::make_unique<QObject>();
        effects.configure(owner.get(), recordingActions());
        preferences->setCustomSearchPaths({QStringLiteral("/Mine")});
        ManualClock clock;
        effects.handle(state, *preferences);
        // The owner goes while the clean-up is still waiting, which must cancel it. The restart
        // had already run inside handle.
        owner.reset();
        clock.advance(1s);
        QCOMPARE(fired, QStringList{"restart"});
    }

    void searchFolderChangesWaitForConfiguration() {
        auto actions = recordingActions();
        actions.isConfigured = [] { return false; };
        effects.configure(this, actions);
        preferences->setCustomSearchPaths({QStringLiteral("/Mine")});
        effects.handle(state, *preferences);
        QCOMPARE(fired, QStringList{});
    }

    // Without actions handle calls nothing but still moves the snapshot to nine columns. Once
    // actions are set the next call finds no difference, so configure neither replays old changes
    // nor clears the snapshot.
    void withoutActionsTheSnapshotIsStillRemembered() {
        LauncherSettingsEffects bare;
        bare.reset(state, *preferences);
        preferences->setGridColumns(9);
        bare.handle(state, *preferences);
        bare.configure(this, recordingActions());
        bare.handle(state, *preferences);
        QCOMPARE(fired, QStringList{});
    }
};

QTEST_GUILESS_MAIN(tst_LauncherSettingsEffects)
#include "tst_LauncherSettingsEffects.moc"
