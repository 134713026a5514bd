/*
 * Checks the two directions between a launcher grid and a layout document. Exports start from a
 * fixed grid and are compared as parsed JSON, so spacing and key order play no part. Imports build
 * cells by hand, wrap them in a document and apply them to a set of installed apps and existing
 * folders; the resulting grid is rendered as one line of text that a table row can state in full.
 * Calls through the text interface add the conditions under which an import gives no result.
 */
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "Features/Launcher/Application/Layout/LayoutTransfer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The path is stored as the url, and that is the value a document cell's path is matched against.
AppInfo app(const QString& name, const QString& path) {
    return AppInfo{.name = name, .icon = {}, .url = path, .bundleIdentifier = std::nullopt};
}

const AppInfo notes = app("Notes", "/Applications/Notes.app");
const AppInfo mail = app("Mail", "/Applications/Mail.app");
const AppInfo maps = app("Maps", "/Applications/Maps.app");
const AppInfo safari = app("Safari", "/Applications/Safari.app");
// Must stay below the four apps: objects in one source file are initialised in the order of their
// definition, and this list copies them.
const QList<AppInfo> installed = {notes, mail, maps, safari};

// The fixed creation date in 2025 lets a test tell a reused folder from one created during the
// import.
FolderInfo folder(const QString& id, const QString& name, const QList<AppInfo>& apps) {
    return FolderInfo{
        .id = id, .name = name, .apps = apps, .createdAt = QDateTime(QDate(2025, 5, 1), {}, Qt::UTC)};
}

// Accepts a UUID only in upper case and without braces. The expression is static, so it is
// compiled once.
bool isFreshToken(const QString& text) {
    static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    return uuid.match(text).hasMatch();
}

// "Notes", "Work[Mail Maps]" or "·" per cell; empty cells must carry fresh tokens.
QString describe(const QList<LauncherItem>& items) {
    QStringList cells;
    for (const LauncherItem& item : items) {
        if (const AppInfo* a = item.appInfo()) {
            cells.append(a->name);
        } else if (const FolderInfo* f = item.folderInfo()) {
            QStringList names;
            for (const AppInfo& member : f->apps)
                names.append(member.name);
            cells.append(f->name + "[" + names.join(' ') + "]");
        } else {
            // An item that is neither app nor folder is empty, so its token can be read. An old
            // token such as "empty-2" shows as "?empty-2" and makes the comparison fail visibly.
            cells.append(isFreshToken(*item.emptyToken()) ? "·" : "?" + *item.emptyToken());
        }
    }
    return cells.join(", ");
}

// Only totalItems follows the cells; page size 4 and one page are fixed, whatever number is
// passed. std::get throws if the cells do not decode, so they must be well formed.
LayoutDocument documentWith(const QJsonArray& pages) {
    const QJsonObject object{
        {"schema", "korvel.layout"}, {"version", 1},    {"exportedAt", "2026-01-01T00:00:00Z"},
        {"itemsPerPage", 4},         {"totalPages", 1}, {"totalItems", pages.size()},
        {"fullscreenMode", false},   {"pages", pages}};
    return std::get<LayoutDocument>(LayoutDocument::decode(QJsonDocument(object).toJson()));
}

// Leaves out pageIndex and position. The import rows expect cells in the order of the array.
QJsonObject appCell(const QString& name, const QString& path, const QString& kind = "app") {
    return {{"kind", kind}, {"name", name}, {"path", path}};
}

// Without paths the key folderAppPaths is left out altogether, which is not the same as an empty
// array and makes the import go by names.
QJsonObject folderCell(const QString& name, const QStringList& names,
                       const std::optional<QStringList>& paths) {
    QJsonObject cell{{"kind", "folder"}, {"name", name}, {"folderApps", QJsonArray::fromStringList(names)}};
    if (paths)
        cell.insert("folderAppPaths", QJsonArray::fromStringList(*paths));
    return cell;
}

// Four cells, shown at 3 per page by the export tests. The token "empty-2" is not in the fresh
// form, so an import that kept it would be noticed.
QList<LauncherItem> fixtureGrid(const FolderInfo& work) {
    return {LauncherItem::app(notes), LauncherItem::folder(work), LauncherItem::empty("empty-2"),
            LauncherItem::app(safari)};
}

} // namespace

Q_DECLARE_METATYPE(QJsonArray)

class tst_LayoutTransfer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportedFixtureGrid();
    void exportedEmptyGrid();
    void exportThenImportKeepsCellsAndFolders();
    void applyCells_data();
    void applyCells();
    void reusesEachExistingFolderOnce();
    void appsInFoldersLeaveTheAppList();
    void importRefuses_data();
    void importRefuses();
};

