/*
 * Exercises the reading and writing of layout documents as JSON. The refusal and acceptance tables
 * start from two good objects, one in the current form and one in the older form, and mostly
 * change a single key of a copy, so a row has one reason for its outcome. Refusals are flattened
 * to a short string and compared as text, while accepted input is decoded and checked field by
 * field. The last two tests go the other way, from a document value to bytes and back to an equal
 * value.
 */
#include "Features/Launcher/Application/Layout/LayoutDocument.h"
#include "Features/Launcher/Application/Layout/LayoutItemKind.h"
#include "Features/Launcher/Application/Layout/LegacyLayoutDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Page = LayoutDocument::Page;

// Shared by both forms of the document. accepted() reads this path and kind back, so a change here
// needs one there. The two optional path arrays are left out on purpose, since a cell must be
// readable without them.
QJsonObject appCell() {
    return QJsonObject{{"pageIndex", 0},
                       {"position", 0},
                       {"kind", "app"},
                       {"name", "Notes"},
                       {"path", "/Applications/Notes.app"},
                       {"folderApps", QJsonArray()}};
}

// The totals agree with the single cell in pages. Rows that replace one key leave the others as
// they are, so fullscreenMode false and itemsPerPage 35 are the values the acceptance table
// expects for this form.
QJsonObject currentObject() {
    return QJsonObject{{"schema", "korvel.layout"},
                       {"version", 1},
                       {"exportedAt", "2026-03-01T08:15:00Z"},
                       {"itemsPerPage", 35},
                       {"totalPages", 1},
                       {"totalItems", 1},
                       {"fullscreenMode", false},
                       {"pages", QJsonArray{appCell()}}};
}

// Has no schema, version or itemsPerPage, and its date key is exportDate instead of exportedAt.
// fullscreenMode is true here and false in the current form, so the acceptance rows also show that
// the flag is really read.
QJsonObject legacyObject() {
    return QJsonObject{{"exportDate", "2024-01-01T00:00:00Z"},
                       {"totalPages", 1},
                       {"totalItems", 1},
                       {"fullscreenMode", true},
                       {"pages", QJsonArray{appCell()}}};
}

