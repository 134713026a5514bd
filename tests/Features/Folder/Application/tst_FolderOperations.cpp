/*
 * Exercises the folder operations on small grids written as text, where a letter or word is an
 * app, a dot is an empty cell and a bracketed id is a folder. Most tests parse such a string into
 * cells, hand these to one operation together with the app and folder lists, and turn the returned
 * lists back into text to compare. The operations return new lists, so one input can serve several
 * calls in a test. The recurring rule is that a folder's contents exist twice, in the folder list
 * and in its grid cell, and that both must agree after a change.
 */
#include "Features/Folder/Application/CreateFolder.h"
#include "Features/Folder/Application/FolderSnapshotSync.h"
#include "Features/Folder/Application/MoveItemIntoFolder.h"
#include "Features/Launcher/Application/Layout/DissolveFolder.h"

#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

// Lets the insertIndex column of createFolder_data carry an optional index and QFETCH read it
// back. It stands outside the namespaces because the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Reads a folder's members from its grid cell, not from the folder list, so a test can tell
// whether the cell was brought up to date too. The first cell with the id decides. "(none)" means
// that no cell holds the folder, which differs from a folder without members.
QString folderCellName(const QList<LauncherItem>& items, const QString& id) {
    for (const LauncherItem& item : items)
        if (item.folderInfo() && item.folderInfo()->id == id)
            return describe(item.folderInfo()->apps);
    return QStringLiteral("(none)");
}

} // namespace