void tst_LayoutTransfer::exportedFixtureGrid() {
    const FolderInfo work = folder("F1", "Work", {mail, maps});
    // The time has 420 milliseconds, while the expected text ends in 08:15:00Z: the fraction is
    // not written.
    const LayoutDocument document = LayoutTransfer::document(
        fixtureGrid(work), 3, true, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 0, 420), Qt::UTC));
    const QString text = *LauncherLayoutIO::exportJSON(fixtureGrid(work), 3, true);
    // Looked for in the raw text, because parsing would turn the escaped slashes back into plain
    // ones.
    QVERIFY(text.contains("\\/Applications\\/Notes.app"));

    // At 3 cells per page the first three have positions 0 to 2 on page 0, and Safari, the fourth,
    // has position 0 on page 1. Only the folder has the two path arrays.
    const auto expected = QJsonDocument::fromJson(R"({
        "schema": "korvel.layout", "version": 1, "exportedAt": "2026-03-01T08:15:00Z",
        "itemsPerPage": 3, "totalPages": 2, "totalItems": 4, "fullscreenMode": true,
        "pages": [
          {"pageIndex": 0, "position": 0, "kind": "app", "name": "Notes", "path": "/Applications/Notes.app",
           "folderApps": []},
          {"pageIndex": 0, "position": 1, "kind": "folder", "name": "Work", "path": "folder: Work",
           "folderApps": ["Mail", "Maps"], "folderAppPaths": ["/Applications/Mail.app", "/Applications/Maps.app"],
           "folderPinnedAppPaths": []},
          {"pageIndex": 0, "position": 2, "kind": "empty", "name": "", "path": "empty", "folderApps": []},
          {"pageIndex": 1, "position": 0, "kind": "app", "name": "Safari", "path": "/Applications/Safari.app",
           "folderApps": []}
        ]})");
    // A typing error in the literal would give a null document, and this reports it before the
    // comparison does.
    QVERIFY(!expected.isNull());
    QCOMPARE(QJsonDocument::fromJson(document.encoded()), expected);

    // The text export differs from the fixed-time document only in its time stamp.
    QJsonObject exported = QJsonDocument::fromJson(text.toUtf8()).object();
    // The stamp is the current time, so only its form can be checked: ISO, ending in Z. It is then
    // replaced so that the rest can be compared as a whole.
    QVERIFY(QDateTime::fromString(exported.value("exportedAt").toString(), Qt::ISODate).isValid());
    QVERIFY(exported.value("exportedAt").toString().endsWith('Z'));
    exported.insert("exportedAt", "2026-03-01T08:15:00Z");
    QCOMPARE(QJsonDocument(exported), expected);
}

void tst_LayoutTransfer::exportedEmptyGrid() {
    // A page size of 0 goes in and 1 is written, while no cells still give zero pages.
    const QJsonObject exported =
        QJsonDocument::fromJson(LauncherLayoutIO::exportJSON({}, 0, false)->toUtf8()).object();
    QCOMPARE(exported.value("totalItems"), QJsonValue(0));
    QCOMPARE(exported.value("totalPages"), QJsonValue(0));
    QCOMPARE(exported.value("itemsPerPage"), QJsonValue(1));
    QCOMPARE(exported.value("pages"), QJsonValue(QJsonArray()));
}

void tst_LayoutTransfer::exportThenImportKeepsCellsAndFolders() {
    const FolderInfo work = folder("F1", "Work", {mail, maps});
    const QList<LauncherItem> grid = fixtureGrid(work);
    const QString text = *LauncherLayoutIO::exportJSON(grid, 3, false);

    // Mail and Maps are not in the list of free apps; the import has to find them through the
    // members of the existing folder.
    const auto result = LauncherLayoutIO::importJSON(text.toUtf8(), {notes, safari}, {work});
    QVERIFY(result);
    QCOMPARE(describe(result->items), "Notes, Work[Mail Maps], ·, Safari");
    QCOMPARE(result->folders.size(), 1);
    // Same id and creation date: the existing folder was taken over, not rebuilt under the same
    // name.
    QCOMPARE(result->folders.first().id, "F1");
    QCOMPARE(result->folders.first().createdAt, work.createdAt);
    QCOMPARE(result->items[1].id(), "folder_F1");
    // The apps count covers app cells only, so it is 2 and leaves out the two folder members. The
    // empty cell does not count as missing.
    QCOMPARE(result->summary, (LayoutImportSummary{.apps = 2, .folders = 1, .missing = 0}));
}