// Compact output has no space after a colon. The "version 1.0" row depends on that when it
// searches for "version":1 in this text.
QByteArray text(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The object is taken by value, so the insert changes a private copy. Inserting under an existing
// key replaces its value, and a new key is simply added.
QByteArray with(QJsonObject object, const QString& key, const QJsonValue& value) {
    object.insert(key, value);
    return text(object);
}

QByteArray without(QJsonObject object, const QString& key) {
    object.remove(key);
    return text(object);
}

// Puts one altered cell in place of the normal one. A fault inside a cell is reported under the
// key pages, not under the key given here, as the refusal rows show.
QByteArray withCell(const QString& key, const QJsonValue& value) {
    QJsonObject cell = appCell();
    cell.insert(key, value);
    return with(currentObject(), "pages", QJsonArray{cell});
}

// One line per outcome, so a table can name the failure it expects.
QString describe(const LayoutDocument::DecodeResult& result) {
    if (std::holds_alternative<LayoutDocument>(result))
        return "document";
    // An unsupported schema or version is a document that was understood but not accepted, so the
    // offending value is put in the text rather than a key name.
    if (const auto* error = std::get_if<LayoutDocument::DecodeError>(&result)) {
        return error->kind == LayoutDocument::DecodeError::Kind::unsupportedSchema
                   ? "unsupportedSchema:" + error->schema
                   : "unsupportedVersion:" + QString::number(error->version);
    }
    // std::get relies on the two alternatives above having been ruled out. If DecodeResult gains
    // another alternative, this line throws for it until a branch is added.
    const auto& error = std::get<LayoutDocument::ReadError>(result);
    // Indexed by the numeric value of error.kind, so the order of these strings must follow the
    // enumerators, and a new enumerator needs a string here.
    static const char* const kinds[] = {"dataCorrupted", "keyNotFound", "valueNotFound", "typeMismatch"};
    // The key is empty when the failure concerns the input as a whole, which gives
    // "dataCorrupted:" with nothing after the colon.
    return QString(kinds[int(error.kind)]) + ":" + error.key;
}

// Ends the program through qFatal because the QVERIFY macros leave with a bare return and cannot
// be used in a function that returns a value. The message carries the described failure.
LayoutDocument decoded(const QByteArray& bytes) {
    const auto result = LayoutDocument::decode(bytes);
    if (!std::holds_alternative<LayoutDocument>(result))
        qFatal("not decoded: %s", qPrintable(describe(result)));
    return std::get<LayoutDocument>(result);
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs the latter once
// per table row.
class tst_LayoutDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void cellDefaults();
    void kinds_data();
    void kinds();
    void writtenForm();
    void emptyDocumentRoundTrip();
};

// The failure column holds the text describe() gives: the kind of failure, a colon, then the key
// or the unsupported value.
void tst_LayoutDocument::refused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failure");

    QTest::newRow("not JSON") << QByteArray("schema: korvel.layout") << "dataCorrupted:";
    // Keys are written in alphabetical order, so the compact text ends in "version":1} and losing
    // three bytes leaves a key with no value and an open object.
    QTest::newRow("truncated") << text(currentObject()).chopped(3) << "dataCorrupted:";
    QTest::newRow("empty file") << QByteArray() << "dataCorrupted:";
    // This is valid JSON, so the fault is the type of the outermost value and not corrupted data.
    QTest::newRow("top-level array") << QByteArray("[" + text(currentObject()) + "]") << "typeMismatch:";
    // The schema is compared with regard to case. A string that does not match is refused as a
    // foreign schema and is not tried as the older form.
    QTest::newRow("schema in other case")
        << with(currentObject(), "schema", "Korvel.layout") << "unsupportedSchema:Korvel.layout";
    QTest::newRow("other schema") << with(currentObject(), "schema", "") << "unsupportedSchema:";
    QTest::newRow("version 2") << with(currentObject(), "version", 2) << "unsupportedVersion:2";
    // A fraction must not be cut down to 1 and then pass as a supported version.
    QTest::newRow("version 1.5") << with(currentObject(), "version", 1.5) << "typeMismatch:version";
    QTest::newRow("version \"1\"") << with(currentObject(), "version", "1") << "typeMismatch:version";
    // 1e12 is a whole number but larger than an int can hold, so it is a type mismatch and not an
    // unsupported version with a wrapped number.
    QTest::newRow("version beyond int") << with(currentObject(), "version", 1e12) << "typeMismatch:version";
    QTest::newRow("no exportedAt") << without(currentObject(), "exportedAt") << "keyNotFound:exportedAt";
    // A key that is present with null is told apart from a missing key: valueNotFound here,
    // keyNotFound in the row before.
    QTest::newRow("exportedAt null") << with(currentObject(), "exportedAt", QJsonValue::Null)
                                     << "valueNotFound:exportedAt";
    QTest::newRow("no itemsPerPage") << without(currentObject(), "itemsPerPage")
                                     << "keyNotFound:itemsPerPage";
    QTest::newRow("no version") << without(currentObject(), "version") << "keyNotFound:version";
    QTest::newRow("totalItems \"1\"")
        << with(currentObject(), "totalItems", "1") << "typeMismatch:totalItems";
    QTest::newRow("fullscreenMode 0")
        << with(currentObject(), "fullscreenMode", 0) << "typeMismatch:fullscreenMode";
    QTest::newRow("no pages") << without(currentObject(), "pages") << "keyNotFound:pages";
    QTest::newRow("pages object") << with(currentObject(), "pages", QJsonObject()) << "typeMismatch:pages";
    // From here on the fault lies inside the array, yet the reported key stays pages.
    QTest::newRow("cell not object") << with(currentObject(), "pages", QJsonArray{1}) << "typeMismatch:pages";
    QTest::newRow("position \"3\"") << withCell("position", "3") << "typeMismatch:pages";
    QTest::newRow("pageIndex 0.5") << withCell("pageIndex", 0.5) << "typeMismatch:pages";
    QTest::newRow("kind number") << withCell("kind", 1) << "typeMismatch:pages";
    QTest::newRow("folderApps string") << withCell("folderApps", "Notes") << "typeMismatch:pages";
    // null may stand in place of the whole array, as cellDefaults() shows, but not as an element
    // within it.
    QTest::newRow("folderAppPaths [null]")
        << withCell("folderAppPaths", QJsonArray{QJsonValue::Null}) << "typeMismatch:pages";
    // Without a schema the text is read as the older form, so the missing key is named exportDate
    // and not exportedAt.
    QTest::newRow("older form without exportDate")
        << without(legacyObject(), "exportDate") << "keyNotFound:exportDate";
    QTest::newRow("older form totalPages \"1\"")
        << with(legacyObject(), "totalPages", "1") << "typeMismatch:totalPages";
    // An empty object has no schema either and therefore takes the same path as the older form.
    QTest::newRow("object without any key") << QByteArray("{}") << "keyNotFound:exportDate";
}

