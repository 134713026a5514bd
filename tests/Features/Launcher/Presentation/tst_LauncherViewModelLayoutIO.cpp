/*
 * Checks how the layout is exported, imported, reset and laid out again for another grid size.
 * Apart from the reset test, which scans real bundles, the state is set by hand through
 * showFixture() and no scan is started. Documents go in as JSON bytes through importLayout(), and
 * the outcome is read from the state as a line of text and from the store as rows. Import and
 * relayout are checked straight after the call, so the new state and its save must be complete
 * when it returns.
 */
#include "Host/Paths.h"
#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Derives the path from the name, so "Beta" is always at /Applications/Beta.app. No such bundle
// needs to exist, since these tests put the apps into the state directly.
AppInfo app(const QString& name) {
    return AppInfo{.name = name, .icon = {}, .url = "/Applications/" + name + ".app", .bundleIdentifier = {}};
}

const AppInfo alpha = app("Alpha");
const AppInfo beta = app("Beta");
// A plain "gamma" could clash with the C maths function of that name where the system headers
// declare it.
const AppInfo gammaApp = app("Gamma");
const AppInfo delta = app("Delta");
const AppInfo mail = app("Mail");
const AppInfo maps = app("Maps");

LauncherItem hole() {
    return LauncherItem::emptyWithNewToken();
}

// `cells` laid out from `start`, the rest of `count` cells empty.
QList<LauncherItem> page(const QList<LauncherItem>& cells, int count = 16) {
    QList<LauncherItem> items = cells;
    // Only fills up, never cuts: page({}) gives 16 empty cells, and a list already at or over the
    // count comes back as it is.
    while (items.size() < count)
        items.append(hole());
    return items;
}

// One name per cell, "." for an empty one, pages split by "|".
QString cells(const QList<LauncherItem>& items, int perPage = 16) {
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The page mark replaces the blank before the first cell of each later page: with 16 per
        // page it stands before index 16 and 32, and nothing stands before index 0.
        if (i > 0)
            text += i % perPage == 0 ? " | " : " ";
        text += items[i].isEmpty() ? QStringLiteral(".") : items[i].name();
    }
    return text;
}

// Gives no position, so the cell's place follows from its order in the array.
QJsonObject appCell(const AppInfo& a) {
    return {{"kind", "app"}, {"name", a.name}, {"path", a.url}};
}

// Builds a document that is accepted as it stands, so a test can spoil or change one thing through
// `overrides` and know what caused the result.
QByteArray documentText(const QJsonArray& pages, const QJsonObject& overrides = {}) {
    QJsonObject object{{"schema", "korvel.layout"}, {"version", 1},    {"exportedAt", "2026-03-01T08:15:00Z"},
                       {"itemsPerPage", 16},        {"totalPages", 1}, {"totalItems", pages.size()},
                       {"fullscreenMode", false},   {"pages", pages}};
    // insert() replaces a key that is already there. A key can thus be changed, added or set to
    // null this way, but not left out.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson();
}

} // namespace

class tst_LauncherViewModelLayoutIO : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString dataStore;

    // Like a cell's place and path, the folder's id is read from the table itself. A folder has no
    // path, so its line has an empty fourth field: "0|1|folder||WORK-ID".
    QString rows() {
        return SqliteShell::run(dataStore,
                                "SELECT pageIndex, position, kind, ifnull(appPath, ''), "
                                "ifnull(folderId, '') FROM PageEntryData ORDER BY pageIndex, position");
    }

    // Alpha and Beta on page 0 with the folder Work (Mail, Maps) between them, page 1 empty, Gamma on
    // page 2; the open folder, page 2 and a search are showing.
    void showFixture(LauncherViewModel& appStore) {
        const FolderInfo work{.id = "WORK-ID", .name = "Work", .apps = {mail, maps}, .createdAt = {}};
        LauncherState& state = appStore.state();
        // Mail and Maps are left out because they are in the folder: this list holds only the apps
        // that have a cell of their own.
        state.setApps({alpha, beta, gammaApp});
        state.setFolders({work});
        // Makes 48 cells, with Alpha at 0, Work at 2, Beta at 4 and Gamma at 33, so there are
        // holes between items as well as a whole empty page to close.
        state.setItems(page({LauncherItem::app(alpha), hole(), LauncherItem::folder(work), hole(),
                             LauncherItem::app(beta)}) +
                       page({}) + page({hole(), LauncherItem::app(gammaApp)}));
        // Set by hand to the whole grid; the search text given below is not applied to it here.
        state.setFilteredItems(state.items());
        state.setOpenFolder(work);
        state.setCurrentPage(2);
        state.setSearchText("Ga");
    }

