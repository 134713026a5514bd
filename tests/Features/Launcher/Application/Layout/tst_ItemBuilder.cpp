/*
 * Checks how the launcher's grid is built from a scan and how an existing grid is merged with a
 * new one. Grids are written as text, with a dot for a hole, and the number given to ItemBuilder
 * is the count of cells in a page. The merges first settle what becomes of the cells already there
 * and then look for places for apps that have none. What runs through the tests is that an app
 * keeps its cell: one that disappears leaves a hole, and the others do not move up.
 */
#include "Features/Launcher/Application/Layout/ItemBuilder.h"

#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

namespace {

// Turns app names into the paths by which ItemBuilder recognises hidden apps.
QSet<QString> hiddenPaths(const QString& names) {
    QSet<QString> paths;
    for (const AppInfo& a : apps(names))
        paths.insert(a.url);
    return paths;
}

} // namespace

class tst_ItemBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scannedApps_data() {
        QTest::addColumn<QString>("apps");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("expected");
        // Five apps need two pages of 4, so three holes complete the second.
        QTest::newRow("apps completed to a page") << "A B C D E"
                                                  << ""
                                                  << ""
                                                  << "A B C D E . . .";
        // B is hidden and X is in folder F, which leaves four apps. The two folders follow them, G
        // as well although it has no members, and two holes fill the second page.
        QTest::newRow("folders after apps, hidden and folder apps left out") << "A B C D E X"
                                                                             << "F:X G"
                                                                             << "B"
                                                                             << "A C D E [F] [G] . .";
        // Even with nothing to show there is one page of holes, never an empty list.
        QTest::newRow("nothing gives one empty page") << ""
                                                      << ""
                                                      << ""
                                                      << ". . . .";
    }

    void scannedApps() {
        QFETCH(QString, apps);
        QFETCH(QString, folders);
        QFETCH(QString, hidden);
        QFETCH(QString, expected);
        // The row's columns hide the notation functions of the same name, hence the qualified
        // calls.
        const QList<LauncherItem> result = ItemBuilder(4).rebuildFromScannedApps(
            GridNotation::apps(apps), GridNotation::folders(folders), hiddenPaths(hidden));
        QCOMPARE(describe(result), expected);
        QVERIFY(hasUniqueIds(result));
    }

    // Both merges on the same inputs: they differ only in what a cell of a vanished folder becomes.
    void merges_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("apps");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("preferredPage");
        QTest::addColumn<QString>("rebuilt");
        QTest::addColumn<QString>("persisted");
        QTest::newRow("uninstalled app leaves a hole") << "A B C D"
                                                       << "A C D"
                                                       << ""
                                                       << "" << 0 << "A . C D"
                                                       << "A . C D";
        // B is gone and N is new. The hole B leaves is available in the same merge, so N takes
        // cell 1.
        QTest::newRow("new app takes the hole") << "A B C D"
                                                << "A C D N"
                                                << ""
                                                << "" << 0 << "A N C D"
                                                << "A N C D";
        // Pages count from 0, so page 1 is "D . . .". N goes into its first hole, cell 5, although
        // cell 1 on page 0 is free and comes earlier.
        QTest::newRow("preferred page first") << "A . B C D . . ."
                                              << "A B C D N"
                                              << ""
                                              << "" << 1 << "A . B C D N . ."
                                              << "A . B C D N . .";
        // No cell is free, so M and N start a second page, which is then filled with holes to 8
        // cells.
        QTest::newRow("full grid grows a page") << "A B C D"
                                                << "A B C D M N"
                                                << ""
                                                << "" << 0 << "A B C D M N . ."
                                                << "A B C D M N . .";
        // The second page has only E and is first completed with three holes. N does not go into
        // these but opens a third page, so 5 cells become 12.
        QTest::newRow("short page padded, new app on a fresh page") << "A B C D E"
                                                                    << "A B C D E N"
                                                                    << ""
                                                                    << "" << 0 << "A B C D E . . . N . . ."
                                                                    << "A B C D E . . . N . . .";
        // The merge with the current grid drops the cell and B moves up; the merge with stored
        // data leaves a hole and B stays in cell 2. With no new app to place, neither result is
        // filled up to a page of 4.
        QTest::newRow("vanished folder") << "A [F] B"
                                         << "A B"
                                         << ""
                                         << "" << 0 << "A B"
                                         << "A . B";
        // B is hidden and C now belongs to F. Both are still installed, but neither may keep a
        // cell of its own.
        QTest::newRow("hidden and folder apps leave holes") << "A B C D"
                                                            << "A B C D"
                                                            << "F:C"
                                                            << "B" << 0 << "A . . D"
                                                            << "A . . D";
        // X belongs to F, so it is no new free app, and F itself is not given a cell by a merge.
        QTest::newRow("folder without a cell stays off the grid") << "A B"
                                                                  << "A B X"
                                                                  << "F:X"
                                                                  << "" << 0 << "A B"
                                                                  << "A B";
        // A page that does not exist is passed over and the search falls back to the earliest
        // hole, here cell 1. The next row shows the same for page 9 of a one-page grid.
        QTest::newRow("negative preferred page is skipped") << "A . B ."
                                                            << "A B N"
                                                            << ""
                                                            << "" << -1 << "A N B ."
                                                            << "A N B .";
        QTest::newRow("preferred page past the end is skipped") << "A . B ."
                                                                << "A B N"
                                                                << ""
                                                                << "" << 9 << "A N B ."
                                                                << "A N B .";
        // The second A becomes a hole rather than being removed, so C stays in cell 3.
        QTest::newRow("a duplicated app keeps its first cell") << "A B A C"
                                                               << "A B C"
                                                               << ""
                                                               << "" << 0 << "A B . C"
                                                               << "A B . C";
    }

    void merges() {
        QFETCH(QString, current);
        QFETCH(QString, apps);
        QFETCH(QString, folders);
        QFETCH(QString, hidden);
        QFETCH(int, preferredPage);
        QFETCH(QString, rebuilt);
        QFETCH(QString, persisted);
        const ItemBuilder builder(4);
        const QList<FolderInfo> folderList = GridNotation::folders(folders);
        const QList<LauncherItem> items = grid(current, folderList);
        const QList<LauncherItem> fromCurrent = builder.rebuildItems(
            items, GridNotation::apps(apps), folderList, hiddenPaths(hidden), preferredPage);
        const QList<LauncherItem> fromStore = builder.rebuildWithPersistedData(
            items, GridNotation::apps(apps), folderList, hiddenPaths(hidden), preferredPage);
        QCOMPARE(describe(fromCurrent), rebuilt);
        QCOMPARE(describe(fromStore), persisted);
        // Holes need ids of their own as well, so this also catches two holes that share a token.
        QVERIFY(hasUniqueIds(fromCurrent));
        QVERIFY(hasUniqueIds(fromStore));
    }

    // With pages of 2 the holes are cells 1 and 3. Without a preferred page, N goes to cell 1.
    void absentPreferredPageUsesTheEarliestHole() {
        const QList<LauncherItem> result =
            ItemBuilder(2).rebuildItems(grid("A . B ."), apps("A B N"), {}, {}, std::nullopt);
        QCOMPARE(describe(result), QStringLiteral("A N B ."));
    }

    // The cell's A and the scanned A share a path but not a name. The cell's value wins, so a
    // merge does not undo a name that differs from the scan. A folder cell is matched by id and
    // takes over the stored folder whole, name and members included.
    void cellsKeepTheirAppValueButFoldersAreRefreshed() {
        AppInfo oldA = app("A");
        oldA.name = QStringLiteral("Old");
        FolderInfo stale{QStringLiteral("F"), QStringLiteral("Stale"), {}, {}};
        const QList<LauncherItem> items{LauncherItem::app(oldA), LauncherItem::folder(stale)};
        const QList<FolderInfo> current = folders("F:X");
        const QList<LauncherItem> result = ItemBuilder(2).rebuildItems(items, apps("A X"), current, {}, 0);
        QCOMPARE(result.at(0).name(), QStringLiteral("Old"));
        QCOMPARE(*result.at(1).folderInfo(), current.first());
    }

    // Cell 0 was a hole before and keeps its token, so its identity holds across merges. B is not
    // installed any more, and the hole it leaves gets a fresh UUID of 36 characters.
    void holesKeepTheirTokensAndNewHolesGetUuids() {
        const QList<LauncherItem> result = ItemBuilder(2).rebuildItems(grid(". B"), {}, {}, {}, 0);
        QCOMPARE(*result.at(0).emptyToken(), QStringLiteral("written-0"));
        QCOMPARE(result.at(1).emptyToken()->size(), 36);
    }

    // Without apps the grid comes back as it was, and its three cells are not filled up to full
    // pages of 2. With page size 0 nothing is placed, even though N is waiting and cell 1 is free.
    void placeNewFreeAppsWithoutAppsOrPageSize() {
        const QList<LauncherItem> items = grid("A . B");
        QCOMPARE(describe(ItemBuilder(2).placeNewFreeApps({}, items, 0)), QStringLiteral("A . B"));
        QCOMPARE(describe(ItemBuilder(0).placeNewFreeApps(apps("N"), items, 0)), QStringLiteral("A . B"));
    }
};

QTEST_GUILESS_MAIN(tst_ItemBuilder)
#include "tst_ItemBuilder.moc"
