/*
 * Checks how AppCollectionStore reads, changes and writes its main, backup and state files, judged
 * by its return values, the bytes on disk and the log. Before each case init clears the folder, so
 * a case starts with none of the three files and writes those it needs as raw bytes. A main file
 * that exists but cannot be read, with no good backup beside it, must load as empty, refuse
 * changes and stay as it is. The log keeps growing through the run, so error lines are counted
 * from a snapshot taken within the case.
 */
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Platform/Logging/AppLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

namespace {

// A fixed past date in whole seconds and UTC. It serves as JSON text and as a parsed date, and an
// updatedAt later than it proves that the store dated the collection anew.
const QString stamp = QStringLiteral("2024-05-01T08:30:00Z");

// A file that cannot be opened gives the same empty bytes as an empty one, so cases that care
// whether a file is there ask QFile::exists instead.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, because init has removed them. Truncating keeps the tail of a
// longer earlier file out of the new content.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The name is the id in capitals, so "a" is called "A". The object carries all five keys, which
// lets a case spoil one of them and leave the rest valid.
QJsonObject collectionObject(const QString& id, const QStringList& members = {},
                             const QStringList& order = {}) {
    return QJsonObject{{"id", id},
                       {"name", id.toUpper()},
                       {"members", QJsonArray::fromStringList(members)},
                       {"order", QJsonArray::fromStringList(order)},
                       {"updatedAt", stamp}};
}

// An empty argument still writes the "collections" key with an empty list, which is a readable
// file and not the same as a missing one.
QByteArray document(const QList<QJsonObject>& collections) {
    QJsonArray list;
    for (const QJsonObject& c : collections)
        list.append(c);
    return QJsonDocument(QJsonObject{{"collections", list}}).toJson();
}

QStringList ids(const QList<AppCollection>& collections) {
    QStringList result;
    for (const AppCollection& c : collections)
        result << c.id;
    return result;
}

// The flush comes first so that lines just logged are in the file when it is read.
QByteArray logText() {
    AppLog::flush();
    return readBytes(*AppLog::fileURL());
}

// The in-memory counterpart of collectionObject, except that the name equals the id as it stands.
AppCollection collection(const QString& id, const QStringList& members = {}) {
    return AppCollection{id, id, members, {}, QDateTime::fromString(stamp, Qt::ISODate)};
}

} // namespace

