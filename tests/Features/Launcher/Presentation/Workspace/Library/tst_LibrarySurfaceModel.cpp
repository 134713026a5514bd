/*
 * Checks the library surface's model and its layout rules without painting a card: which apps a
 * closed card shows, how the page width and the column preference turn into metrics, and how one
 * card at a time opens and closes. Most model tests build a Library, which fills a store,
 * refreshes the model from it and records the claims and reorders the model sends out. They then
 * expand a section, change the store or send keys, and compare the open grid and those records.
 * Store changes are followed by an explicit refresh() before the model is read again.
 */
#include "Support/HubFixture.h"
#include "Support/UI/PopupFixture.h"

#include "Features/Launcher/Presentation/Workspace/Library/LibraryCardQuadrants.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Members and order get the same urls in the same sequence, so the collection's stored order
// starts out equal to the given list.
AppCollection collectionOf(const QString& id, const QString& name, const QList<AppInfo>& apps) {
    AppCollection collection = PopupFixture::collection(id, name);
    for (const AppInfo& app : apps) {
        collection.members.append(app.url);
        collection.order.append(app.url);
    }
    return collection;
}

// Reduces a list to its urls, keeping order and repeats, so a comparison of two results fails on a
// wrong order as well as on a wrong app.
QStringList paths(const QList<AppInfo>& apps) {
    QStringList result;
    for (const AppInfo& app : apps)
        result.append(app.url);
    return result;
}

// A top-level window that records the Escape presses that reach it.
class EscapeWindow : public QWidget {
public:
    explicit EscapeWindow(const QString& name) {
        // The object name is the only thing that sets the two windows of the Escape test apart.
        setObjectName(name);
        setFocusPolicy(Qt::StrongFocus);
    }
    int escapes = 0;

protected:
    // The count rises only for an Escape that nothing took before it reached the window, so a
    // count of 0 after a key press means the model consumed it.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

} // namespace

// The hub with two collections ("Work" of three apps, "Play" of two) and two apps in none.
struct Library {
    // Declared before the fixture because the store's path lies in this directory; members are
    // destroyed in reverse, so the directory outlives the store.
    QTemporaryDir root;
    HubFixture fixture{root.filePath(QStringLiteral("Data.store"))};
    QList<AppInfo> work = PopupFixture::apps(QStringLiteral("Work"), 3);
    QList<AppInfo> play = PopupFixture::apps(QStringLiteral("Play"), 2);
    QList<AppInfo> loose = PopupFixture::apps(QStringLiteral("Loose"), 2);
    // Built on the fixture's store, so it has to stay declared after the fixture.
    LibrarySurfaceModel model{fixture.appStore};
    QList<bool> claims;
    QList<QStringList> reorders;

    Library() {
        fixture.appStore.state().setApps(work + play + loose);
        fixture.appStore.state().setLibraryCollections(
            {collectionOf(QStringLiteral("w"), QStringLiteral("Work"), work),
             collectionOf(QStringLiteral("p"), QStringLiteral("Play"), play)});
        LauncherViewModel::CollectionAccess access;
        access.reorder = [this](const AppCollection&, const QStringList& order) { reorders.append(order); };
        fixture.appStore.bindCollectionAccess(access);
        model.onClaim = [this](bool value) { claims.append(value); };
        // Comes last so that the sections are built from the filled store and the callbacks are
        // already in place.
        model.refresh();
    }
    // Looks a section up by its id, which is the collection's id with a prefix: "w" becomes
    // "collection-w". An unknown id aborts the whole run, as there is no section to return.
    const AppCollectionSections::Section& section(const QString& id) const {
        for (const auto& section : model.sections()) {
            if (section.id == id)
                return section;
        }
        qFatal("no section %s", qPrintable(id));
    }
};

