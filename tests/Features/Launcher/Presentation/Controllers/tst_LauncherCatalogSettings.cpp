/*
 * Drives the catalog settings against real preferences, launcher state and layout editors, with
 * folders made in a temporary directory. init rebuilds most of these before each test, and
 * makeCatalog then joins them into a catalog that a test may create more than once to stand for a
 * new start. Search folders are checked through the preferences and the accessed paths. Hiding
 * takes two steps: setAppHidden records the choice, and applyHiddenApps brings the grid into line
 * and asks for a save.
 */
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LauncherCatalogSettings.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Persistence/SecurityScopedBookmarks.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"
#include "Support/BundleWriter.h"
#include "Support/GridNotation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_LauncherCatalogSettings : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // These are built in init from top to bottom, since later ones take references to earlier
    // ones. The temporary directory and the watcher are not rebuilt, so folders made by one test
    // are still there in the next.
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LauncherPreferences> preferences;
    std::unique_ptr<AppDisplayNames> names;
    std::unique_ptr<LauncherState> state;
    std::unique_ptr<LayoutEditor> layout;
    std::unique_ptr<FolderLayoutEditor> folderEditor;
    AppFileWatcher watcher;
    int saves = 0;

    // mkpath also creates missing parents and succeeds when the folder exists, so nested names and
    // repeated calls both work.
    QString folder(const QString& name) {
        const QString path = root.path() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }

    std::unique_ptr<LauncherCatalogSettings> makeCatalog(const QStringList& systemPaths = {}) {
        auto catalog = std::make_unique<LauncherCatalogSettings>(*state, *preferences, *layout, *folderEditor,
                                                                 watcher, *names, systemPaths);
        // The catalog asks this before it touches the grid. One test replaces it with a function
        // that says no.
        catalog->isReady = [] { return true; };
        catalog->onSaveRequested = [this] { ++saves; };
        return catalog;
    }