void tst_LayoutDocument::refused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, failure);
    // If a row is decoded by mistake, describe() returns "document", and the comparison shows that
    // word against the expected failure.
    QCOMPARE(describe(LayoutDocument::decode(json)), failure);
}

void tst_LayoutDocument::accepted_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("itemsPerPage");
    QTest::addColumn<QString>("exportedAt");
    QTest::addColumn<bool>("fullscreenMode");

    const QString exported = "2026-03-01T08:15:00Z";
    QTest::newRow("current") << text(currentObject()) << 1 << 35 << exported << false;
    // Versions below the current one are accepted and kept as given, not raised to 1. Together
    // with the refused version 2 this makes the check an upper limit.
    QTest::newRow("version 0") << with(currentObject(), "version", 0) << 0 << 35 << exported << false;
    QTest::newRow("version -1") << with(currentObject(), "version", -1) << -1 << 35 << exported << false;
    // The text is edited by hand because a QJsonValue of 1.0 would be written as 1, and the row
    // needs the decimal point to reach the decoder.
    QTest::newRow("version 1.0") << QByteArray(
                                        text(currentObject()).replace("\"version\":1", "\"version\":1.0"))
                                 << 1 << 35 << exported << false;
    // The date is carried as plain text, so any string is accepted and comes back unchanged.
    QTest::newRow("exportedAt not a date")
        << with(currentObject(), "exportedAt", "last week") << 1 << 35 << "last week" << false;
    QTest::newRow("unknown top-level key")
        << with(currentObject(), "theme", QJsonObject{{"x", 1}}) << 1 << 35 << exported << false;
    QTest::newRow("unknown cell key") << withCell("badge", 3) << 1 << 35 << exported << false;
    // An escaped slash is the same character in JSON. accepted() compares the path with plain
    // slashes, which shows that the escapes were resolved.
    QTest::newRow("slashes escaped") << QByteArray(text(currentObject()).replace("/", "\\/")) << 1 << 35
                                     << exported << false;

    const QString legacyDate = "2024-01-01T00:00:00Z";
    // One object is altered between rows. text() takes its bytes at the time of the call, so later
    // inserts do not reach earlier rows, but each row inherits the values set before it.
    QJsonObject hundred = legacyObject();
    hundred.insert("totalPages", 3);
    hundred.insert("totalItems", 100);
    // The older form has no itemsPerPage, so it is derived from the totals: 100 items on 3 pages
    // give 33, the quotient rounded down.
    QTest::newRow("older form 100 on 3 pages") << text(hundred) << 1 << 33 << legacyDate << true;
    hundred.insert("totalPages", 0);
    hundred.insert("totalItems", 0);
    // With both totals at 0 the derived page size is still 1, so it can serve as a divisor.
    QTest::newRow("older form 0 on 0 pages") << text(hundred) << 1 << 1 << legacyDate << true;
    hundred.insert("totalItems", 12);
    // Zero pages count as one page here, so 12 items give a page size of 12.
    QTest::newRow("older form 12 on 0 pages") << text(hundred) << 1 << 12 << legacyDate << true;
    // A schema that is null, or a number as in the next row, is treated as absent. One item on one
    // page then gives a page size of 1.
    QTest::newRow("older form, schema null")
        << with(legacyObject(), "schema", QJsonValue::Null) << 1 << 1 << legacyDate << true;
    QTest::newRow("older form, schema not a string")
        << with(legacyObject(), "schema", 7) << 1 << 1 << legacyDate << true;
}