class tst_AppCollectionStore : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_main;
    QString m_backup;
    QString m_state;

    // Each test case adds its own lines; this answers how often `line` was logged since `before`.
    static int linesSince(const QByteArray& before, const QByteArray& line) {
        // Cutting off as many bytes as the snapshot had leaves only the newer lines. This works
        // because the log is only added to between the two reads.
        return int(logText().mid(before.size()).count(line));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each row of a data table, so
    // rows cannot see each other's files.
    void init() {
        // XDG_DATA_HOME must point to a scratch location before the run, because the folder below
        // it is deleted in the next step.
        m_folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Korvel/DockContainers");
        QDir(m_folder).removeRecursively();
        // One case puts a plain file where the folder belongs. Removing a folder recursively does
        // not cover that, so the path is also removed as a file.
        QFile::remove(m_folder);
        m_main = m_folder + QStringLiteral("/containers.json");
        m_backup = m_main + QStringLiteral(".bak");
        m_state = m_folder + QStringLiteral("/state.json");
    }

    void locatesItsFiles() {
        AppCollectionStore store;
        QCOMPARE(store.fileURL(), m_main);
        QCOMPARE(store.directoryURL(), m_folder);
        QCOMPARE(store.stateURL(), m_state);
        QCOMPARE(AppCollectionStore::backupURL(store.fileURL()), m_backup);
        QVERIFY(store.load().isEmpty());
        // Neither building the store nor loading from it may create the folder; that is left to
        // the first write.
        QVERIFY(!QFile::exists(m_folder));
    }

    void writesSortedPrettyJsonWithEscapedSlashes() {
        AppCollectionStore store;
        QVERIFY(store.upsert(collection(QStringLiteral("work"), {QStringLiteral("/Applications/Mail.app")})));
        const QByteArray text = readBytes(m_main);
        // In the file the slashes stand as \/, and the doubled backslashes here are only C++
        // escaping.
        QVERIFY(text.contains("\"\\/Applications\\/Mail.app\""));
        QVERIFY(text.contains("\"updatedAt\": \"2024-05-01T08:30:00Z\""));
        const QList<int> positions{int(text.indexOf("\"id\"")), int(text.indexOf("\"members\"")),
                                   int(text.indexOf("\"name\"")), int(text.indexOf("\"order\"")),
                                   int(text.indexOf("\"updatedAt\""))};
        // indexOf gives -1 for a missing key. A sorted list whose first position is above zero
        // cannot contain one, so this checks both the order and the presence of the five keys.
        QVERIFY(std::is_sorted(positions.begin(), positions.end()) && positions.first() > 0);
        // Compact JSON would have no line breaks between its keys, so the count tells the indented
        // form apart.
        QVERIFY(text.count('\n') > 8);
        QCOMPARE(store.load(), QList<AppCollection>{collection(QStringLiteral("work"),
                                                               {QStringLiteral("/Applications/Mail.app")})});
    }

    void decodesStrictly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("readable");
        // Replaces one value in an otherwise valid collection, so a row is accepted or refused for
        // that value alone.
        const auto with = [](const char* key, const QJsonValue& value) {
            QJsonObject object = collectionObject(QStringLiteral("a"));
            object.insert(QLatin1String(key), value);
            return document({object});
        };
        QTest::newRow("plain") << document({collectionObject("a")}) << true;
        // The id is the one key a collection cannot do without. A missing or null name is
        // accepted, while a value of the wrong type further down makes the whole file unreadable.
        QTest::newRow("only id") << document({QJsonObject{{"id", "a"}}}) << true;
        QTest::newRow("null name") << with("name", QJsonValue::Null) << true;
        QTest::newRow("unescaped slashes")
            << QByteArray(R"({"collections":[{"id":"a","members":["/A.app"]}]})") << true;
        QTest::newRow("extra keys") << QByteArray(R"({"v":1,"collections":[{"id":"a","x":true}]})") << true;
        QTest::newRow("empty list") << document({}) << true;
        // The top level must be an object with an array under "collections". A missing key or a
        // null is not taken for an empty list, since the next write would then replace the
        // content.
        QTest::newRow("no collections key") << QByteArray(R"({"items":[]})") << false;
        QTest::newRow("collections null") << QByteArray(R"({"collections":null})") << false;
        QTest::newRow("top-level array") << QByteArray(R"([{"id":"a"}])") << false;
        QTest::newRow("element not an object") << QByteArray(R"({"collections":["a"]})") << false;
        QTest::newRow("no id") << document({QJsonObject{{"name", "a"}}}) << false;
        QTest::newRow("numeric id") << document({QJsonObject{{"id", 7}}}) << false;
        QTest::newRow("members a string") << with("members", "/A.app") << false;
        QTest::newRow("member a number") << with("members", QJsonArray{1}) << false;
        QTest::newRow("order of booleans") << with("order", QJsonArray{true}) << false;
        QTest::newRow("name a boolean") << with("name", false) << false;
        // Dates need whole seconds and either a Z or an offset with hours and minutes. So +02:00
        // passes, while a fraction, +02 alone, a missing zone or a blank in place of the T fails.
        QTest::newRow("date with fraction") << with("updatedAt", "2024-05-01T08:30:00.000Z") << false;
        QTest::newRow("date with offset") << with("updatedAt", "2024-05-01T10:30:00+02:00") << true;
        QTest::newRow("date with negative offset") << with("updatedAt", "2024-05-01T03:30:00-05:00") << true;
        QTest::newRow("date with a short offset") << with("updatedAt", "2024-05-01T10:30:00+02") << false;
        QTest::newRow("date without zone") << with("updatedAt", "2024-05-01T08:30:00") << false;
        QTest::newRow("date with a blank") << with("updatedAt", "2024-05-01 08:30:00Z") << false;
        QTest::newRow("date only") << with("updatedAt", "2024-05-01") << false;
        // The form is right but February has no 30th day, so matching the pattern alone is not
        // enough.
        QTest::newRow("impossible date") << with("updatedAt", "2024-02-30T08:30:00Z") << false;
        QTest::newRow("date as number") << with("updatedAt", 1714552200) << false;
        QTest::newRow("truncated") << QByteArray(R"({"collections":[{"id":"a")") << false;
        // A file of zero bytes exists, so it counts as damaged and not as a fresh start.
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void decodesStrictly() {
        QFETCH(QByteArray, file);
        QFETCH(bool, readable);
        writeBytes(m_main, file);
        AppCollectionStore store;
        const QByteArray before = logText();
        const QList<AppCollection> loaded = store.load();
        // Counted before the upsert below, so the one error line of an unreadable file comes from
        // load alone.
        QCOMPARE(linesSince(before, "ERROR collections: "), readable ? 0 : 1);
        if (readable && !loaded.isEmpty())
            QCOMPARE(loaded.first().id, QStringLiteral("a"));
        // A change is accepted exactly when the file could be read. Otherwise the store would
        // write a list without the collections it failed to decode.
        QCOMPARE(store.upsert(collection(QStringLiteral("b"))), readable);
        if (!readable)
            QCOMPARE(readBytes(m_main), file);
    }

    // The text 10:30 at +02:00 is the instant 08:30 UTC, which is the value of stamp. Reading has
    // to apply the offset, and writing has to give the same instant with a Z.
    void aZoneOffsetReadsAsItsInstantAndIsWrittenInUTC() {
        QJsonObject object = collectionObject(QStringLiteral("a"));
        object.insert(QLatin1String("updatedAt"), QStringLiteral("2024-05-01T10:30:00+02:00"));
        writeBytes(m_main, document({object}));
        AppCollectionStore store;
        QCOMPARE(store.load().value(0).updatedAt, QDateTime::fromString(stamp, Qt::ISODate));
        // Adding another collection makes the store write the whole list again, and with it the
        // untouched date of "a".
        QVERIFY(store.upsert(collection(QStringLiteral("b"))));
        const QJsonArray written =
            QJsonDocument::fromJson(readBytes(m_main)).object().value(QLatin1String("collections")).toArray();
        QCOMPARE(written.at(0).toObject().value(QLatin1String("updatedAt")).toString(), stamp);
    }

    void missingKeysTakeDefaults() {
        writeBytes(m_main, document({QJsonObject{{"id", "a"}}}));
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const AppCollection loaded = AppCollectionStore().load().value(0);
        QCOMPARE(loaded.name, QString());
        QVERIFY(loaded.members.isEmpty() && loaded.order.isEmpty());
        // A missing date becomes the time of loading. The second of slack admits a date cut to
        // whole seconds, such as 12:00:00.000 when before was 12:00:00.700.
        QVERIFY(loaded.updatedAt >= before.addSecs(-1) &&
                loaded.updatedAt <= QDateTime::currentDateTimeUtc());
    }

    // The limit of sixteen applies to writing, not to reading. Seventeen collections load in full,
    // a new one is refused without touching the file, and a change to an existing one writes the
    // first sixteen.
    void seventeenHandWrittenLoadButSixteenAreWritten() {
        QList<QJsonObject> seventeen;
        for (int i = 1; i <= 17; ++i)
            seventeen << collectionObject(QStringLiteral("c%1").arg(i));
        const QByteArray original = document(seventeen);
        writeBytes(m_main, original);
        AppCollectionStore store;
        QCOMPARE(store.load().size(), 17);
        QVERIFY(!store.upsert(collection(QStringLiteral("new"))));
        QCOMPARE(readBytes(m_main), original);

        // This write drops c17, the last in the list. The name is trimmed on the way, from "
        // First  " to "First".
        store.setName(QStringLiteral("  First  "), QStringLiteral("c1"));
        const QList<AppCollection> after = store.load();
        QCOMPARE(after.size(), 16);
        QCOMPARE(after.first().name, QStringLiteral("First"));
        QCOMPARE(after.last().id, QStringLiteral("c16"));
        // The backup still has all seventeen, so the collection cut from the main file is not lost
        // at once.
        QCOMPARE(readBytes(m_backup), original);
    }

    void upsertReplacesOrAppendsUpToSixteen() {
        AppCollectionStore store;
        for (int i = 1; i <= 16; ++i)
            QVERIFY(store.upsert(collection(QStringLiteral("c%1").arg(i))));
        const QByteArray full = readBytes(m_main);
        // With sixteen stored, a new id is refused and the bytes stay the same. Replacing a known
        // id, as below with c3, adds nothing and is still allowed.
        QVERIFY(!store.upsert(collection(QStringLiteral("c17"))));
        QCOMPARE(readBytes(m_main), full);
        AppCollection renamed = collection(QStringLiteral("c3"));
        renamed.name = QStringLiteral("Three");
        QVERIFY(store.upsert(renamed));
        // Index 2 is where c3 was added, so a replacement keeps its place in the list.
        QCOMPARE(store.load().at(2).name, QStringLiteral("Three"));
        QCOMPARE(store.load().size(), 16);
    }

    void collectionWithoutADateIsStoredDatedAndReadsBack() {
        AppCollectionStore store;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        // The last field is an invalid date. The store has to fill in a real one, because the
        // decoder refuses a date it cannot parse.
        QVERIFY(store.upsert(AppCollection{QStringLiteral("new"), QStringLiteral("New"), {}, {}, {}}));
        // The second upsert reads the file just written. It would be refused if the first had
        // stored an undated or malformed entry.
        QVERIFY(store.upsert(collection(QStringLiteral("second"))));
        const QList<AppCollection> loaded = store.load();
        QCOMPARE(ids(loaded), QStringList({QStringLiteral("new"), QStringLiteral("second")}));
        QVERIFY(loaded.first().updatedAt >= before);
    }

    // A backup is a copy of the main file that is about to be replaced. The first write has
    // nothing to copy, and after the second the backup holds the bytes of the first.
    void firstWriteMakesNoBackup() {
        AppCollectionStore store;
        QVERIFY(store.upsert(collection(QStringLiteral("a"))));
        QVERIFY(!QFile::exists(m_backup));
        const QByteArray first = readBytes(m_main);
        QVERIFY(store.upsert(collection(QStringLiteral("b"))));
        QCOMPARE(readBytes(m_backup), first);
        QCOMPARE(ids(store.load()), (QStringList{"a", "b"}));
    }

    void corruptMainFallsBackToTheBackupAndKeepsIt() {
        const QByteArray good = document({collectionObject("saved")});
        writeBytes(m_main, "{ not json");
        writeBytes(m_backup, good);
        AppCollectionStore store;
        QCOMPARE(ids(store.load()), QStringList{"saved"});
        // The change builds on the list from the backup and writes a whole main file again, so
        // "saved" and "more" both end up there.
        QVERIFY(store.upsert(collection(QStringLiteral("more"))));
        QCOMPARE(ids(store.load()), (QStringList{"saved", "more"}));
        // The damaged main file never replaces the good backup.
        QCOMPARE(readBytes(m_backup), good);
    }

    void unreadableFilesAreKeptAndChangesRefused() {
        writeBytes(m_main, "{ broken");
        writeBytes(m_backup, "also broken");
        writeBytes(m_state, R"({"activeContainerID":"x"})");
        AppCollectionStore store;
        const QByteArray before = logText();
        QVERIFY(store.load().isEmpty());
        QVERIFY(!store.upsert(collection(QStringLiteral("a"))));
        QVERIFY(!store.remove(QStringLiteral("a")));
        QVERIFY(!store.assign({QStringLiteral("/A.app")}, QStringLiteral("a")));
        store.setName(QStringLiteral("n"), QStringLiteral("a"));
        store.setOrderedPaths({QStringLiteral("/A.app")}, QStringLiteral("a"));
        QVERIFY(store.setOrder({QStringLiteral("a")}).isEmpty());
        QVERIFY(store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/A.app")}).isEmpty());
        const QByteArray line = "ERROR collections: " + AppLog::redactedPath(m_main).toUtf8() +
                                " exists but cannot be read; the file is kept as it is\n";
        // The eight calls above, from load to seedIfEmpty, each try to read the list and log the
        // line once. A new call placed before this check changes the number.
        QCOMPARE(linesSince(before, line), 8);
        QCOMPARE(readBytes(m_main), QByteArray("{ broken"));
        QCOMPARE(readBytes(m_backup), QByteArray("also broken"));
        // The state file is read on its own, so damage to the collections does not lose the active
        // id.
        QCOMPARE(store.activeID(), QStringLiteral("x"));
    }

    void fileThatCannotBeReadCountsAsUnreadable() {
        // A folder in the file's place exists but cannot be read as a file, whoever runs the test.
        QVERIFY(QDir().mkpath(m_main));
        AppCollectionStore store;
        const QByteArray before = logText();
        QVERIFY(store.load().isEmpty());
        QVERIFY(store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/A.app")}).isEmpty());
        QVERIFY(!store.upsert(collection(QStringLiteral("a"))));
        // One line each for load, seedIfEmpty and upsert. The seeding is refused because something
        // exists at the path, even though it is no file.
        QCOMPARE(linesSince(before, "ERROR collections: "), 3);
        QVERIFY(QFileInfo(m_main).isDir());
        QVERIFY(!QFile::exists(m_backup) && !QFile::exists(m_state));

        // With a good backup the store carries on from it.
        writeBytes(m_backup, document({collectionObject("kept")}));
        QCOMPARE(ids(store.load()), QStringList{"kept"});
    }

    // Neither a FIFO (whose open() would wait for a writer for good) nor a file far larger than any
    // collections file is read: both count as unreadable, are kept, and leave the state file alone.
    void specialOrHugeFilesAreUnreadableWithoutBlocking_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("larger than the bound") << false;
    }
    void specialOrHugeFilesAreUnreadableWithoutBlocking() {
        QFETCH(bool, fifo);
        QVERIFY(QDir().mkpath(m_folder));
        if (fifo) {
            // Without a process writing to the FIFO, a plain blocking open for reading would hang
            // the test here instead of failing it.
            QVERIFY(::mkfifo(QFile::encodeName(m_main).constData(), 0600) == 0);
            QVERIFY(::mkfifo(QFile::encodeName(m_state).constData(), 0600) == 0);
        } else {
            QFile huge(m_main);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // One byte above the limit is the smallest size that must be refused. Resizing sets
            // the length without the test having to write the content.
            QVERIFY(huge.resize(AppCollectionStore::maxFileBytes + 1));
        }
        AppCollectionStore store;
        const QByteArray before = logText();
        QVERIFY(store.load().isEmpty());
        QVERIFY(!store.upsert(collection(QStringLiteral("a"))));
        // The FIFO row gets no id because the state path is a FIFO too, the other row because
        // there is no state file.
        QCOMPARE(store.activeID(), std::nullopt);
        // One line each for load and upsert. Asking for the active id adds none with this prefix.
        QCOMPARE(linesSince(before, "ERROR collections: "), 2);
        QCOMPARE(QFileInfo(m_main).isFile(), !fifo);
        QVERIFY(!QFile::exists(m_backup));
    }

    void failedWriteIsReportedAsFailure() {
        // A plain file where the folder should be: the folder cannot be made.
        writeBytes(m_folder, "in the way");
        AppCollectionStore store;
        const QByteArray before = logText();
        QVERIFY(!store.upsert(collection(QStringLiteral("a"))));
        QVERIFY(store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/A.app")}).isEmpty());
        store.setActiveID(QStringLiteral("a"));
        // The upsert and the seeding each fail on the main file. The single state.json line below
        // belongs to setActiveID, so a failed seeding must stop before it stores an active id.
        QCOMPARE(linesSince(before, "ERROR AppCollectionStore.write failed: containers.json: "), 2);
        QCOMPARE(linesSince(before, "ERROR AppCollectionStore.write failed: state.json: "), 1);
        QCOMPARE(store.activeID(), std::nullopt);
    }

    // Ids may repeat in a file written by hand. From a, b, a the first "a" goes and b, a remains,
    // and the active id stays as it was. An unknown id returns false.
    void removeDeletesTheFirstMatch() {
        writeBytes(m_main, document({collectionObject("a"), collectionObject("b"), collectionObject("a")}));
        writeBytes(m_state, R"({"activeContainerID":"a"})");
        AppCollectionStore store;
        QVERIFY(!store.remove(QStringLiteral("zzz")));
        QVERIFY(store.remove(QStringLiteral("a")));
        QCOMPARE(ids(store.load()), (QStringList{"b", "a"}));
        QCOMPARE(store.activeID(), QStringLiteral("a"));
    }

    void setNameTrimsAndMayEmpty() {
        AppCollectionStore store;
        QVERIFY(store.upsert(collection(QStringLiteral("a"))));
        // A name made of blanks is trimmed to nothing and stored as empty, not refused. The change
        // also renews the date.
        store.setName(QStringLiteral("   "), QStringLiteral("a"));
        const AppCollection after = store.load().first();
        QCOMPARE(after.name, QString());
        QVERIFY(after.updatedAt > QDateTime::fromString(stamp, Qt::ISODate));
        const QByteArray bytes = readBytes(m_main);
        // An unknown id changes nothing, so the file must keep its exact bytes.
        store.setName(QStringLiteral("x"), QStringLiteral("unknown"));
        QCOMPARE(readBytes(m_main), bytes);
    }

    void setOrderNeedsEveryCollectionOnce_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("written");
        const QByteArray abc =
            document({collectionObject("a"), collectionObject("b"), collectionObject("c")});
        QTest::newRow("complete") << abc << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"} << true;
        // The unknown x is dropped first. The remaining b, c, a names each collection once and is
        // accepted.
        QTest::newRow("unknown id skipped")
            << abc << QStringList{"b", "x", "c", "a"} << QStringList{"b", "c", "a"} << true;
        QTest::newRow("one missing") << abc << QStringList{"c", "a"} << QStringList{"a", "b", "c"} << false;
        QTest::newRow("one repeated")
            << abc << QStringList{"c", "a", "a", "b"} << QStringList{"a", "b", "c"} << false;
        // Two collections with the same id cannot be told apart by an order, so even a list of the
        // right length is refused.
        QTest::newRow("shared id") << document({collectionObject("a"), collectionObject("a")})
                                   << QStringList{"a", "a"} << QStringList{"a", "a"} << false;
    }

    void setOrderNeedsEveryCollectionOnce() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, order);
        QFETCH(QStringList, expected);
        QFETCH(bool, written);
        writeBytes(m_main, file);
        AppCollectionStore store;
        QCOMPARE(ids(store.setOrder(order)), expected);
        QCOMPARE(ids(store.load()), expected);
        // The main file exists beforehand, so a write would leave a backup. Its absence proves
        // that a refused order wrote nothing at all.
        QCOMPARE(QFile::exists(m_backup), written);
    }

    // The order is cut to the first 200 of 250 paths, P0 to P199. The members become those 200
    // followed by the former members not among them, so 202 in all.
    void setOrderedPathsKeepsTwoHundred() {
        QStringList former{QStringLiteral("/Old.app"), QStringLiteral("/P5.app/"),
                           QStringLiteral("/P220.app")};
        AppCollectionStore store;
        QVERIFY(store.upsert(collection(QStringLiteral("a"), former)));
        QStringList paths;
        for (int i = 0; i < 250; ++i)
            paths << QStringLiteral("/P%1.app").arg(i);
        store.setOrderedPaths(paths, QStringLiteral("a"));
        const AppCollection after = store.load().first();
        QCOMPARE(after.order, paths.mid(0, 200));
        // The former "/P5.app/" counts as the same path as "/P5.app" and is not repeated. P220
        // lies beyond the cut, so it stays only as a former member.
        QCOMPARE(after.members, paths.mid(0, 200) + QStringList({"/Old.app", "/P220.app"}));
    }

    // An assigned path leaves the members and the order of the other collections. Paths are
    // compared in cleaned form, so "/B.app" also removes "/B.app/" from b.
    void assignMovesPathsAcrossCollections() {
        writeBytes(m_main,
                   document({collectionObject("a", {"/A.app", "/Shared.app"}, {"/Shared.app", "/A.app"}),
                             collectionObject("b", {"/B.app/"}, {"/B.app"}),
                             collectionObject("target", {"/T.app", "/Shared.app/./"}, {"/T.app"})}));
        AppCollectionStore store;
        QVERIFY(store.assign({QStringLiteral("/Shared.app"), QStringLiteral("/B.app"),
                              QStringLiteral("/New.app"), QStringLiteral("/New.app/")},
                             QStringLiteral("target")));
        const QList<AppCollection> after = store.load();
        QCOMPARE(after[0].members, QStringList{"/A.app"});
        QCOMPARE(after[0].order, QStringList{"/A.app"});
        // Losing a path does not renew the date; only the target counts as changed.
        QCOMPARE(after[0].updatedAt, QDateTime::fromString(stamp, Qt::ISODate));
        QVERIFY(after[1].members.isEmpty() && after[1].order.isEmpty());
        // The target already has Shared.app, which keeps its place and its odd spelling. B.app and
        // New.app are appended, New.app once although it was given in two spellings.
        QCOMPARE(after[2].members, (QStringList{"/T.app", "/Shared.app/./", "/B.app", "/New.app"}));
        QCOMPARE(after[2].order, QStringList{"/T.app"});
        QVERIFY(after[2].updatedAt > QDateTime::fromString(stamp, Qt::ISODate));
    }

    void assignRefusesUnknownTargetsAndEmptyLists() {
        const QByteArray file = document({collectionObject("a", {"/A.app"})});
        writeBytes(m_main, file);
        AppCollectionStore store;
        QVERIFY(!store.assign({QStringLiteral("/B.app")}, QStringLiteral("zzz")));
        QVERIFY(!store.assign({}, QStringLiteral("a")));
        QCOMPARE(readBytes(m_main), file);
        // The path is already a member in another spelling. The call still succeeds and renews the
        // date, but the list keeps one entry, spelled as before.
        QVERIFY(store.assign({QStringLiteral("/A.app/")}, QStringLiteral("a")));
        QCOMPARE(store.load().first().members, QStringList{"/A.app"});
        QVERIFY(store.load().first().updatedAt > QDateTime::fromString(stamp, Qt::ISODate));
    }

    void seedsOnlyWhenNoFileExists() {
        AppCollectionStore store;
        // Without paths there is nothing to seed, and no file is made that would prevent a later
        // seeding.
        QVERIFY(store.seedIfEmpty(QStringLiteral("System"), {}).isEmpty());
        QVERIFY(!QFile::exists(m_main));

        const QList<AppCollection> seeded =
            store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/B.app"), QStringLiteral("/A.app")});
        QCOMPARE(ids(seeded), QStringList{"system-apps"});
        QCOMPARE(seeded.first().name, QStringLiteral("System"));
        // The seeded members keep the order they were given in; they are not sorted.
        QCOMPARE(seeded.first().members, (QStringList{"/B.app", "/A.app"}));
        QCOMPARE(store.activeID(), QStringLiteral("system-apps"));
        QCOMPARE(ids(store.load()), QStringList{"system-apps"});

        // An existing file, even with an empty list, is never seeded over.
        writeBytes(m_main, document({}));
        // An empty list in an existing file may be the user's own choice, so it is left alone and
        // nothing is returned.
        QVERIFY(store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/A.app")}).isEmpty());
        QCOMPARE(readBytes(m_main), document({}));
    }

    // The stored id names no existing collection, yet seeding writes only the collections and
    // leaves the state file byte for byte as it was.
    void seedingKeepsAnExistingActiveID() {
        const QByteArray state = R"({"activeContainerID":"gone"})";
        writeBytes(m_state, state);
        AppCollectionStore store;
        QCOMPARE(store.seedIfEmpty(QStringLiteral("System"), {QStringLiteral("/A.app")}).size(), 1);
        QCOMPARE(readBytes(m_state), state);
    }

    void activeIDReadsTheStateFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("id") << QByteArray(R"({"activeContainerID":"work"})")
                            << std::optional<QString>("work");
        // An empty id is a value of its own and not the same as no id, which is why the column
        // holds an optional. A wrong type, a missing key or broken JSON gives no id.
        QTest::newRow("empty id") << QByteArray(R"({"activeContainerID":""})") << std::optional<QString>("");
        QTest::newRow("number") << QByteArray(R"({"activeContainerID":3})") << std::optional<QString>();
        QTest::newRow("missing key") << QByteArray(R"({"other":"x"})") << std::optional<QString>();
        QTest::newRow("not json") << QByteArray("work") << std::optional<QString>();
    }

    void activeIDReadsTheStateFile() {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<QString>, expected);
        writeBytes(m_state, file);
        QCOMPARE(AppCollectionStore().activeID(), expected);
    }

    void setActiveIDWritesWithoutBackup() {
        AppCollectionStore store;
        QCOMPARE(store.activeID(), std::nullopt);
        store.setActiveID(QStringLiteral("a/b"));
        // The second write replaces an existing file, the point at which a backup would appear if
        // the state file had one.
        store.setActiveID(QStringLiteral("c/d"));
        QCOMPARE(store.activeID(), QStringLiteral("c/d"));
        QVERIFY(readBytes(m_state).contains(R"("activeContainerID": "c\/d")"));
        QVERIFY(!QFile::exists(m_state + QStringLiteral(".bak")));
        // Storing the active id must not create the main file, since its presence would prevent
        // seeding.
        QVERIFY(!QFile::exists(m_main));
    }
};

QTEST_GUILESS_MAIN(tst_AppCollectionStore)
#include "tst_AppCollectionStore.moc"