private Q_SLOTS:
    void init() {
        QVERIFY(root.isValid());
        QVERIFY(SqliteShell::isAvailable());
        dataStore = root.path() + "/Data.store";
        // Rows from an earlier test would break the checks that a refused document leaves the
        // store empty.
        QFile::remove(dataStore);
        // The grid size test stores 5 columns, which would make pages of 20 cells where the others
        // count on 16.
        UserDefaults(Paths::configHome() + "/Korvel/hub.json").removePersistentDomain();
    }

    void exportThenImportGivesTheCompactedGridWithItsFolders() {
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        showFixture(appStore);
        const std::optional<QString> exported = appStore.exportLayoutJSON();
        QVERIFY(exported);
        const QJsonObject document = QJsonDocument::fromJson(exported->toUtf8()).object();
        // Empty cells are exported too: three pages of 16.
        QCOMPARE(document.value("totalItems"), QJsonValue(48));
        QCOMPARE(document.value("itemsPerPage"), QJsonValue(16));
        QCOMPARE(document.value("fullscreenMode"), QJsonValue(launcher.preferences.isFullscreenMode()));

        // Moves the state away from what was exported, so the order and the folder cell checked
        // below can only come from the document.
        appStore.state().setItems(page({LauncherItem::app(gammaApp), LauncherItem::app(beta)}));
        const std::optional<LayoutImportSummary> summary = appStore.importLayout(exported->toUtf8());

        QVERIFY(summary);
        // Counts the three apps with a cell of their own; Mail and Maps inside the folder are not
        // added.
        QCOMPARE(*summary, (LayoutImportSummary{.apps = 3, .folders = 1, .missing = 0}));
        const LauncherState& state = appStore.state();
        // Holes close up within a page but apps do not cross to another one: Work and Beta move up
        // behind Alpha, the empty page disappears, and Gamma goes from page 2 to the start of page
        // 1.
        QCOMPARE(cells(state.items()),
                 "Alpha Work Beta . . . . . . . . . . . . . | Gamma . . . . . . . . . . . . . . .");
        QCOMPARE(state.folders().size(), 1);
        QCOMPARE(state.folders().first().id, "WORK-ID");
        // The folder comes back under its old id, on which the id of its cell is built.
        QCOMPARE(state.items()[1].id(), "folder_WORK-ID");
        QCOMPARE(appNames(state.apps()), (QStringList{"Alpha", "Beta", "Gamma"}));
        QCOMPARE(cells(state.filteredItems()), cells(state.items()));
        // The import also closes the open folder, returns to the first page and clears the search,
        // all of which showFixture() had set.
        QVERIFY(!state.openFolder());
        QCOMPARE(state.currentPage(), 0);
        QCOMPARE(state.searchText(), "");

        const QStringList stored = rows().split('\n');
        QCOMPARE(stored.size(), 32);
        QCOMPARE(stored[1], "0|1|folder||WORK-ID");
        QCOMPARE(stored[16], "1|0|app|/Applications/Gamma.app|");
    }

    void appsTheDocumentPlacesNowhereTakeHoles() {
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        showFixture(appStore);
        // Beta moved and is found by name; Gamma, and the members of the folder the document does not
        // keep, are placed nowhere by it.
        const QJsonArray pages{
            QJsonObject{{"kind", "app"}, {"name", "BETA"}, {"path", "/Volumes/Old/Beta.app"}},
            QJsonObject{{"kind", "app"}, {"name", "Chess"}, {"path", "/Applications/Chess.app"}},
            QJsonObject{{"kind", "folder"}, {"name", "Pair"}, {"folderApps", QJsonArray{"Alpha", "Mail"}}},
            QJsonObject{{"kind", "folder"}, {"name", "Gone"}, {"folderApps", QJsonArray{"Chess"}}},
        };
        const std::optional<LayoutImportSummary> summary = appStore.importLayout(documentText(pages));

        QVERIFY(summary);
        // Chess is not among the known apps and counts as missing once, although both a cell and a
        // folder name it.
        QCOMPARE(*summary, (LayoutImportSummary{.apps = 1, .folders = 1, .missing = 1}));
        const LauncherState& state = appStore.state();
        // Chess leaves index 1 empty, and Gone, with no member left, leaves index 3 empty. Gamma
        // takes the first of these holes and Maps the second, so Beta and Pair stay where the
        // document puts them.
        QCOMPARE(cells(state.items()), "Beta Gamma Pair Maps . . . . . . . . . . . .");
        QCOMPARE(state.folders().size(), 1);
        // Members are found by name alone, and also among the apps of the old folder: Mail was
        // only in Work.
        QCOMPARE(appNames(state.folders().first().apps), (QStringList{"Alpha", "Mail"}));
        // The document gives Pair no id, so it gets a new one and does not take over that of the
        // folder it replaces.
        QVERIFY(state.folders().first().id != "WORK-ID");
        QCOMPARE(appNames(state.apps()), (QStringList{"Beta", "Gamma", "Maps"}));
    }

    void unreadableDocumentsChangeNothing_data() {
        QTest::addColumn<QByteArray>("data");

        const QJsonArray one{appCell(alpha)};
        QTest::newRow("not JSON") << QByteArray("Alpha, Beta");
        // The object inside is valid; only the array around it makes the document unreadable.
        QTest::newRow("top-level array") << QByteArray("[" + documentText(one) + "]");
        // Differs from the accepted schema by one capital letter, so the comparison has to respect
        // case.
        QTest::newRow("schema Korvel.layout") << documentText(one, {{"schema", "Korvel.layout"}});
        QTest::newRow("version 2") << documentText(one, {{"version", 2}});
        // An override cannot take a key away, so it is renamed in the finished text. The older
        // form in olderVersionsAreRead_data() lacks this key as well but is accepted, having no
        // schema or version either.
        QTest::newRow("itemsPerPage missing")
            << QByteArray(documentText(one).replace("\"itemsPerPage\"", "\"perPage\""));
        QTest::newRow("fullscreenMode \"no\"") << documentText(one, {{"fullscreenMode", "no"}});
        QTest::newRow("pages null") << documentText(one, {{"pages", QJsonValue::Null}});
        // The position is text where a number belongs, and one such cell is enough to refuse the
        // whole document.
        QTest::newRow("position \"3\"")
            << documentText(QJsonArray{QJsonObject{{"kind", "app"}, {"path", alpha.url}, {"position", "3"}}});
        QTest::newRow("no cells") << documentText({});
        // Well formed, but with nothing to place: Chess is unknown, so importing it would only
        // leave a blank grid.
        QTest::newRow("only empty and missing cells")
            << documentText(QJsonArray{QJsonObject{{"kind", "empty"}}, appCell(app("Chess"))});
    }

    void unreadableDocumentsChangeNothing() {
        QFETCH(QByteArray, data);
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        showFixture(appStore);
        const LauncherState& state = appStore.state();
        // Copies taken before the import, to compare with afterwards.
        const QList<LauncherItem> items = state.items();
        const QList<FolderInfo> folders = state.folders();

        QVERIFY(!appStore.importLayout(data));

        QCOMPARE(state.items(), items);
        QCOMPARE(state.folders(), folders);
        // The view is left alone as well: folder, page and search stay as showFixture() set them.
        QCOMPARE(state.openFolder(), std::optional<FolderInfo>(folders.first()));
        QCOMPARE(state.currentPage(), 2);
        QCOMPARE(state.searchText(), "Ga");
        // Nothing had been saved before the import, so any row here would have been written by the
        // refused one.
        QCOMPARE(rows(), "");
    }

    void olderVersionsAreRead_data() {
        QTest::addColumn<QByteArray>("data");

        const QJsonArray cellsOf{appCell(gammaApp), appCell(alpha)};
        // Versions below 1 are read like version 1, while version 2 is refused in the test above.
        QTest::newRow("version 0") << documentText(cellsOf, {{"version", 0}});
        QTest::newRow("version -1") << documentText(cellsOf, {{"version", -1}});
        // The older form has no schema, version or itemsPerPage, and its date is under another
        // key. Its cells are still laid out on pages of 16.
        QJsonObject legacy{{"exportDate", "2024-01-01T00:00:00Z"},
                           {"totalPages", 1},
                           {"totalItems", 2},
                           {"fullscreenMode", false},
                           {"pages", cellsOf}};
        QTest::newRow("older form") << QJsonDocument(legacy).toJson();
    }

    void olderVersionsAreRead() {
        QFETCH(QByteArray, data);
        HubFixture launcher(dataStore);
        showFixture(launcher.appStore);

        // The result is an optional, so a refused document fails this comparison too. Work is not
        // in the document and is dissolved, which is why Mail and Maps appear as apps of their own
        // below.
        QCOMPARE(launcher.appStore.importLayout(data),
                 (LayoutImportSummary{.apps = 2, .folders = 0, .missing = 0}));
        // The document leaves no hole, so the apps it does not name start a new page.
        QCOMPARE(cells(launcher.appStore.state().items()),
                 "Gamma Alpha . . . . . . . . . . . . . . | Beta Mail Maps . . . . . . . . . . . . .");
    }

    void resetDeletesTheRowsAndStoresTheScanOrder() {
        const QString appsFolder = root.path() + "/Apps";
        // This class has no cleanup slot, so bundles left over from an earlier run of this test
        // are removed here.
        QDir(appsFolder).removeRecursively();
        for (const char* name : {"Gamma", "Alpha", "Beta"})
            QVERIFY(!BundleWriter(appsFolder, name).write().isEmpty());
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        appStore.addCustomSearchFolders({appsFolder});
        appStore.configure();
        appStore.scan().performInitialScanIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(!appStore.state().items().isEmpty(), 10000);

        // Put Alpha and Beta into a folder on page 2 and save that.
        const QList<AppInfo> scanned = appStore.state().apps();
        // Relies on the scan giving the apps in name order: the first two are Alpha and Beta, and
        // scanned[2] is Gamma.
        const FolderInfo pair{.id = "PAIR", .name = "Pair", .apps = scanned.mid(0, 2), .createdAt = {}};
        appStore.state().setFolders({pair});
        appStore.state().setItems(page({}) +
                                  page({LauncherItem::app(scanned[2]), LauncherItem::folder(pair)}));
        appStore.scan().saveOrder();
        // Two pages of 16, which makes sure that there are rows for the reset to delete.
        QCOMPARE(rows().split('\n').size(), 32);

        appStore.resetLayout();
        // The rows and the state are empty as soon as the call returns; the new scan fills them
        // only later, so this has to be checked before any waiting.
        QCOMPARE(rows(), "");
        QVERIFY(appStore.state().items().isEmpty());
        QVERIFY(appStore.state().folders().isEmpty());
        QCOMPARE(appStore.state().currentPage(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!appStore.state().items().isEmpty(), 10000);
        // The result has to be just the scanned apps in their order, with no empty cells added to
        // fill the page, and with Alpha and Beta out of their folder.
        QCOMPARE(cells(appStore.state().items()), appNames(appStore.state().apps()).join(' '));
        QCOMPARE(appStore.state().items().size(), 3);
        QVERIFY(appStore.state().folders().isEmpty());
        QStringList expectedRows;
        // The same three cells as rows, for example "0|0|app|" followed by the path and a last
        // "|", behind which the folder id is empty.
        for (int i = 0; i < 3; ++i)
            expectedRows.append(QString("0|%1|app|%2|").arg(i).arg(appStore.state().apps()[i].url));
        QCOMPARE(rows(), expectedRows.join('\n'));
    }

    void gridSizeChangeRepagesAndSaves() {
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        showFixture(appStore);
        // With no search active the filtered list has to follow the new grid, which is compared
        // below.
        appStore.state().setSearchText("");
        launcher.preferences.setGridColumns(5);
        // Called directly and checked at once, instead of waiting for a reaction to the changed
        // preference.
        appStore.relayoutForGridChange();

        QCOMPARE(appStore.layoutEditor().itemsPerPage(), 20);
        // 5 columns by 4 rows make pages of 20. Unlike an import, this closes the gaps across
        // pages too: Gamma goes from index 33 to index 3, and the three pages become one.
        QCOMPARE(cells(appStore.state().items(), 20),
                 "Alpha Work Beta Gamma . . . . . . . . . . . . . . . .");
        QCOMPARE(cells(appStore.state().filteredItems(), 20), cells(appStore.state().items(), 20));
        const QStringList stored = rows().split('\n');
        QCOMPARE(stored.size(), 20);
        QCOMPARE(stored[3], "0|3|app|/Applications/Gamma.app|");
    }
};

QTEST_MAIN(tst_LauncherViewModelLayoutIO)
#include "tst_LauncherViewModelLayoutIO.moc"