void tst_LayoutDocument::accepted() {
    QFETCH(QByteArray, json);
    const LayoutDocument document = decoded(json);
    // Holds for the older form too, although its text has no usable schema: decoding fills in the
    // current name.
    QCOMPARE(document.schema, "korvel.layout");
    QTEST(document.version, "version");
    QTEST(document.itemsPerPage, "itemsPerPage");
    QTEST(document.exportedAt, "exportedAt");
    QTEST(document.fullscreenMode, "fullscreenMode");
    QCOMPARE(document.pages.size(), 1);
    QCOMPARE(document.pages.first().path, "/Applications/Notes.app");
    QCOMPARE(document.pages.first().kind, "app");
}

// Keys of a cell may be missing or null, in contrast to the top-level keys, whose absence refuses
// the document.
void tst_LayoutDocument::cellDefaults() {
    QJsonObject nulls;
    for (const char* key : {"pageIndex", "position", "kind", "name", "path", "folderApps", "folderAppPaths",
                            "folderPinnedAppPaths"})
        nulls.insert(key, QJsonValue::Null);
    // Covers a cell without keys, a cell with null under each key, and a normal cell that must
    // still be read after them.
    const LayoutDocument document =
        decoded(with(currentObject(), "pages", QJsonArray{QJsonObject(), nulls, appCell()}));

    QCOMPARE(document.pages.size(), 3);
    QCOMPARE(document.pages[0], Page{});
    QCOMPARE(document.pages[1], Page{});
    // Page equality alone would not say which default is meant: the member paths must be absent,
    // not an empty list.
    QVERIFY(!document.pages[0].folderAppPaths.has_value());

    QJsonObject folder{{"kind", "folder"},
                       {"folderApps", QJsonArray{"Mail"}},
                       {"folderAppPaths", QJsonArray{"/Applications/Mail.app"}},
                       {"folderPinnedAppPaths", QJsonArray()}};
    const Page read = decoded(with(currentObject(), "pages", QJsonArray{folder})).pages.first();
    QCOMPARE(read.folderAppPaths, QStringList{"/Applications/Mail.app"});
    // An empty array must come back as a present, empty list. An optional without a value does not
    // equal QStringList(), so this fails if the two are mixed up.
    QCOMPARE(read.folderPinnedAppPaths, QStringList());
}

// The rows fix the matching rule: Latin letters in any case, or the Chinese word, compared as a
// whole and without trimming, so "apps" and " app" match neither kind.
void tst_LayoutDocument::kinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isApp");
    QTest::addColumn<bool>("isFolder");

    QTest::newRow("app") << "app" << true << false;
    QTest::newRow("App") << "App" << true << false;
    QTest::newRow("APP") << "APP" << true << false;
    QTest::newRow("应用") << "应用" << true << false;
    QTest::newRow("folder") << "folder" << false << true;
    QTest::newRow("FoLdEr") << "FoLdEr" << false << true;
    QTest::newRow("文件夹") << "文件夹" << false << true;
    QTest::newRow("empty") << "empty" << false << false;
    QTest::newRow("no kind") << "" << false << false;
    QTest::newRow("apps") << "apps" << false << false;
    QTest::newRow(" app") << " app" << false << false;
}

// Both predicates are checked on each row, so a spelling accepted by the wrong one is caught as
// well.
void tst_LayoutDocument::kinds() {
    QFETCH(QString, kind);
    QTEST(LayoutItemKind::isApp(kind), "isApp");
    QTEST(LayoutItemKind::isFolder(kind), "isFolder");
}