private Q_SLOTS:
    void init() {
        defaults = std::make_unique<UserDefaults>(Paths::configHome() + QStringLiteral("/catalog.json"));
        // The same settings file serves each test, so it is emptied first; a seeded flag or a
        // hidden app left from before would change the results.
        defaults->removePersistentDomain();
        preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*defaults));
        names = std::make_unique<AppDisplayNames>(std::make_unique<AppDisplayNameStore>(*defaults));
        state = std::make_unique<LauncherState>();
        // Four cells make a page here, which is why the grids below are written in fours.
        layout = std::make_unique<LayoutEditor>(4, *state);
        folderEditor = std::make_unique<FolderLayoutEditor>(*state, *layout, *names);
        // The hidden paths are read at the time of the call, so the editor sees a change made by
        // setAppHidden without being told.
        layout->hiddenPathsProvider = [this] {
            // Both iterators below must come from the same list, hence one name for it.
            const QStringList& paths = preferences->hiddenAppPaths();
            return QSet<QString>(paths.begin(), paths.end());
        };
        saves = 0;
    }

    void seedsTheExistingSystemFoldersOnce() {
        const QStringList desktop = AppFileWatcher::desktopApplicationFolders();
        const QStringList system{folder(QStringLiteral("Applications")),
                                 root.path() + QStringLiteral("/Missing"), folder(QStringLiteral("System"))};
        auto catalog = makeCatalog(system);
        catalog->seedDefaultSearchPathsIfNeeded();
        // The missing system folder is left out when seeding. The parentheses around the list keep
        // its comma from splitting the macro's arguments.
        QCOMPARE(preferences->defaultSearchPaths(), desktop + (QStringList{system[0], system[2]}));
        QVERIFY(preferences->hasSeededDefaultSearchPaths());
        // With the seeded flag set, an emptied list is taken as the user's choice: the next start
        // adds the desktop folders but not the system ones.
        preferences->setDefaultSearchPaths({});
        catalog->seedDefaultSearchPathsIfNeeded();
        QCOMPARE(preferences->defaultSearchPaths(), desktop);

        // A reset stores the system list exactly as given, without the desktop folders in front.
        catalog->resetDefaultSearchPaths();
        QCOMPARE(preferences->defaultSearchPaths(), system); // missing ones too
        QCOMPARE(catalog->effectiveApplicationSearchPaths(), system);
    }

    // The system folder exists, yet it is not added, because a list that already has entries
    // counts as seeded. Only the desktop folders are put in front.
    void aStoredListIsKeptAndMarkedSeeded() {
        preferences->setDefaultSearchPaths({QStringLiteral("/Mine")});
        auto catalog = makeCatalog({folder(QStringLiteral("Applications"))});
        catalog->seedDefaultSearchPathsIfNeeded();
        QCOMPARE(preferences->defaultSearchPaths(),
                 AppFileWatcher::desktopApplicationFolders() + QStringList{QStringLiteral("/Mine")});
        QVERIFY(preferences->hasSeededDefaultSearchPaths());
    }

    // At every start the desktop's application folders are those of the environment, in front,
    // whether they exist yet or not; those stored by an earlier start go, the other folders stay.
    void theDesktopFoldersFollowTheEnvironmentAtEveryStart() {
        const QString user = Paths::userApplicationsFolder();
        const QStringList flatpak = Paths::flatpakApplicationsFolders();
        const QString before = folder(QStringLiteral("share/applications"));
        // The second folder is also one that the environment set below names, so it must move to
        // the front and appear just once.
        preferences->setDefaultSearchPaths({QStringLiteral("/Mine"), before});
        preferences->setHasSeededDefaultSearchPaths(true);
        // The variable belongs to the whole process, so its value is kept here and put back after
        // the last comparison.
        const QByteArray environment = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS",
                (root.path() + QStringLiteral("/share:") + root.path() + QStringLiteral("/none")).toUtf8());
        makeCatalog()->seedDefaultSearchPathsIfNeeded();
        QCOMPARE(preferences->defaultSearchPaths(),
                 (QStringList{user, before, root.path() + QStringLiteral("/none/applications")} + flatpak +
                  QStringList{QStringLiteral("/Mine")}));

        // The next session has another data folder (a package installed since), and not the old one.
        qputenv("XDG_DATA_DIRS", (root.path() + QStringLiteral("/later")).toUtf8());
        // A new catalog over the same preferences plays the next start. The share folder still
        // exists on disk but has to go, as the environment no longer names it.
        makeCatalog()->seedDefaultSearchPathsIfNeeded();
        QCOMPARE(preferences->defaultSearchPaths(),
                 (QStringList{user, root.path() + QStringLiteral("/later/applications")} + flatpak +
                  QStringList{QStringLiteral("/Mine")}));
        qputenv("XDG_DATA_DIRS", environment);
    }

    // Folders that do not exist stay in the list: they are watched until they do.
    void effectiveFoldersAreExpandedAndUnique() {
        const QString home = QDir::homePath() + QStringLiteral("/Apps");
        QDir().mkpath(home);
        const QString shared = folder(QStringLiteral("Shared"));
        const QString gone = root.path() + QStringLiteral("/Gone");
        preferences->setDefaultSearchPaths({shared, gone});
        // The tilde form and the full path are the same folder once expanded, and the shared one
        // is already a default. The first occurrence of each path decides its place, with defaults
        // ahead of custom folders.
        preferences->setCustomSearchPaths({QStringLiteral("~/Apps"), home, shared});
        auto catalog = makeCatalog();
        QCOMPARE(catalog->effectiveApplicationSearchPaths(), (QStringList{shared, gone, home}));
    }

    void customFoldersKeepTheirBookmarks() {
        auto catalog = makeCatalog();
        const QString a = folder(QStringLiteral("A"));
        const QString b = folder(QStringLiteral("B"));
        // The second A is dropped, so paths, bookmarks and accessed paths each hold two entries in
        // the order given.
        catalog->addCustomSearchFolders({a, b, a});
        QCOMPARE(preferences->customSearchPaths(), (QStringList{a, b}));
        QCOMPARE(preferences->customSearchPathBookmarks().size(), 2);
        QCOMPARE(catalog->customPathAccess().accessedPaths(), (QStringList{a, b}));

        // A duplicate bookmark and a malformed one: removing A drops both bookmarks of A, keeps the rest.
        QList<QByteArray> bookmarks = preferences->customSearchPathBookmarks();
        bookmarks.append(*SecurityScopedBookmarks::makeBookmark(a));
        bookmarks.append(QByteArray("not a bookmark"));
        preferences->setCustomSearchPathBookmarks(bookmarks);
        // Starting again replaces the earlier access instead of adding to it. The malformed
        // bookmark yields no path, and the duplicate is not merged, so A is listed twice.
        catalog->startAccessingCustomSearchPaths();
        QCOMPARE(catalog->customPathAccess().accessedPaths(), (QStringList{a, b, a}));

        // An index outside the list, above or below, changes nothing.
        catalog->removeCustomSearchFolder(5);
        catalog->removeCustomSearchFolder(-1);
        QCOMPARE(preferences->customSearchPaths().size(), 2);
        catalog->removeCustomSearchFolder(0);
        QCOMPARE(preferences->customSearchPaths(), QStringList{b});
        // Two bookmarks remain of four: that of B, and the malformed one, which cannot be matched
        // to A and so is kept.
        QCOMPARE(preferences->customSearchPathBookmarks().size(), 2);
        QCOMPARE(preferences->customSearchPathBookmarks().last(), QByteArray("not a bookmark"));
        QCOMPARE(catalog->customPathAccess().accessedPaths(), QStringList{b});

        // Resetting the defaults also clears the custom folders, their bookmarks and the access to
        // them.
        catalog->resetDefaultSearchPaths();
        QVERIFY(preferences->customSearchPaths().isEmpty());
        QVERIFY(preferences->customSearchPathBookmarks().isEmpty());
        QVERIFY(catalog->customPathAccess().accessedPaths().isEmpty());
    }

    void hidingTheLastMemberOfAFolderRemovesFolderCellAndPage() {
        auto catalog = makeCatalog();
        const QList<FolderInfo> folders = GridNotation::folders(QStringLiteral("F:A"));
        state->setFolders(folders);
        state->setApps(GridNotation::apps(QStringLiteral("B")));
        // The folder stands alone on the second page and A is its only member. Hiding A therefore
        // empties the folder, then the page, and four cells are left.
        state->setItems(GridNotation::grid(QStringLiteral("B . . . [F] . . ."), folders));
        state->setOpenFolder(folders.first());
        catalog->setAppHidden(true, GridNotation::app(QStringLiteral("A")));
        QVERIFY(catalog->isAppHidden(GridNotation::app(QStringLiteral("A")).url));
        catalog->applyHiddenApps();
        QCOMPARE(GridNotation::describe(state->items()), QStringLiteral("B . . ."));
        QVERIFY(state->folders().isEmpty());
        // The open folder must be cleared as well, or the state would still hold a folder that is
        // no longer in the list.
        QVERIFY(!state->openFolder());
        // Recording the choice and applying it ask for a single save between them.
        QCOMPARE(saves, 1);
    }

    void unhidingAnInstalledAppBringsItBackInNameOrder() {
        auto catalog = makeCatalog();
        const QString apps = folder(QStringLiteral("Apps"));
        // Zed and Mid get real bundles on disk, while Alpha is only a path.
        const AppInfo zed{
            QStringLiteral("Zed"), {}, BundleWriter(apps, QStringLiteral("Zed")).write(), std::nullopt};
        const AppInfo mid{
            QStringLiteral("Mid"), {}, BundleWriter(apps, QStringLiteral("Mid")).write(), std::nullopt};
        const AppInfo alpha{QStringLiteral("Alpha"), {}, apps + QStringLiteral("/Alpha.app"), std::nullopt};
        state->setApps({alpha, zed});
        state->setItems({LauncherItem::app(alpha), LauncherItem::app(zed),
                         LauncherItem::empty(QStringLiteral("x")), LauncherItem::empty(QStringLiteral("y"))});
        preferences->setHiddenAppPaths({mid.url});
        catalog->setAppHidden(false, mid);
        QCOMPARE(state->apps().size(), 3);
        // The name order holds for the list of apps: Mid goes between Alpha and Zed.
        QCOMPARE(state->apps().at(1).name, QStringLiteral("Mid"));
        QVERIFY(preferences->hiddenAppPaths().isEmpty());
        catalog->applyHiddenApps();
        // In the grid Mid takes the first empty cell, so the apps already placed do not move.
        QCOMPARE(GridNotation::describe(state->items()), QStringLiteral("Alpha Zed Mid ."));

        // A bundle that is gone is not put back.
        catalog->setAppHidden(false, alpha);
        QCOMPARE(state->apps().size(), 3);
    }

    void nothingHappensBeforeTheHubIsConfigured() {
        auto catalog = makeCatalog();
        // While the answer is no, applyHiddenApps must return without changing the grid or asking
        // for a save, so even the empty second page stays.
        catalog->isReady = [] { return false; };
        state->setItems(GridNotation::grid(QStringLiteral("A . . . . . . .")));
        AppLog::flush();
        catalog->applyHiddenApps();
        QCOMPARE(GridNotation::describe(state->items()), QStringLiteral("A . . . . . . ."));
        QCOMPARE(saves, 0);
    }
};

QTEST_GUILESS_MAIN(tst_LauncherCatalogSettings)
#include "tst_LauncherCatalogSettings.moc"