void tst_LayoutTransfer::applyCells_data() {
    QTest::addColumn<QJsonArray>("pages");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("apps");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("missing");

    // The path decides, and the installed app's own name replaces the outdated one.
    QTest::newRow("found by path") << QJsonArray{appCell("Old name", notes.url)} << "Notes" << 1 << 0 << 0;
    // With an unknown path the name is tried, ignoring case.
    QTest::newRow("moved bundle found by name, any case")
        << QJsonArray{appCell("NOTES", "/Volumes/Old/Notes.app")} << "Notes" << 1 << 0 << 0;
    // The cell of a missing app becomes empty instead of being removed, so Mail keeps the second
    // place.
    QTest::newRow("not installed") << QJsonArray{appCell("Chess", "/Applications/Chess.app"),
                                                 appCell("Mail", mail.url)}
                                   << "·, Mail" << 1 << 0 << 1;
    QTest::newRow("kinds in other spellings")
        << QJsonArray{appCell("Mail", mail.url, "App"), appCell("Maps", maps.url, "应用"),
                      QJsonObject{{"kind", "FOLDER"}, {"name", "W"}, {"folderApps", QJsonArray{"Notes"}}}}
        << "Mail, Maps, W[Notes]" << 2 << 1 << 0;
    // An unknown kind gives an empty cell even if its name is that of an installed app, and it is
    // not counted as missing.
    QTest::newRow("other kinds are empty cells")
        << QJsonArray{QJsonObject{{"kind", "empty"}}, QJsonObject{{"kind", "widget"}, {"name", "Mail"}},
                      QJsonObject(), appCell("Mail", mail.url)}
        << "·, ·, ·, Mail" << 1 << 0 << 0;
    // The paths set both members and order, Maps before Mail. The names x and y match nothing and
    // are not needed.
    QTest::newRow("folder by member paths")
        << QJsonArray{folderCell("Work", {"x", "y"}, QStringList{maps.url, mail.url})} << "Work[Maps Mail]"
        << 0 << 1 << 0;
    // Chess is dropped from the folder and does not raise the missing count, which covers app
    // cells.
    QTest::newRow("folder without member paths, by names")
        << QJsonArray{folderCell("Work", {"mail", "MAPS", "Chess"}, std::nullopt)} << "Work[Mail Maps]" << 0
        << 1 << 0;
    // Path and name are paired by index: the first path is unknown, so the first name, Mail, is
    // used; the second path is found directly.
    QTest::newRow("unknown member path falls back to its name")
        << QJsonArray{folderCell("Work", {"Mail", "Maps"}, QStringList{"/Old/Mail.app", maps.url})}
        << "Work[Mail Maps]" << 0 << 1 << 0;
    // The second path is unknown and its name "mail" leads to Mail again. The third path is Mail
    // once more, and its paired name Maps is not consulted because the path was found. One member
    // remains.
    QTest::newRow("folder member listed twice")
        << QJsonArray{folderCell("Work", {"Mail", "mail", "Maps"},
                                 QStringList{mail.url, "/Old/Mail.app", mail.url})}
        << "Work[Mail]" << 0 << 1 << 0;
    // No member is found, so the folder becomes an empty cell and is counted neither as a folder
    // nor as missing.
    QTest::newRow("folder of missing apps")
        << QJsonArray{folderCell("Work", {"Chess"}, QStringList{"/A/Chess.app"})} << "·" << 0 << 0 << 0;
    QTest::newRow("folder without name")
        << QJsonArray{folderCell("", {"Mail"}, std::nullopt)} << "Untitled[Mail]" << 0 << 1 << 0;
    // The second cell resolves by name to an app that already has a place. It turns empty but is
    // not missing, since the app is installed.
    QTest::newRow("app named twice: the first wins")
        << QJsonArray{appCell("Mail", mail.url), appCell("mail", "/Old/Mail.app"),
                      appCell("Notes", notes.url)}
        << "Mail, ·, Notes" << 2 << 0 << 0;
    // Earlier cells win: Mail is taken by its app cell and left out of the folder. The next row
    // has the reverse order, and there the app cell turns empty.
    QTest::newRow("app cell, then in a folder")
        << QJsonArray{appCell("Mail", mail.url),
                      folderCell("Work", {"Mail", "Maps"}, QStringList{mail.url, maps.url})}
        << "Mail, Work[Maps]" << 1 << 1 << 0;
    QTest::newRow("in a folder, then as app cell")
        << QJsonArray{folderCell("Work", {"Mail"}, QStringList{mail.url}), appCell("Mail", mail.url)}
        << "Work[Mail], ·" << 0 << 1 << 0;
    // Leaving out placed apps can use up a folder's members; it then becomes an empty cell and no
    // folder is made.
    QTest::newRow("folder whose members are all placed already")
        << QJsonArray{appCell("Mail", mail.url), folderCell("Work", {"Mail"}, QStringList{mail.url})}
        << "Mail, ·" << 1 << 0 << 0;
}