void tst_LayoutDocument::writtenForm() {
    // Three cells at two per page: the third starts page 1 at position 0. Only the folder sets the
    // optional lists, and its pinned list is present but empty, which the counts below depend on.
    const LayoutDocument document{
        .schema = LayoutDocument::currentSchema,
        .version = LayoutDocument::currentVersion,
        .exportedAt = "2026-03-01T08:15:00Z",
        .itemsPerPage = 2,
        .totalPages = 2,
        .totalItems = 3,
        .fullscreenMode = true,
        .pages = {Page{0, 0, "app", "Notes", "/Applications/Notes.app", {}, {}, {}},
                  Page{0,
                       1,
                       "folder",
                       "Work",
                       "folder: Work",
                       {"Mail", "Maps"},
                       QStringList{"/Applications/Mail.app", "/Applications/Maps.app"},
                       QStringList()},
                  Page{1, 0, "empty", "", "empty", {}, {}, {}}},
    };
    const QByteArray written = document.encoded();

    // Slashes are written escaped. The next check looks for a string that begins with a bare
    // slash, which an unescaped path would produce.
    QVERIFY(written.contains("\"\\/Applications\\/Notes.app\""));
    QVERIFY(!written.contains("\"/"));
    // A line break shows that the indented form is written, not the compact one.
    QVERIFY(written.contains("\n"));
    QCOMPARE(written.count("\"schema\""), 1);

    const QList<QByteArray> topKeys = {"\"exportedAt\"", "\"fullscreenMode\"", "\"itemsPerPage\"",
                                       "\"pages\"",      "\"schema\"",         "\"totalItems\"",
                                       "\"totalPages\"", "\"version\""};
    // Comparing neighbours is enough to prove the whole alphabetical order.
    for (qsizetype i = 1; i < topKeys.size(); ++i)
        QVERIFY2(written.lastIndexOf(topKeys[i - 1]) < written.lastIndexOf(topKeys[i]),
                 topKeys[i].constData());
    // App and empty cells have no such key, and it comes first within the folder cell. Searching
    // from here keeps the next loop from finding the kind or name of the app cell written earlier.
    const qsizetype folderStart = written.indexOf("\"folderAppPaths\"");
    const QList<QByteArray> cellKeys = {"\"folderAppPaths\"", "\"folderApps\"", "\"folderPinnedAppPaths\"",
                                        "\"kind\"",           "\"name\"",       "\"pageIndex\"",
                                        "\"path\"",           "\"position\""};
    for (qsizetype i = 1; i < cellKeys.size(); ++i)
        QVERIFY2(written.indexOf(cellKeys[i - 1], folderStart) < written.indexOf(cellKeys[i], folderStart),
                 cellKeys[i].constData());

    // Optional arrays of app and empty cells are left out, not written as null.
    QCOMPARE(written.count("\"folderAppPaths\""), 1);
    // The folder's empty list is written as an empty array, because a list is present; the other
    // two cells contribute nothing.
    QCOMPARE(written.count("\"folderPinnedAppPaths\""), 1);
    QVERIFY(!written.contains("null"));

    QCOMPARE(decoded(written), document);
}

// A document without cells must still write its zero totals and an empty pages array, since
// decoding refuses a document in which pages is missing.
void tst_LayoutDocument::emptyDocumentRoundTrip() {
    // Positional initialisation, so the values must stay in the order of the fields: page size 35,
    // then zero pages and zero items.
    const LayoutDocument empty{LayoutDocument::currentSchema, 1, "2026-03-01T08:15:00Z", 35, 0, 0, false, {}};
    const QJsonObject written = QJsonDocument::fromJson(empty.encoded()).object();
    QCOMPARE(written.value("totalItems"), QJsonValue(0));
    QCOMPARE(written.value("totalPages"), QJsonValue(0));
    QCOMPARE(written.value("pages"), QJsonValue(QJsonArray()));
    QCOMPARE(decoded(empty.encoded()), empty);
}

// Runs with a core application and needs no display. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_LayoutDocument)
#include "tst_LayoutDocument.moc"
