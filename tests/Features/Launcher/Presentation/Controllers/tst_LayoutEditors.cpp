/*
 * Runs single edits on a layout editor and a folder editor that share one launcher state, and
 * checks the grid, the folders and the order of callbacks they leave behind. A table row gives the
 * start and the outcome as text, with pages of four cells. The runner turns the start text into
 * state, applies the row's operation and turns the state back into text to compare. Two separate
 * tests cover what the table leaves out: the stored name of a renamed app, and the open folder
 * while it is dissolved or renamed.
 */
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

namespace {

// One editor operation, run against the hub's two editors.
using Operation = std::function<void(LayoutEditor&, FolderLayoutEditor&, LauncherState&)>;

// Returns a copy, so an operation can change the state's folder list without touching the folder
// it was handed.
FolderInfo folderOf(const LauncherState& state, const QString& id) {
    for (const FolderInfo& folder : state.folders())
        if (folder.id == id)
            return folder;
    // An unknown id yields a folder without apps that has the id as its name, so the lookup itself
    // does not fail and the operation under test decides what to do with such a folder.
    return FolderInfo{id, id, {}, {}};
}

// The grid as the page operations leave it: every empty cell named "empty-" + its index.
QList<LauncherItem> normalized(QList<LauncherItem> items) {
    // The index runs over the whole grid and does not restart on a page: "A . B ." gets empty-1
    // and empty-3. The list is taken by value, so the caller's items stay as they were.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].isEmpty())
            items[i] = LauncherItem::empty(QStringLiteral("empty-%1").arg(i));
    return items;
}

// Writes the folders in list order as name, colon and members, such as "F:B G:C,A". Ids are left
// out because a created folder's id cannot be known in advance. A folder without members ends at
// the colon, and no folders give an empty string.
QString describeFolders(const QList<FolderInfo>& folders) {
    QStringList parts;
    for (const FolderInfo& folder : folders) {
        QStringList members;
        for (const AppInfo& app : folder.apps)
            members.append(app.name);
        parts.append(folder.name + u':' + members.join(u','));
    }
    return parts.join(u' ');
}

} // namespace

