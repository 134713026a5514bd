/*
 * Drives DockContainerPresenter with real collection files, a real hub and a real panel, and
 * checks which page a popup request shows, what it writes as the active collection, and when the
 * popup waits, hides or logs. The Delegate struct plays the owner: it supplies the panel and
 * records the presenter's callbacks. A test sets the known apps, stores collections, calls
 * present() and then compares the pages, the state file and the recorded ids. ManualClock steps
 * time where the gap between requests or the fade matters, so those tests do not sleep.
 */
#include "App/DockContainerPresenter.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/ManualClock.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The url is built from folder and name, for example "/Apps/Calendar.app". Collection members and
// hidden paths in the tests are these same strings.
AppInfo app(const QString& name, const QString& identifier, const QString& folder = QStringLiteral("/Apps")) {
    AppInfo info;
    info.name = name;
    info.url = folder + QLatin1Char('/') + name + QStringLiteral(".app");
    info.bundleIdentifier = identifier;
    return info;
}

// The delegate's share of the popup over real collection files and a real hub.
struct Delegate {
    // The order of the members matters: dir comes first because the fixture and the store build
    // their paths from it, and the presenter comes last because it uses everything above it.
    // Destruction runs the other way round, so the presenter goes first and the folder last.
    QTemporaryDir dir;
    HubFixture fixture{dir.filePath(QStringLiteral("Data.store"))};
    AppCollectionStore store{dir.filePath(QStringLiteral("DockContainers/containers.json"))};
    DockContainerPanelController panel;
    // Counts the calls of the presenter's prepare callback, which comes once for a request even
    // when the popup is already up.
    int prepared = 0;
    // Ids passed to the follow callback, oldest first. It can differ from the active id in the
    // state file.
    QStringList followed;
    // Has to stand before presenter, whose initializer reads it; the constructor sets it in time
    // only because members are initialized in declaration order.
    bool startsBeforeCatalog;
    // The lambdas hold this, so a Delegate has to stay where it was built.
    DockContainerPresenter presenter{{fixture.appStore,
                                      store,
                                      [this]() -> DockContainerPanelController& { return panel; },
                                      [this] { ++prepared; },
                                      [this](const QString& id) { followed << id; },
                                      {},
                                      {},
                                      startsBeforeCatalog}};

    explicit Delegate(bool beforeCatalog = false)
        : startsBeforeCatalog(beforeCatalog) {
        // A fixed pointer position keeps the tests independent of where the real pointer happens
        // to be.
        panel.pointerLocation = [] { return QPointF(400, 400); };
    }

    void setApps(const QList<AppInfo>& apps) { fixture.appStore.state().setApps(apps); }
    // Reads the file anew on each call, so it shows what was written to disk and not what the
    // store remembers. A missing file gives an empty object, and the ids read from it are then
    // empty strings.
    QJsonObject state() const {
        QFile file(store.stateURL());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Ids of the pages in the order the popup shows them, so a position in this list is also a
    // page index.
    QStringList pageIDs() const {
        QStringList ids;
        for (const AppCollection& c : panel.model()->collections())
            ids << c.id;
        return ids;
    }
    // Writes to the store without telling the hub. A failed QVERIFY leaves only this helper: the
    // test is marked as failed but runs on.
    void addCollection(const QString& id, const QStringList& paths) {
        AppCollection collection;
        collection.id = id;
        collection.name = id;
        collection.members = paths;
        collection.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(store.upsert(collection));
    }
    // Without an id the presenter chooses the page itself. The anchor is fixed, so the popup's
    // place is the same in each test.
    void present(std::optional<QString> id = std::nullopt) {
        presenter.presentDockContainer({id, QPointF(400, 700), std::nullopt});
    }
};

const QList<AppInfo> catalog{
    app(QStringLiteral("Calendar"), QStringLiteral("com.apple.iCal")),
    app(QStringLiteral("Notes"), QStringLiteral("com.example.notes")),
    app(QStringLiteral("Clock"), QStringLiteral("com.apple.clock")),
    app(QStringLiteral("Calendar"), QStringLiteral("com.apple.iCal"), QStringLiteral("/Other")),
    app(QStringLiteral("Hidden"), QStringLiteral("com.apple.hidden"))};

} // namespace