// The slots share no fields: each one builds its own input, so they can run alone or in another
// order.
class tst_FolderOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Where the new folder lands: an index inside the grid wins, then the earliest cell holding a
    // member, then the first hole, then the end of the list.
    void createFolder_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("members");
        QTest::addColumn<std::optional<int>>("insertIndex");
        QTest::addColumn<QString>("expected");
        // The members are given as A B, but B sits in cell 1 and A in cell 7. The folder takes
        // cell 1, so the order on the grid decides and not the order of the members. A's cell
        // turns into a hole, which keeps the cells between them in place.
        QTest::newRow("first member's cell") << "X B Y Z W V U A"
                                             << "A B" << std::optional<int>() << "X [new] Y Z W V U .";
        QTest::newRow("empty list") << ""
                                    << "A" << std::optional<int>() << "[new]";
        // Index 5 lies past the two cells, so the folder becomes the third cell, index 2, and no
        // filler is added up to 5. The members' own cells stay behind as holes and are not reused.
        QTest::newRow("index past the end appends") << "A B"
                                                    << "A B" << std::optional<int>(5) << ". . [new]";
        QTest::newRow("index at an empty cell") << "A . B"
                                                << "A B" << std::optional<int>(1) << ". [new] .";
        // A has no cell in this grid, so there is none to take over. Cell 1 is the first of the
        // two holes; the one in cell 3 stays.
        QTest::newRow("no member cell takes the first hole") << "X . Y ."
                                                             << "A" << std::optional<int>() << "X [new] Y .";
        QTest::newRow("no member cell and no hole appends") << "X Y"
                                                            << "A" << std::optional<int>() << "X Y [new]";
    }

    // Runs one placement row. The app list is the same A B C in each row, so C is the app that
    // must survive in it whatever the members are.
    void createFolder() {
        QFETCH(QString, items);
        QFETCH(QString, members);
        QFETCH(std::optional<int>, insertIndex);
        QFETCH(QString, expected);
        const CreateFolder::Result result = CreateFolder::execute(apps(members), QStringLiteral("Untitled"),
                                                                  insertIndex, grid(items), apps("A B C"));
        // The folder's id is generated on each run, so it is replaced by "new" before the text can
        // be compared with the row.
        QCOMPARE(describe(result.newItems).replace(QStringLiteral("[%1]").arg(result.folder.id), "[new]"),
                 expected);
        // The folder keeps its members in the order they were passed, even in the first row, where
        // B comes before A on the grid.
        QCOMPARE(describe(result.folder.apps), members);
        QCOMPARE(result.folder.name, QStringLiteral("Untitled"));
        // A UUID written without braces has 36 characters; with braces it would have 38.
        QCOMPARE(result.folder.id.size(), 36);
        for (const AppInfo& member : apps(members))
            QVERIFY(!result.newAllApps.contains(member));
        QVERIFY(result.newAllApps.contains(app("C")));
    }

    // Adds an app that is new to the folder and then one that is already in it, each time from the
    // same starting lists.
    void addToFolder() {
        const QList<FolderInfo> folders = GridNotation::folders("F:A");
        for (const QString& adding : {QStringLiteral("B"), QStringLiteral("A")}) {
            // The folder passed in has the id F and no members, while the stored F holds A. The
            // expected "A B" for B shows that the members come from the stored list and that the
            // argument only names the folder.
            const auto result = MoveItemIntoFolder::addToFolder(
                app(adding), FolderInfo{"F", {}, {}, {}}, grid("[F] A B", folders), apps("A B C"), folders);
            // Adding A again must not list it twice, so the folder stays at one member.
            QCOMPARE(describe(result.newFolders.first().apps),
                     adding == "B" ? QStringLiteral("A B") : QStringLiteral("A"));
            QCOMPARE(folderCellName(result.newItems, "F"), describe(result.newFolders.first().apps));
            QVERIFY(!result.newAllApps.contains(app(adding)));
            // The grid is [F] A B, so A's cell is index 1 and B's is index 2. The app's cell is
            // emptied even when the app was a member already, otherwise it would show both on the
            // grid and in the folder.
            QCOMPARE(result.newItems.at(adding == "A" ? 1 : 2).isEmpty(), true);
        }
        // G is not among the stored folders. Nothing may change then: taking B off the grid and
        // out of the app list without a folder to receive it would lose it.
        const auto unknown = MoveItemIntoFolder::addToFolder(app("B"), FolderInfo{"G", {}, {}, {}},
                                                             grid("A B"), apps("A B"), folders);
        QCOMPARE(describe(unknown.newItems), QStringLiteral("A B"));
        QCOMPARE(describe(unknown.newAllApps), QStringLiteral("A B"));
    }

    // Both rows start from the grid "[F] X". The removed app returns to the app list only and gets
    // no cell from this operation.
    void removeFromFolder_data() {
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("removing");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("allApps");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("one of two members") << "F:Mail,Notes"
                                            << "Mail"
                                            << "[F] X"
                                            << "Calendar Mail Notes X" << false;
        // Without Mail the folder is empty, so it is deleted and its cell becomes a hole. X
        // therefore stays in cell 1 and does not slide to the front.
        QTest::newRow("last member deletes the folder") << "F:Mail"
                                                        << "Mail"
                                                        << ". X"
                                                        << "Calendar Mail Notes X" << true;
    }

    void removeFromFolder() {
        QFETCH(QString, folders);
        QFETCH(QString, removing);
        QFETCH(QString, items);
        QFETCH(QString, allApps);
        QFETCH(bool, deleted);
        const QList<FolderInfo> folderList = GridNotation::folders(folders);
        // The app list passed in lacks Mail. The expected list has it between Calendar and Notes,
        // so it is inserted by name and not appended.
        const auto result = MoveItemIntoFolder::removeFromFolder(app(removing), FolderInfo{"F", {}, {}, {}},
                                                                 grid("[F] X", folderList),
                                                                 apps("Calendar Notes X"), folderList);
        QCOMPARE(describe(result.newItems), items);
        QCOMPARE(describe(result.newAllApps), allApps);
        // The removed id is reported only if the folder itself went away; it has to agree with the
        // folder list checked next.
        QCOMPARE(result.removedFolderId.has_value(), deleted);
        QCOMPARE(result.newFolders.isEmpty(), deleted);
        if (!deleted)
            QCOMPARE(folderCellName(result.newItems, "F"), QStringLiteral("Notes"));
    }

    // Covers a plain move, a move onto the same folder, and a move that takes the last member of
    // the source.
    void moveBetweenFolders() {
        const QList<FolderInfo> folders = GridNotation::folders("S:A,B T:C");
        const QList<LauncherItem> items = grid("[S] [T]", folders);
        const auto moved =
            MoveItemIntoFolder::moveBetweenFolders(app("A"), folders.at(0), folders.at(1), items, folders);
        QCOMPARE(folderCellName(moved.newItems, "S"), QStringLiteral("B"));
        // The moved app goes behind the members already there: C, then A.
        QCOMPARE(folderCellName(moved.newItems, "T"), QStringLiteral("C A"));

        const auto same =
            MoveItemIntoFolder::moveBetweenFolders(app("A"), folders.at(0), folders.at(0), items, folders);
        // With source and target the same, the list stays equal to the input. Removing and
        // appending A would have turned A,B into B,A.
        QCOMPARE(same.newFolders, folders);

        const QList<FolderInfo> single = GridNotation::folders("S:A T:C");
        const auto emptied = MoveItemIntoFolder::moveBetweenFolders(app("A"), single.at(0), single.at(1),
                                                                    grid("[S] [T]", single), single);
        // S lost its only member, so it is deleted and leaves a hole, and T keeps cell 1.
        QCOMPARE(describe(emptied.newItems), QStringLiteral(". [T]"));
        QCOMPARE(emptied.newFolders.size(), 1);
        QCOMPARE(describe(emptied.newFolders.first().apps), QStringLiteral("C A"));
    }

    void dissolve_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("members");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // With pages of 4 cells, A takes the folder's cell 3 and B and C push the rest back. Ten
        // other apps and three members make 13, which needs a fourth page, so the result is filled
        // up to 16 cells with three holes at the end.
        QTest::newRow("members cascade over full pages") << "P Q R [F] S T U V W X Y ."
                                                         << "A,B,C" << 4 << "P Q R A B C S T U V W X Y . . .";
        // One app replaces one folder, so nothing moves and the three cells are not filled up to a
        // page of 4.
        QTest::newRow("one member takes the cell") << "P [F] Q"
                                                   << "A" << 4 << "P A Q";
        QTest::newRow("empty folder leaves a hole") << "P [F] Q"
                                                    << "" << 4 << "P . Q";
        QTest::newRow("page size 0 changes nothing") << "P [F] Q"
                                                     << "A" << 0 << "P [F] Q";
    }

    void dissolve() {
        QFETCH(QString, items);
        QFETCH(QString, members);
        QFETCH(int, n);
        QFETCH(QString, expected);
        const QList<FolderInfo> folders = GridNotation::folders("F:" + members);
        const auto result =
            DissolveFolder::execute(folders.first(), grid(items, folders), apps("Z P"), folders, n);
        QCOMPARE(describe(result.items), expected);
        // With page size 0 the folder is still in its cell, so the checks below, which expect it
        // to be gone, do not apply.
        if (n == 0)
            return;
        QVERIFY(result.folders.isEmpty());
        QVERIFY(hasUniqueIds(result.items));
        // Cell 1 is where the folder stood in the row without members. In the other rows it holds
        // an app, so the pointer is used only behind the check for empty members.
        const QString* token = result.items.at(1).emptyToken();
        if (members.isEmpty())
            QVERIFY(token && token->startsWith(QLatin1String("dissolved-")));
        // The app list goes in as Z P. P in front for the folder without members shows that the
        // result is sorted by name; otherwise A comes first.
        QCOMPARE(describe(result.apps).split(' ').first(),
                 members.isEmpty() ? QStringLiteral("P") : QStringLiteral("A"));
    }

    // The stored folder may hold members the caller's copy lacks; none of them may be lost.
    void dissolveUsesTheStoredMembers() {
        const QList<FolderInfo> stored = folders("F:A,B");
        const FolderInfo callersCopy = folders("F:A").first();
        // The caller knows only A, the stored folder has A and B. With pages of 2, A takes the
        // folder's cell and B the hole behind it, and both are back in the app list.
        const auto result = DissolveFolder::execute(callersCopy, grid("[F] .", stored), {}, stored, 2);
        QCOMPARE(describe(result.items), QStringLiteral("A B"));
        QCOMPARE(describe(result.apps), QStringLiteral("A B"));
    }

    void syncIntoItems_data() {
        QTest::addColumn<QString>("cellFolder");
        QTest::addColumn<QString>("storedFolders");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same name and paths") << "F:A,B"
                                             << "F:A,B" << false << "A B";
        QTest::newRow("members reordered") << "F:A,B"
                                           << "F:B,A" << true << "B A";
        // The folder of the cell is no longer stored, so the cell stops being a folder. The list
        // still has two cells afterwards, so X keeps its position.
        QTest::newRow("folder gone") << "F:A"
                                     << "G:A" << true << "(none)";
    }

    void syncIntoItems() {
        QFETCH(QString, cellFolder);
        QFETCH(QString, storedFolders);
        QFETCH(bool, changed);
        QFETCH(QString, expected);
        const auto result =
            FolderSnapshotSync::syncIntoItems(grid("[F] X", folders(cellFolder)), folders(storedFolders));
        QCOMPARE(result.didChange, changed);
        QCOMPARE(folderCellName(result.items, "F"), expected);
        QCOMPARE(result.items.size(), 2);
    }

    // Members are compared by path, so a new name for a member is no change, while a new name for
    // the folder is. An empty grid has nothing to update and reports no change.
    void syncIntoItemsIgnoresMemberNamesButNotTheFolderName() {
        QList<FolderInfo> stored = folders("F:A");
        stored[0].apps[0].name = QStringLiteral("Renamed");
        QVERIFY(!FolderSnapshotSync::syncIntoItems(grid("[F]", folders("F:A")), stored).didChange);
        stored[0].name = QStringLiteral("Other");
        QVERIFY(FolderSnapshotSync::syncIntoItems(grid("[F]", folders("F:A")), stored).didChange);
        QVERIFY(!FolderSnapshotSync::syncIntoItems({}, stored).didChange);
    }

    void refreshApps() {
        const QList<FolderInfo> before = folders("F:A,Gone");
        QList<AppInfo> scanned = apps("A");
        // "Gone" was not found by the scan. That alone is no change, and the member is kept rather
        // than dropped from the folder.
        QVERIFY(!FolderSnapshotSync::refreshApps(before, scanned).didChange);

        scanned[0].icon = IconImage::fromImage(QImage(2, 2, QImage::Format_ARGB32));
        const auto newIcon = FolderSnapshotSync::refreshApps(before, scanned);
        QVERIFY(newIcon.didChange);
        QCOMPARE(newIcon.folders.first().apps.at(0).icon, scanned[0].icon);
        QCOMPARE(describe(newIcon.folders.first().apps), QStringLiteral("A Gone"));

        // Starts again from a fresh A, so that the icon set above does not count and the bundle
        // identifier is the only difference. It does not count as a change.
        scanned = apps("A");
        scanned[0].bundleIdentifier = QStringLiteral("com.example.a");
        QVERIFY(!FolderSnapshotSync::refreshApps(before, scanned).didChange);
    }
};

QTEST_GUILESS_MAIN(tst_FolderOperations)
#include "tst_FolderOperations.moc"