class tst_LibrarySurfaceModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Up to four apps each get a quadrant, with -1 marking an empty one. From five on only three
    // stay large and the rest share the fourth quadrant as minis: 7 apps give 0 to 2 large and 3
    // to 6 mini. At eight the minis drop to three and an overflow count appears.
    void quadrants_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("large");
        QTest::addColumn<QList<int>>("minis");
        QTest::addColumn<int>("overflow");
        QTest::newRow("1") << 1 << QList<int>{0, -1, -1, -1} << QList<int>{} << 0;
        QTest::newRow("2") << 2 << QList<int>{0, 1, -1, -1} << QList<int>{} << 0;
        QTest::newRow("3") << 3 << QList<int>{0, 1, 2, -1} << QList<int>{} << 0;
        QTest::newRow("4") << 4 << QList<int>{0, 1, 2, 3} << QList<int>{} << 0;
        QTest::newRow("5") << 5 << QList<int>{0, 1, 2} << QList<int>{3, 4} << 0;
        QTest::newRow("7") << 7 << QList<int>{0, 1, 2} << QList<int>{3, 4, 5, 6} << 0;
        QTest::newRow("8") << 8 << QList<int>{0, 1, 2} << QList<int>{3, 4, 5} << 1;
        QTest::newRow("20") << 20 << QList<int>{0, 1, 2} << QList<int>{3, 4, 5} << 13;
    }
    void quadrants() {
        QFETCH(int, count);
        QFETCH(QList<int>, large);
        QFETCH(QList<int>, minis);
        QFETCH(int, overflow);
        const LibraryCardQuadrants quadrants = LibraryCardQuadrants::make(count);
        QCOMPARE(quadrants.large, large);
        QCOMPARE(quadrants.minis, minis);
        QCOMPARE(quadrants.overflowCount, overflow);
    }

    // The margin is what is left on each side of an open card: at width 1000 it is 260, so the
    // expanded width is 480. A margin of -1 means that the row does not check it.
    void hostMetrics_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<qint64>("preference");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::addColumn<double>("margin");
        QTest::newRow("1000") << 1000.0 << 72.0 << qint64(2) << 2 << 50.0 << 260.0;
        QTest::newRow("1600") << 1600.0 << 72.0 << qint64(4) << 4 << 50.0 << 312.0;
        QTest::newRow("900") << 900.0 << 48.0 << qint64(6) << 6 << 24.0 << 26.0;
        QTest::newRow("700") << 700.0 << 72.0 << qint64(3) << 3 << 43.0 << 28.0;
        // The preference is capped at six columns, however wide the page.
        QTest::newRow("preference above 6") << 1600.0 << 72.0 << qint64(40) << 6 << 50.0 << -1.0;
        // A page this narrow falls back to one column, although the preference asks for four.
        QTest::newRow("narrower than 192") << 180.0 << 72.0 << qint64(4) << 1 << 25.0 << -1.0;
    }
    void hostMetrics() {
        QFETCH(double, width);
        QFETCH(double, iconSize);
        QFETCH(qint64, preference);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QFETCH(double, margin);
        const LibraryMetrics metrics = LibraryPagedHost::metrics(iconSize, width, preference);
        QCOMPARE(metrics.columnCount, columns);
        QCOMPARE(metrics.cell, cell);
        if (margin >= 0)
            QCOMPARE((width - metrics.expandedWidth()) / 2, margin);
    }

    void gridApplyKeepsTheShownOrderThenAddsNewApps() {
        const QList<AppInfo> apps = PopupFixture::apps(QStringLiteral("A"), 4);
        CollectionAppsGridModel grid({apps[2], apps[0], apps[1]});
        // App 2 is missing from the new list and goes, 0 and 1 stay in the order shown, and 3 is
        // appended.
        grid.apply({apps[0], apps[1], apps[3]});
        QCOMPARE(paths(grid.apps()), paths({apps[0], apps[1], apps[3]}));
        // The empty placeholder is dropped, so the remaining three items still name each app once
        // and the write is taken.
        grid.setItems({LauncherItem::app(apps[3]), LauncherItem::empty(QStringLiteral("x")),
                       LauncherItem::app(apps[0]), LauncherItem::app(apps[1])});
        QCOMPARE(paths(grid.apps()), paths({apps[3], apps[0], apps[1]}));
        // A write that misses an app (or repeats one) is ignored.
        grid.setItems({LauncherItem::app(apps[0]), LauncherItem::app(apps[1])});
        // This has as many items as the grid has apps, but app 0 twice and app 3 not at all, so
        // comparing counts alone would let it through.
        grid.setItems({LauncherItem::app(apps[0]), LauncherItem::app(apps[0]), LauncherItem::app(apps[1])});
        QCOMPARE(paths(grid.apps()), paths({apps[3], apps[0], apps[1]}));
    }

    void expandTwiceClaimsOnceAndCollapseWhenClosedDoesNothing() {
        Library library;
        library.model.collapse();
        QVERIFY(library.claims.isEmpty());
        library.model.expand(library.section(QStringLiteral("collection-w")));
        CollectionAppsGridModel* grid = library.model.collectionGrid();
        // Expanding the open card again must keep the same grid object and send no second claim.
        library.model.expand(library.section(QStringLiteral("collection-w")));
        QCOMPARE(library.model.collectionGrid(), grid);
        QCOMPARE(library.claims, QList<bool>{true});
        QCOMPARE(library.model.expandedIndex(), 0);
        // Switching cards keeps the claim without releasing it in between.
        library.model.toggle(library.section(QStringLiteral("collection-p")));
        QCOMPARE(library.claims, QList<bool>{true});
        library.model.toggle(library.section(QStringLiteral("collection-p")));
        QCOMPARE(library.claims, (QList<bool>{true, false}));
        QVERIFY(!library.model.collectionGrid());
    }

    void escapeClosesTheCardOnlyInTheLauncherWindow() {
        Library library;
        EscapeWindow launcher(LibrarySurfaceModel::launcherWindowName);
        EscapeWindow settings(QStringLiteral("Korvel.Settings"));
        library.model.expand(library.section(QStringLiteral("collection-w")));

        // The other window gets its Escape although a card is open, and the card stays open.
        QTest::keyClick(&settings, Qt::Key_Escape);
        QCOMPARE(settings.escapes, 1);
        QVERIFY(library.model.expandedID());

        QTest::keyClick(&launcher, Qt::Key_Escape);
        QCOMPARE(launcher.escapes, 0);
        QVERIFY(!library.model.expandedID());
        // With the card closed the monitor is gone: the next Escape is the launcher's.
        QTest::keyClick(&launcher, Qt::Key_Escape);
        QCOMPARE(launcher.escapes, 1);
    }

    void aSearchThatEmptiesTheOpenCardClosesIt() {
        Library library;
        library.model.expand(library.section(QStringLiteral("collection-w")));
        // Only the second Work app matches, so the card stays open with that one app.
        library.fixture.appStore.state().setSearchText(QStringLiteral("Work 2"));
        library.model.refresh();
        QCOMPARE(paths(library.model.collectionGrid()->apps()), paths({library.work[1]}));
        // No Work app matches now, so the refresh closes the card and releases the claim.
        library.fixture.appStore.state().setSearchText(QStringLiteral("Play"));
        library.model.refresh();
        QVERIFY(!library.model.expandedID());
        QCOMPARE(library.claims, (QList<bool>{true, false}));
    }

    void refreshesDuringADragWaitAndTheNewerWins() {
        Library library;
        library.model.expand(library.section(QStringLiteral("collection-w")));
        library.model.noteDragActive(true);
        const QList<AppInfo> extra = PopupFixture::apps(QStringLiteral("New"), 2);
        auto& state = library.fixture.appStore.state();
        auto setWork = [&](const QList<AppInfo>& apps) {
            // The extra apps are in the store before a collection refers to them by url.
            state.setApps(library.work + library.play + library.loose + extra);
            state.setLibraryCollections(
                {collectionOf(QStringLiteral("w"), QStringLiteral("Work"), apps),
                 collectionOf(QStringLiteral("p"), QStringLiteral("Play"), library.play)});
            library.model.refresh();
        };
        // Both refreshes arrive mid-drag and the grid keeps its three apps. When the drag ends
        // only the second list is applied, so the first extra app never shows up.
        setWork(library.work + QList<AppInfo>{extra[0]});
        setWork(library.work + QList<AppInfo>{extra[1]});
        QCOMPARE(paths(library.model.collectionGrid()->apps()), paths(library.work));
        library.model.noteDragActive(false);
        QCOMPARE(paths(library.model.collectionGrid()->apps()),
                 paths(library.work + QList<AppInfo>{extra[1]}));
        // The card stays open after the drag, so the claim stays on.
        QCOMPARE(library.claims, QList<bool>{true});
    }

    void onlyACollectionsGridCommitsItsOrder() {
        Library library;
        // The apps in no collection have no stored order, so persisting their grid must not reach
        // the reorder callback.
        library.model.expand(library.section(AppCollectionSections::unassignedID));
        library.model.collectionGrid()->persistOrder();
        QVERIFY(library.reorders.isEmpty());
        library.model.expand(library.section(QStringLiteral("collection-w")));
        library.model.collectionGrid()->persistOrder();
        QCOMPARE(library.reorders, QList<QStringList>{paths(library.work)});
    }
};

// Supplies the main function with the application object that the test's widgets need.
QTEST_MAIN(tst_LibrarySurfaceModel)
#include "tst_LibrarySurfaceModel.moc"