class tst_DockContainerPresenter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seeding happens once apps are known. The first request finds none, so it must leave no
    // collections file behind; the second one creates the system collection, makes it active and
    // publishes it to the hub.
    void theFirstRequestAfterTheScanSeedsSystemApps() {
        ManualClock clock;
        Delegate d;
        d.fixture.preferences.setHiddenAppPaths({QStringLiteral("/Apps/Hidden.app")});
        // Before any app is known: shown without seeding.
        d.present();
        QVERIFY(!d.presenter.didMaterializeCollections());
        QVERIFY(!QFile::exists(d.store.fileURL()));
        QVERIFY(d.presenter.didOpenDockContainer());
        QCOMPARE(d.prepared, 1);
        // Logged at the popup's first frame, not when the show returns.
        QVERIFY(!d.panel.pager()->hasPainted());
        // An absolute count works only because this test runs first in the program. Further down,
        // counts are taken relative to an earlier one.
        QCOMPARE(logLines(QStringLiteral("dock: panel shown, ")).size(), 0);
        QTRY_COMPARE(logLines(QStringLiteral("dock: panel shown, ")).size(), 1);
        QVERIFY(d.panel.pager()->hasPainted());
        // The popup has to be gone before the next request, which would otherwise hide it instead
        // of showing it.
        d.panel.hideImmediately();

        d.setApps(catalog);
        // Moves past the span in which two requests count as one.
        clock.advance(1s);
        d.present();
        QVERIFY(d.presenter.didMaterializeCollections());
        const QList<AppCollection> stored = d.store.load();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().id, DockContainerPresenter::systemAppsID);
        QCOMPARE(stored.first().name, QStringLiteral("System apps"));
        QCOMPARE(stored.first().members,
                 (QStringList{QStringLiteral("/Apps/Calendar.app"), QStringLiteral("/Apps/Clock.app")}));
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(),
                 QStringLiteral("system-apps"));
        QCOMPARE(d.pageIDs(), (QStringList{QStringLiteral("system-apps"), QStringLiteral("unassigned")}));
        // The seeded collection was just made active, so its page is the one shown, ahead of the
        // unassigned page.
        QCOMPARE(d.panel.model()->index(), 0);
        QCOMPARE(d.followed.last(), QStringLiteral("system-apps"));
        QCOMPARE(d.fixture.appStore.state().libraryCollections().size(), 1);
        QTRY_COMPARE(logLines(QStringLiteral("dock: panel shown, ")).size(), 2);
        // The times differ from run to run, so only the form of the line is checked.
        QVERIFY(QRegularExpression(
                    QStringLiteral("dock: panel shown, \\d+ ms since click \\(resolve \\d+\\.\\d ms\\)"))
                    .match(logLines(QStringLiteral("dock: panel shown")).last())
                    .hasMatch());
    }

    // The index refers to the pages a, b and unassigned, numbered from 0; the collection "empty"
    // has no page. The last column is the id in the state file afterwards. A stored id without a
    // page stays in the file while page 0 is shown. The file changes when nothing was stored, when
    // restoring is off, or when the request names an id, even an unknown one.
    void theActiveCollectionFollowsTheRules_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("restores");
        QTest::addColumn<std::optional<QString>>("requested");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("written");
        const auto none = std::optional<QString>();
        const auto id = [](const char* text) { return std::optional<QString>(QString::fromLatin1(text)); };
        QTest::newRow("stored and shown") << id("b") << true << none << 1 << "b";
        QTest::newRow("stored collection deleted: first, file kept")
            << id("gone") << true << none << 0 << "gone";
        QTest::newRow("stored collection with no visible app") << id("empty") << true << none << 0 << "empty";
        QTest::newRow("nothing stored: first written") << none << true << none << 0 << "a";
        QTest::newRow("restore off: first written") << id("b") << false << none << 0 << "a";
        QTest::newRow("requested") << id("a") << true << id("b") << 1 << "b";
        QTest::newRow("requested unassigned") << id("a") << true << id("unassigned") << 2 << "unassigned";
        QTest::newRow("requested unknown: first page, id written") << id("a") << true << id("x") << 0 << "x";
    }
    void theActiveCollectionFollowsTheRules() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, restores);
        QFETCH(std::optional<QString>, requested);
        QFETCH(int, index);
        QFETCH(QString, written);
        Delegate d;
        d.setApps(catalog);
        d.addCollection(QStringLiteral("a"), {QStringLiteral("/Apps/Notes.app")});
        d.addCollection(QStringLiteral("b"), {QStringLiteral("/Apps/Clock.app")});
        d.addCollection(QStringLiteral("empty"), {QStringLiteral("/Apps/Missing.app")});
        // Without a stored id the state file is left alone, which is the starting point of the
        // "nothing stored" row.
        if (stored)
            d.store.setActiveID(*stored);
        d.fixture.preferences.setPopRestoresLastContainer(restores);
        d.present(requested);
        // Collections exist already, so no system collection is seeded, although the catalog holds
        // system apps.
        QCOMPARE(d.pageIDs(), (QStringList{"a", "b", "unassigned"}));
        QCOMPARE(d.panel.model()->index(), index);
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(), written);
        // A requested id is followed as given, even the unknown "x". Otherwise the page on screen
        // is followed: in the "gone" row that is "a", while the file keeps "gone".
        QCOMPARE(d.followed.last(), requested.value_or(d.pageIDs().at(index)));
    }

    // Moving to the unassigned page by key is followed but not stored, so "a" stays active. A
    // request that names "unassigned" does store it, as the rules table shows.
    void selectingAPageWritesItUnlessUnassigned() {
        Delegate d;
        d.setApps(catalog);
        d.addCollection(QStringLiteral("a"), {QStringLiteral("/Apps/Notes.app")});
        d.present();
        // Makes the start page certain, so that one step to the right lands on the unassigned
        // page.
        d.panel.model()->setIndex(0);
        QTest::keyClick(d.panel.panel(), Qt::Key_Right);
        QCOMPARE(d.panel.model()->index(), 1);
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(), QStringLiteral("a"));
        QCOMPARE(d.followed.last(), QStringLiteral("unassigned"));
    }

    // The second request comes 200 ms after the first and must not hide the popup again, yet it is
    // handled in full: it prepares, switches the active id and writes its own log line.
    void requestsCloseTogetherShowOnceAndStillLog() {
        ManualClock clock;
        Delegate d;
        d.setApps(catalog);
        const qsizetype logged = logLines(QStringLiteral("dock: panel shown, ")).size();
        d.present();
        clock.advance(200ms);
        d.present(QStringLiteral("unassigned"));
        QVERIFY(d.panel.isVisible());
        QCOMPARE(d.prepared, 2);
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(),
                 QStringLiteral("unassigned"));
        QTRY_COMPARE(logLines(QStringLiteral("dock: panel shown, ")).size(), logged + 2);
        // A request while visible hides it.
        clock.advance(1s);
        d.present();
        // Gives the fade-out time to finish before the popup is checked.
        clock.advance(1s);
        QVERIFY(!d.panel.isVisible());
    }

    void aRefreshWithoutSectionsHidesThePopup() {
        ManualClock clock;
        Delegate d;
        // With a single app known, hiding it leaves no section at all.
        d.setApps({app(QStringLiteral("Notes"), QStringLiteral("com.example.notes"))});
        d.present();
        QVERIFY(d.panel.isVisible());
        d.fixture.preferences.setHiddenAppPaths({QStringLiteral("/Apps/Notes.app")});
        d.presenter.refreshCollections();
        // The popup fades out rather than vanishing, so the clock has to pass the fade before it
        // counts as hidden.
        clock.advance(DockContainerPanelController::fadeDuration);
        QVERIFY(!d.panel.isVisible());
    }

    // Asked for before the first scan is in, with nothing to show yet: the popup comes up at once and
    // takes its content when the scan is in, on the page its request chooses; one dismissed meanwhile
    // stays dismissed.
    void aRequestBeforeTheFirstScanWaitsForItsContent_data() {
        QTest::addColumn<std::optional<QString>>("requested");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<QStringList>("followed");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("active");
        const QString system = QStringLiteral("system-apps");
        const QString unassigned = QStringLiteral("unassigned");
        QTest::newRow("launch") << std::optional<QString>() << false << QStringList{system} << 0 << system;
        // The requested id is followed twice, at the request and again when the content arrives.
        // The plain launch has no id to follow until the seeded page is there. The unassigned page
        // has index 1 because the seeded collection comes before it.
        QTest::newRow("url") << std::optional<QString>(unassigned) << false
                             << QStringList{unassigned, unassigned} << 1 << unassigned;
        // A popup dismissed early follows nothing, but the state file still ends with the seeded
        // collection as active. The page of -1 is a filler, since the test returns before it
        // compares pages.
        QTest::newRow("dismissed") << std::optional<QString>() << true << QStringList{} << -1 << system;
    }
    void aRequestBeforeTheFirstScanWaitsForItsContent() {
        QFETCH(std::optional<QString>, requested);
        QFETCH(bool, dismissed);
        QFETCH(QStringList, followed);
        QFETCH(int, page);
        QFETCH(QString, active);
        ManualClock clock;
        // Built with startsBeforeCatalog set; without it the same request would show the popup
        // with no wait, as in the seeding test.
        Delegate d(true);
        d.present(requested);
        QVERIFY(d.panel.isAwaitingContent());
        QVERIFY(d.presenter.didOpenDockContainer());
        // A collection change meanwhile leaves it waiting.
        d.presenter.refreshCollections();
        // Long enough for a hide started by the refresh to finish, so a popup still waiting after
        // this was never told to hide.
        clock.advance(DockContainerPanelController::fadeDuration);
        QVERIFY(d.panel.isAwaitingContent());
        if (dismissed)
            d.panel.hideImmediately();

        d.setApps(catalog);
        // Seeding runs before the arrival is reported, so the waiting popup is filled with the
        // system collection already among its pages.
        d.presenter.materializeCollectionsIfNeeded();
        d.presenter.catalogDidArrive();
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(), active);
        QCOMPARE(d.followed, followed);
        QCOMPARE(d.panel.isVisible(), !dismissed);
        if (dismissed)
            return;
        QVERIFY(!d.panel.isAwaitingContent());
        QCOMPARE(d.pageIDs(), (QStringList{QStringLiteral("system-apps"), QStringLiteral("unassigned")}));
        QCOMPARE(d.panel.model()->index(), page);
    }

    // The first scan found nothing to show: the waiting popup shows the empty hint, and later requests
    // with nothing to show no longer wait.
    void aCatalogWithNothingToShowEndsTheWait() {
        // No apps are set in this test, so the catalog arrives empty.
        ManualClock clock;
        Delegate d(true);
        d.present();
        d.presenter.catalogDidArrive();
        QVERIFY(d.panel.isVisible());
        QVERIFY(!d.panel.isAwaitingContent());
        QCOMPARE(d.panel.model()->count(), 0);
        clock.advance(1s);
        // The popup is visible at this point, so this request hides it. After another second the
        // next one shows it again, and since the catalog has arrived it must not go back to
        // waiting.
        d.present();
        clock.advance(1s);
        d.present();
        QVERIFY(d.panel.isVisible());
        QVERIFY(!d.panel.isAwaitingContent());
    }

    // Both URLs are logged in one line, but only the one with the popup's own scheme is acted on.
    // It is accepted without the two slashes, and its id picks the collection and thereby the
    // active id.
    void urlsAreLoggedAndEachKorvelDockURLPresented() {
        ManualClock clock;
        Delegate d;
        d.setApps(catalog);
        d.addCollection(QStringLiteral("c2"), {QStringLiteral("/Apps/Notes.app")});
        d.presenter.openURLs(
            {QStringLiteral("https://example.org/"), QStringLiteral("korvel-dock:?id=c2&x=400&y=700")});
        QVERIFY(
            logLines(QStringLiteral("dock: open urls="))
                .last()
                .endsWith(QStringLiteral(
                    "INFO  dock: open urls=[\"https://example.org/\", \"korvel-dock:?id=c2&x=400&y=700\"]")));
        QVERIFY(d.panel.isVisible());
        // The exact corner follows from the URL's anchor and the size of the popup for this
        // content, so a change to the layout or the gap moves it.
        QCOMPARE(d.panel.panel()->geometry().topLeft(), QPoint(279, 414));
        QCOMPARE(d.state().value(QStringLiteral("activeContainerID")).toString(), QStringLiteral("c2"));
        d.panel.hideImmediately();

        // Over 4 KB: logged cut, not acted on.
        clock.advance(1s);
        // The part before the letters has 16 characters, which makes 5016 in all. The log may hold
        // the first 4096 of them.
        const QString huge = QStringLiteral("korvel-dock:?id=") + QString(5000, QLatin1Char('a'));
        d.presenter.openURLs({huge});
        QVERIFY(!d.panel.isVisible());
        QVERIFY(logText().contains(QStringLiteral("dock: open urls=[\"") + huge.left(4096) +
                                   QStringLiteral("\"]")));
        // One character more than the limit must appear nowhere in the log, which pins the cut to
        // exactly 4096.
        QVERIFY(!logText().contains(huge.left(4097)));
    }

    void anUnreadableCollectionsFileShowsOnlyUnassignedAndKeepsTheFile() {
        Delegate d;
        d.setApps(catalog);
        // QFile does not create folders, and nothing has been stored yet, so the collections
        // folder has to be made first.
        QDir().mkpath(QFileInfo(d.store.fileURL()).path());
        QFile file(d.store.fileURL());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        // Flushes the text to disk before the presenter reads the file.
        file.close();
        d.present();
        // No system collection is seeded here either, because seeding would replace a file whose
        // content could not be read.
        QCOMPARE(d.pageIDs(), QStringList{QStringLiteral("unassigned")});
        const LauncherViewModel::CollectionAccess access = d.presenter.collectionAccess();
        // An edit must not write over the unreadable file either, so its bytes are compared
        // unchanged below.
        access.addApp(AppCollection{}, catalog.first());
        QFile kept(d.store.fileURL());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{ not json"));
    }

    // An app belongs to one collection at a time: adding Notes to "b" takes it out of "a", which
    // stays stored without members, and puts it after Clock. Removing needs just the app, not the
    // collection it is in.
    void collectionAccessMovesAndReordersMembers() {
        Delegate d;
        d.setApps(catalog);
        d.addCollection(QStringLiteral("a"), {QStringLiteral("/Apps/Notes.app")});
        d.addCollection(QStringLiteral("b"), {QStringLiteral("/Apps/Clock.app")});
        const LauncherViewModel::CollectionAccess access = d.presenter.collectionAccess();
        // The collections are loaded again for each step, so the checks see what the previous call
        // really stored.
        access.addApp(d.store.load().at(1), catalog.at(1));
        QCOMPARE(d.store.load().at(0).members, QStringList{});
        QCOMPARE(d.store.load().at(1).members,
                 (QStringList{QStringLiteral("/Apps/Clock.app"), QStringLiteral("/Apps/Notes.app")}));
        access.reorder(d.store.load().at(1),
                       {QStringLiteral("/Apps/Notes.app"), QStringLiteral("/Apps/Clock.app")});
        QCOMPARE(d.store.load().at(1).members.first(), QStringLiteral("/Apps/Notes.app"));
        access.removeApp(catalog.at(1));
        QCOMPARE(d.store.load().at(1).members, QStringList{QStringLiteral("/Apps/Clock.app")});
        // The edits made through the access reach the hub as well as the file, with no refresh
        // call from the test.
        QCOMPARE(d.fixture.appStore.state().libraryCollections().at(1).members, d.store.load().at(1).members);
    }
};

QTEST_MAIN(tst_DockContainerPresenter)
#include "tst_DockContainerPresenter.moc"