// Lets a test table carry an Operation in a column and QFETCH take it out again. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class tst_LayoutEditors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Eight cells in a grid text are two pages, because the runner builds the layout with four
    // items per page. An empty callback list is a check too: the row fails if the operation fires
    // anything.
    void operationsWriteTheStateAndFireTheirCallbacksInOrder_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("folders");
        // The app list is given apart from the grid so that the two can disagree, as in the
        // rebuild row, where D is listed but sits in no cell.
        QTest::addColumn<QString>("apps");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("expectedGrid");
        QTest::addColumn<QString>("expectedFolders");
        QTest::addColumn<QStringList>("expectedCallbacks");

        // The folder is looked up when the operation runs, since the state does not exist yet
        // while the table is built. Capturing the bare pointer is fine because the ids passed in
        // are string literals, which live as long as the program.
        auto folder = [](const char* id) {
            return [id](LauncherState& state) { return folderOf(state, QString::fromLatin1(id)); };
        };

        // With no hole before the last item there is nothing to move, and the row demands silence
        // instead of a needless refresh.
        QTest::newRow("compact, already compact")
            << "A B . ."
            << ""
            << "A B" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) { l.compact(); })
            << "A B . ."
            << "" << QStringList{};
        // B moves from cell 2 to cell 1 and the holes gather at the end of the page. Compacting by
        // itself asks for no save.
        QTest::newRow("compact") << "A . B ."
                                 << ""
                                 << "A B"
                                 << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                                        l.compact();
                                    })
                                 << "A B . ."
                                 << "" << QStringList{"filtered"};
        // The second page holds nothing but empty cells and goes as a whole, while the first keeps
        // its three empty cells.
        QTest::newRow("remove empty pages")
            << "A . . . . . . ."
            << ""
            << "A"
            << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) { l.removeEmptyPages(); })
            << "A . . ."
            << "" << QStringList{"filtered", "grid"};
        // A already lies on page 0, so the move leaves its place there alone and fires nothing.
        QTest::newRow("move to own page")
            << "A B . . C . . ."
            << ""
            << "A B C" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                   l.moveItemToPage(LauncherItem::app(app("A")), 0);
               })
            << "A B . . C . . ."
            << "" << QStringList{};
        // The grid has pages 0 and 1. Page 5 is refused; it is neither clamped to the last page
        // nor created.
        QTest::newRow("move to a page out of range")
            << "A B . . C . . ."
            << ""
            << "A B C" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                   l.moveItemToPage(LauncherItem::app(app("A")), 5);
               })
            << "A B . . C . . ."
            << "" << QStringList{};
        // A leaves page 0, where B closes up to the first cell, and takes the first free cell
        // after C on page 1. Both pages keep their four cells.
        QTest::newRow("move to the next page")
            << "A B . . C . . ."
            << ""
            << "A B C" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                   l.moveItemToPage(LauncherItem::app(app("A")), 1);
               })
            << "B . . . C A . ."
            << "" << QStringList{"grid", "filtered", "save"};
        // D takes the hole in cell 1 instead of going to the end, and A and B keep their cells.
        // The grid changes here without a single callback.
        QTest::newRow("rebuild places a new app")
            << "A . B ."
            << ""
            << "A B D"
            << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) { l.rebuildItems(); })
            << "A D B ."
            << "" << QStringList{};
        // Going from four cells a page to two packs A and B onto one full page, and the page of
        // empty cells that would follow is gone.
        QTest::newRow("smaller pages repack")
            << "A . . . B . . ."
            << ""
            << "A B" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                   l.updateItemsPerPage(2);
               })
            << "A B"
            << "" << QStringList{};
        // Zero items per page is refused, so the grid keeps its two pages of four.
        QTest::newRow("page size zero")
            << "A . . . B . . ."
            << ""
            << "A B" << Operation([](LayoutEditor& l, FolderLayoutEditor&, LauncherState&) {
                   l.updateItemsPerPage(0);
               })
            << "A . . . B . . ."
            << "" << QStringList{};

        // The folder takes A's cell and C closes up from cell 2 to cell 1. "filtered" is expected
        // twice, before and after "grid", so dropping or merging either call fails the row. The
        // runner writes the new folder's id as [*].
        QTest::newRow("create folder")
            << "A B C ."
            << ""
            << "A B C" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.createFolder({app("A"), app("B")}, QStringLiteral("Work"));
               })
            << "[*] C . ."
            << "Work:A,B" << QStringList{"filtered", "grid", "filtered", "mutated", "save"};
        // C goes behind the existing members, and the cell it had on the grid becomes empty.
        QTest::newRow("add to folder")
            << "[F] C . ."
            << "F:A,B"
            << "C" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.addAppToFolder(app("C"), folder("F")(s));
               })
            << "[F] . . ."
            << "F:A,B,C" << QStringList{"filtered", "grid", "filtered", "mutated", "save"};
        // G is not in the state, so C must keep its cell; emptying the cell first would lose the
        // app.
        QTest::newRow("add to a folder that is gone")
            << "[F] C . ."
            << "F:A,B"
            << "C" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.addAppToFolder(app("C"), FolderInfo{QStringLiteral("G"), {}, {}, {}});
               })
            << "[F] C . ."
            << "F:A,B" << QStringList{};
        // A joins G behind C while F stays with B alone. Both folders keep their cells, so the
        // grid text is the same before and after.
        QTest::newRow("move between folders")
            << "[F] [G] . ."
            << "F:A,B G:C"
            << "" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.moveAppToFolder(app("A"), folder("F")(s), folder("G")(s));
               })
            << "[F] [G] . ."
            << "F:B G:C,A" << QStringList{"grid", "filtered", "mutated", "save"};
        // A lands behind C on page 1 and F keeps its other member. Unlike the move between
        // folders, this one is expected without "mutated".
        QTest::newRow("move out of a folder to a page")
            << "[F] . . . C . . ."
            << "F:A,B"
            << "C" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.moveAppToPage(app("A"), folder("F")(s), 1);
               })
            << "[F] . . . C A . ."
            << "F:B" << QStringList{"grid", "filtered", "save"};
        // Taking out the last member removes the folder as well, and A ends up in the cell the
        // folder had, behind B.
        QTest::newRow("remove the last member")
            << "B [F] . ."
            << "F:A"
            << "B" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.removeAppFromFolder(app("A"), folder("F")(s));
               })
            << "B A . ."
            << "" << QStringList{"grid", "filtered", "mutated", "save"};
        // The list passed in is the complete new order, not a single move. "filtered" is expected
        // twice in a row here, and "mutated" not at all.
        QTest::newRow("reorder members")
            << "[F] . . ."
            << "F:A,B"
            << "" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.reorderAppsInsideFolder({app("B"), app("A")}, folderOf(s, QStringLiteral("F")));
               })
            << "[F] . . ."
            << "F:B,A" << QStringList{"filtered", "filtered", "grid", "save"};
        // The folder given replaces the stored one with the same id, so B drops out. No save is
        // requested.
        QTest::newRow("snapshot of a folder")
            << "[F] . . ."
            << "F:A,B"
            << "" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.updateFolderSnapshot(
                       FolderInfo{QStringLiteral("F"), QStringLiteral("F"), {app("A")}, {}});
               })
            << "[F] . . ."
            << "F:A" << QStringList{"filtered"};
        // A snapshot updates a known folder and does not add one: G and its member C must not turn
        // up in the state.
        QTest::newRow("snapshot of a folder that is gone")
            << "[F] . . ."
            << "F:A,B"
            << "" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.updateFolderSnapshot(
                       FolderInfo{QStringLiteral("G"), QStringLiteral("G"), {app("C")}, {}});
               })
            << "[F] . . ."
            << "F:A,B" << QStringList{};
        // The name is trimmed before it is judged, so three blanks count as no name and the old
        // one stays.
        QTest::newRow("rename folder to blanks")
            << "[F] . . ."
            << "F:A,B"
            << "" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.renameFolder(folder("F")(s), QStringLiteral("   "));
               })
            << "[F] . . ."
            << "F:A,B" << QStringList{};
        // Blanks and the line break are cut from both ends, giving "Games". The cell still reads
        // [F] because the grid text shows a folder's id, which a rename leaves alone.
        QTest::newRow("rename folder")
            << "[F] . . ."
            << "F:A,B"
            << "" << Operation([folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                   f.renameFolder(folder("F")(s), QStringLiteral("  Games \n"));
               })
            << "[F] . . ."
            << "Games:A,B" << QStringList{"filtered", "grid", "mutated", "save"};
        // After trimming, " A " equals the current name, so there is nothing to refresh or save.
        QTest::newRow("rename app to its name")
            << "A . . ."
            << ""
            << "A" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.renameApp(app("A"), QStringLiteral(" A "));
               })
            << "A . . ."
            << "" << QStringList{};
        // The new name has to reach the grid cell too, which is why the expected grid reads
        // "Alpha".
        QTest::newRow("rename app") << "A . . ."
                                    << ""
                                    << "A"
                                    << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                                           f.renameApp(app("A"), QStringLiteral("Alpha"));
                                       })
                                    << "Alpha . . ."
                                    << "" << QStringList{"filtered", "grid", "mutated", "save"};
        // A takes the folder's cell, B the next one, and C is pushed from cell 1 to cell 2. One
        // empty cell is used up, so the page still has four cells.
        QTest::newRow("dissolve") << "[F] C . ."
                                  << "F:A,B"
                                  << "C"
                                  << Operation(
                                         [folder](LayoutEditor&, FolderLayoutEditor& f, LauncherState& s) {
                                             f.dissolveFolder(folder("F")(s));
                                         })
                                  << "A B C ."
                                  << "" << QStringList{"grid", "filtered", "mutated", "save"};
        // The unknown folder carries D. Trusting its member list would put an app on the grid that
        // the state does not have there.
        QTest::newRow("dissolve a folder that is gone")
            << "[F] C . ."
            << "F:A,B"
            << "C" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                   f.dissolveFolder(FolderInfo{QStringLiteral("G"), {}, {app("D")}, {}});
               })
            << "[F] C . ."
            << "F:A,B" << QStringList{};
        // A folder with one member is not empty, so it stays.
        QTest::newRow("prune without empty folders")
            << "[F] . . ."
            << "F:A"
            << ""
            << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) { f.pruneEmptyFolders(); })
            << "[F] . . ."
            << "F:A" << QStringList{};
        // "G:" describes a folder without members. Its cell is taken out and A moves up from cell
        // 1 to cell 0.
        QTest::newRow("prune") << "[G] A . ."
                               << "G:"
                               << "A" << Operation([](LayoutEditor&, FolderLayoutEditor& f, LauncherState&) {
                                      f.pruneEmptyFolders();
                                  })
                               << "A . . ."
                               << "" << QStringList{"filtered", "grid", "save"};
    }

    void operationsWriteTheStateAndFireTheirCallbacksInOrder() {
        QFETCH(QString, grid);
        QFETCH(QString, folders);
        QFETCH(QString, apps);
        QFETCH(Operation, operation);
        QFETCH(QString, expectedGrid);
        QFETCH(QString, expectedFolders);
        QFETCH(QStringList, expectedCallbacks);

        UserDefaults defaults(Paths::configHome() + QStringLiteral("/editors.json"));
        // All rows use the same settings file, so it is cleared before the names are read.
        // Otherwise the override stored by "rename app" could still apply to A in a later row.
        defaults.removePersistentDomain();
        AppDisplayNames names(std::make_unique<AppDisplayNameStore>(defaults));
        LauncherState state;
        // The same list feeds the state and the grid text, so a cell such as [F] refers to a
        // folder the state knows.
        const QList<FolderInfo> initialFolders = GridNotation::folders(folders);
        state.setFolders(initialFolders);
        state.setApps(GridNotation::apps(apps));
        state.setItems(normalized(GridNotation::grid(grid, initialFolders)));
        // The editors are declared after the state, defaults and names they work with, so they are
        // destroyed before them.
        LayoutEditor layout(4, state);
        FolderLayoutEditor folderEditor(state, layout, names);
        // Both editors write to this one list, so a row checks a single order across the two. The
        // effects are attached after the state is filled, which keeps the set-up out of the list.
        QStringList callbacks;
        LayoutSideEffects effects;
        effects.filteredChanged = [&] { callbacks.append(QStringLiteral("filtered")); };
        effects.gridRefresh = [&] { callbacks.append(QStringLiteral("grid")); };
        effects.layoutMutated = [&] { callbacks.append(QStringLiteral("mutated")); };
        // No row expects "deferred", so an operation that fires it fails its row.
        effects.deferredCompact = [&] { callbacks.append(QStringLiteral("deferred")); };
        effects.saveRequested = [&] { callbacks.append(QStringLiteral("save")); };
        layout.effects = effects;
        folderEditor.effects = effects;

        operation(layout, folderEditor, state);

        QString described = describe(state.items());
        // A created folder has a random id of 36 characters, which is replaced by a star to make
        // the text comparable. Short ids such as [F] do not match the pattern and must be right as
        // they stand.
        QCOMPARE(described.replace(QRegularExpression(QStringLiteral("\\[[0-9A-F-]{36}\\]")),
                                   QStringLiteral("[*]")),
                 expectedGrid);
        QCOMPARE(describeFolders(state.folders()), expectedFolders);
        // Joined strings make a failure print both whole sequences, where comparing the lists
        // would point at the first difference alone.
        QCOMPARE(callbacks.join(u' '), expectedCallbacks.join(u' '));
    }

    // Runs without any effects attached, so the rename also has to work with the default ones.
    void renamingAnAppStoresItsNameOverride() {
        UserDefaults defaults(Paths::configHome() + QStringLiteral("/rename.json"));
        AppDisplayNames names(std::make_unique<AppDisplayNameStore>(defaults));
        LauncherState state;
        state.setApps({app("A")});
        state.setItems(GridNotation::grid(QStringLiteral("A . . .")));
        LayoutEditor layout(4, state);
        FolderLayoutEditor folderEditor(state, layout, names);
        folderEditor.renameApp(app("A"), QStringLiteral("Alpha"));
        // The app passed in still has the name A; the new name comes from the override that the
        // rename stored.
        QCOMPARE(names.resolve(app("A")).name, QStringLiteral("Alpha"));
    }

    // The open folder is a copy held by the state beside the folder list, so an edit has to update
    // both. Dissolving F must leave no folder open.
    void dissolvingTheOpenFolderClosesIt() {
        UserDefaults defaults(Paths::configHome() + QStringLiteral("/dissolve.json"));
        AppDisplayNames names(std::make_unique<AppDisplayNameStore>(defaults));
        LauncherState state;
        const QList<FolderInfo> folders = GridNotation::folders(QStringLiteral("F:A,B G:C"));
        state.setFolders(folders);
        state.setItems(GridNotation::grid(QStringLiteral("[F] [G] . ."), folders));
        LayoutEditor layout(4, state);
        FolderLayoutEditor folderEditor(state, layout, names);
        state.setOpenFolder(folders.first());
        folderEditor.dissolveFolder(folders.first());
        QVERIFY(!state.openFolder());

        // G survived the dissolve and is opened next, to show that a rename reaches the open copy:
        // it must read "Tools" without being opened again.
        state.setOpenFolder(folderOf(state, QStringLiteral("G")));
        folderEditor.renameFolder(folderOf(state, QStringLiteral("G")), QStringLiteral("Tools"));
        QCOMPARE(state.openFolder()->name, QStringLiteral("Tools"));
    }
};

// The guiless main creates a core application without a GUI, which is enough for editors that work
// on plain state.
QTEST_GUILESS_MAIN(tst_LayoutEditors)
#include "tst_LayoutEditors.moc"