void tst_LayoutTransfer::applyCells() {
    QFETCH(QJsonArray, pages);
    // No existing folders are passed, so each folder in the result is new and must have a fresh
    // id.
    const LayoutTransfer::Result result = LayoutTransfer::apply(documentWith(pages), installed, {});
    QTEST(describe(result.items), "cells");
    QTEST(result.summary.apps, "apps");
    QTEST(result.summary.folders, "folders");
    QTEST(result.summary.missing, "missing");
    QCOMPARE(result.folders.size(), result.summary.folders);
    for (const FolderInfo& made : result.folders)
        QVERIFY(isFreshToken(made.id));
}

void tst_LayoutTransfer::reusesEachExistingFolderOnce() {
    // The name must match exactly and the members as a set; each existing folder is taken once.
    const QList<FolderInfo> existing = {folder("A", "work", {mail, maps}), folder("B", "Work", {maps, mail}),
                                        folder("C", "Home", {notes}), folder("D", "Home", {notes})};
    const QJsonArray pages{folderCell("Work", {"Mail", "Maps"}, QStringList{mail.url, maps.url}),
                           folderCell("Home", {"Notes"}, QStringList{notes.url}),
                           folderCell("Home", {"Safari"}, QStringList{safari.url})};
    // Safari is the only free app; Mail, Maps and Notes are reachable just as members of the
    // existing folders.
    const LayoutTransfer::Result result = LayoutTransfer::apply(documentWith(pages), {safari}, existing);

    QCOMPARE(describe(result.items), "Work[Mail Maps], Home[Notes], Home[Safari]");
    QCOMPARE(result.folders[0].id, "B");
    QCOMPARE(result.folders[1].id, "C");
    // D has the right name but holds Notes and not Safari, so a new folder is made. Its date must
    // lie within a minute of now.
    QVERIFY(isFreshToken(result.folders[2].id));
    QVERIFY(qAbs(result.folders[2].createdAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);
}

void tst_LayoutTransfer::appsInFoldersLeaveTheAppList() {
    // Mail sits in a folder that the document does not reuse; Maps goes into a new folder.
    const QList<FolderInfo> existing = {folder("OLD", "Old", {mail})};
    const QJsonArray pages{appCell("Notes", notes.url), folderCell("New", {"Maps"}, QStringList{maps.url})};
    const LayoutTransfer::Result result =
        LayoutTransfer::apply(documentWith(pages), {notes, maps, safari}, existing);

    QCOMPARE(describe(result.items), "Notes, New[Maps]");
    QStringList paths;
    for (const AppInfo& a : result.apps)
        paths.append(a.name);
    // The list holds apps outside folders, whether or not they have a cell. Maps has gone into the
    // new folder, and Mail, released from the folder that was not reused, follows the apps that
    // were free before.
    QCOMPARE(paths, (QStringList{"Notes", "Safari", "Mail"}));
}

void tst_LayoutTransfer::importRefuses_data() {
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("not JSON") << QByteArray("<layout/>");
    // The default JSON output is indented and has a space after the colon, which the replaced text
    // has to match.
    QTest::newRow("version 2") << QJsonDocument(documentWith({appCell("Mail", mail.url)}).toJson())
                                      .toJson()
                                      .replace("\"version\": 1", "\"version\": 2");
    // From here on the documents decode correctly. They are refused because no app or folder could
    // be placed, so an import cannot leave a grid of nothing but empty cells.
    QTest::newRow("no cells") << documentWith({}).encoded();
    QTest::newRow("only empty cells")
        << documentWith({QJsonObject{{"kind", "empty"}}, QJsonObject()}).encoded();
    QTest::newRow("only missing apps")
        << documentWith({appCell("Chess", "/Applications/Chess.app")}).encoded();
}

void tst_LayoutTransfer::importRefuses() {
    QFETCH(QByteArray, json);
    // A refusal is a result without a value, not an empty layout, so the caller can keep the
    // current one.
    QVERIFY(!LauncherLayoutIO::importJSON(json, installed, {folder("F", "Work", {mail})}));
}

QTEST_GUILESS_MAIN(tst_LayoutTransfer)
#include "tst_LayoutTransfer.moc"
