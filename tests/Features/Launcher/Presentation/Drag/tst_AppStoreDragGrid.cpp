/*
 * Checks the adapter through which the drag engine reads and edits the app store, and the metrics
 * object that holds the grid's sizes. A test builds a fixture around a store file, fills its state
 * from grid notation and calls the adapter directly, without a drag. The fixture counts saves,
 * which shows which edits write at once and which wait until the engine asks for the order to be
 * persisted.
 */
#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"

#include "Support/GridNotation.h"
#include "Support/HubFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_AppStoreDragGrid : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

    // The hub's state with the folders F (X, Y) and G (Z) and the grid "A [F] B [G]".
    static void fill(LauncherState& state) {
        // Cells and state get the same folder list, so a later edit of the state's F can be told
        // apart from the copy in its cell.
        const QList<FolderInfo> folders = GridNotation::folders(QStringLiteral("F:X,Y G:Z"));
        state.setApps(GridNotation::apps(QStringLiteral("A B")));
        state.setFolders(folders);
        state.setItems(GridNotation::grid(QStringLiteral("A [F] B [G]"), folders));
    }

private Q_SLOTS:
    void aQueryOfBlanksCountsAsSearching_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searching");
        QTest::newRow("no text") << "" << false;
        // The search text is not trimmed: a single blank already counts as a search.
        QTest::newRow("one blank") << " " << true;
        QTest::newRow("a word") << "mail" << true;
    }
    void aQueryOfBlanksCountsAsSearching() {
        QFETCH(QString, text);
        QFETCH(bool, searching);
        HubFixture fixture(store());
        AppStoreDragGrid grid(fixture.appStore);
        fixture.appStore.state().setSearchText(text);
        QCOMPARE(grid.isSearching(), searching);
        QCOMPARE(grid.capabilities(), (LauncherDragCapabilities{true, true, true}));
    }

    void editsOfAnUnknownFolderChangeAndSaveNothing() {
        HubFixture fixture(store());
        fill(fixture.appStore.state());
        AppStoreDragGrid grid(fixture.appStore);
        const QList<LauncherItem> items = fixture.appStore.state().items();
        const QList<FolderInfo> folders = fixture.appStore.state().folders();
        // An unknown id gives no folder, and the four edits below must accept such an id and leave
        // items, folders and the save count alone.
        QVERIFY(!grid.folder(QStringLiteral("nope")));
        QCOMPARE(grid.folder(QStringLiteral("G"))->apps, GridNotation::apps(QStringLiteral("Z")));
        const AppInfo a = GridNotation::app(QStringLiteral("A"));
        grid.addAppToFolder(a, QStringLiteral("nope"));
        grid.removeAppFromFolder(a, QStringLiteral("nope"));
        grid.reorderApps({a}, QStringLiteral("nope"));
        grid.replaceFolderApps({a}, QStringLiteral("nope"));
        QCOMPARE(fixture.appStore.state().items(), items);
        QCOMPARE(fixture.appStore.state().folders(), folders);
        QCOMPARE(fixture.counting.saves, 0);
    }

    // The new order goes into the state's folder list and is announced once. The grid cell keeps
    // its older copy, X Y, and nothing is saved.
    void replacingMembersTouchesOnlyThatFolderAndNotItsCell() {
        HubFixture fixture(store());
        fill(fixture.appStore.state());
        AppStoreDragGrid grid(fixture.appStore);
        QSignalSpy folders(&fixture.appStore.state(), &LauncherState::foldersChanged);
        grid.replaceFolderApps(GridNotation::apps(QStringLiteral("Y X")), QStringLiteral("F"));
        QCOMPARE(folders.count(), 1);
        QCOMPARE(GridNotation::describe(grid.folder(QStringLiteral("F"))->apps), QStringLiteral("Y X"));
        QCOMPARE(GridNotation::describe(grid.folder(QStringLiteral("G"))->apps), QStringLiteral("Z"));
        QCOMPARE(GridNotation::describe(fixture.appStore.state().items()[1].folderInfo()->apps),
                 QStringLiteral("X Y"));
        QCOMPARE(fixture.counting.saves, 0);
    }

    void aFolderMadeByADropHoldsTheDraggedAppFirstAndSavesOnlyThroughTheEngine() {
        HubFixture fixture(store());
        fill(fixture.appStore.state());
        AppStoreDragGrid grid(fixture.appStore);
        QVERIFY(grid.canCreateFolder());
        grid.createFolder(GridNotation::apps(QStringLiteral("B A")));
        // A new folder is appended, so it is the last in the list. The dragged app B stays ahead
        // of its target A, in the order passed in.
        const FolderInfo& made = fixture.appStore.state().folders().last();
        QCOMPARE(made.name, QStringLiteral("Untitled"));
        QCOMPARE(GridNotation::describe(made.apps), QStringLiteral("B A"));
        // Creating the folder does not save by itself. The one save comes from persistOrder(),
        // which the engine calls at the drop, and the store count rises with it.
        QCOMPARE(fixture.counting.saves, 0);
        grid.persistOrder();
        QCOMPARE(fixture.counting.saves, 1);
        QCOMPARE(grid.layoutStoreCount(), 1);
    }

    void metricsAnnounceOnlyADifferentValue() {
        LauncherGridMetrics metrics;
        QCOMPARE(metrics.columns(), 7);
        QCOMPARE(metrics.labelFontSize(), 13.0);
        QCOMPARE(metrics.scale(), 1.0);
        QSignalSpy changes(&metrics, &LauncherGridMetrics::changed);
        metrics.setColumns(7);
        // Both calls repeat the value already held, so neither is announced.
        metrics.setContainerSize(QSizeF(0, 0));
        QCOMPARE(changes.count(), 0);
        // A change of height alone counts, even while the width is still zero.
        metrics.setContainerSize(QSizeF(0, 10));
        QCOMPARE(changes.count(), 1);
        LauncherGridMetrics::Values values = metrics.values();
        values.iconSize = 64;
        values.columns = 5;
        metrics.capture(values);
        // Icon size and columns both differ, and each is announced: the count goes from 1 to 3.
        // Capturing the same values again adds nothing.
        QCOMPARE(changes.count(), 3);
        metrics.capture(values);
        QCOMPARE(changes.count(), 3);
    }
};

QTEST_MAIN(tst_AppStoreDragGrid)
#include "tst_AppStoreDragGrid.moc"
