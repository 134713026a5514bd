/*
 * Checks a settings store that keeps its values in memory and writes them to a JSON file at each
 * set. The tests compare both sides: they read the file directly, open a second store on it, or
 * put a damaged, special or unwritable file in its place first. Two rules recur: a file that
 * cannot be used is moved aside and not lost, and a failed write returns false while the new value
 * stays readable in memory.
 */
#include "Host/UserDefaults.h"

#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_UserDefaults : public QObject {
    Q_OBJECT

    static QJsonObject readFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Bytes that are no JSON object give an empty object, so a comparison with an expected
        // value then fails.
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failing QVERIFY returns from this helper only; the test itself runs on. The file is
        // flushed and closed when the helper ends, before a store opens it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void everySetIsOnDiskWithItsType() {
        QTemporaryDir dir;
        // The folder "nested" does not exist yet; the first set has to make it.
        const QString path = dir.filePath(QStringLiteral("nested/domain.json"));
        UserDefaults defaults(path);
        QVERIFY(defaults.setBool(QStringLiteral("flag"), true));
        // Read straight after the set, with no flush or close of the store in between.
        QCOMPARE(readFile(path).value(QStringLiteral("flag")), QJsonValue(true));
        QVERIFY(defaults.setInteger(QStringLiteral("columns"), 7));
        QVERIFY(
            defaults.setStringList(QStringLiteral("folders"), {QStringLiteral("/a"), QStringLiteral("/b")}));
        // The explicit length keeps the leading null byte. 0xff is not valid UTF-8, so the bytes
        // cannot go into JSON as plain text.
        QVERIFY(defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3)));

        const QJsonObject onDisk = readFile(path);
        QCOMPARE(onDisk.value(QStringLiteral("columns")), QJsonValue(7));
        QCOMPARE(onDisk.value(QStringLiteral("folders")).toArray().size(), 2);

        // A second store has nothing but the file to read from, so these values were really saved.
        UserDefaults reread(path);
        QCOMPARE(reread.boolValue(QStringLiteral("flag")), std::optional<bool>(true));
        QCOMPARE(reread.integerValue(QStringLiteral("columns")), std::optional<qint64>(7));
        QCOMPARE(reread.stringListValue(QStringLiteral("folders")),
                 std::optional<QStringList>({QStringLiteral("/a"), QStringLiteral("/b")}));
        QCOMPARE(reread.dataValue(QStringLiteral("blob")),
                 std::optional<QByteArray>(QByteArray("\x00\x01\xff", 3)));
        QVERIFY(!reread.dictionaryValue(QStringLiteral("blob")));

        QVERIFY(reread.remove(QStringLiteral("flag")));
        QVERIFY(!readFile(path).contains(QStringLiteral("flag")));
    }

    // Each row gives one JSON value and the typed reads that may accept it. A read has to return
    // nothing for another type instead of converting: 6 is no bool, and "6" in quotes is no
    // integer.
    void typedReadsRefuseOtherTypes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isBool");
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<bool>("isString");
        QTest::addColumn<bool>("isStringList");
        QTest::addColumn<bool>("isDictionary");
        QTest::newRow("bool") << QByteArray("true") << true << false << false << false << false;
        QTest::newRow("integer") << QByteArray("6") << false << true << false << false << false;
        // A number with a fraction is refused, not rounded, and so no column is true.
        QTest::newRow("fraction") << QByteArray("5.5") << false << false << false << false << false;
        QTest::newRow("numeric string") << QByteArray("\"6\"") << false << false << true << false << false;
        // The elements count as well: a list with a number in it is no string list.
        QTest::newRow("array of numbers") << QByteArray("[1]") << false << false << false << false << false;
        QTest::newRow("array of strings")
            << QByteArray("[\"x\"]") << false << false << false << true << false;
        QTest::newRow("dictionary") << QByteArray("{\"a\":1}") << false << false << false << false << true;
        // A whole number, but far beyond what qint64 holds.
        QTest::newRow("too large") << QByteArray("1e300") << false << false << false << false << false;
    }

    void typedReadsRefuseOtherTypes() {
        QFETCH(QByteArray, json);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.json"));
        // Builds a file such as {"k":5.5}, so the value arrives through the normal load.
        writeFile(path, "{\"k\":" + json + "}");
        UserDefaults defaults(path);
        const QString k = QStringLiteral("k");
        QTEST(defaults.boolValue(k).has_value(), "isBool");
        QTEST(defaults.integerValue(k).has_value(), "isInteger");
        QTEST(defaults.stringValue(k).has_value(), "isString");
        QTEST(defaults.stringListValue(k).has_value(), "isStringList");
        QTEST(defaults.dictionaryValue(k).has_value(), "isDictionary");
    }

    void corruptFileIsKeptAsideAndTheDomainStartsEmpty_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("{not json");
        // Valid JSON, but the top level has to be an object.
        QTest::newRow("array") << QByteArray("[1,2]");
        // Four bytes and the seven letters of "garbage" make 11; without the length the array
        // would end at the first null byte.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11);
    }

    void corruptFileIsKeptAsideAndTheDomainStartsEmpty() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.json"));
        writeFile(path, bytes);
        UserDefaults defaults(path);
        QVERIFY(defaults.snapshot().isEmpty());
        // The set-aside name carries a varying suffix after "corrupt-", hence the pattern.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("d.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);

        // The old path is free after the move, so the next set creates a fresh file there.
        QVERIFY(defaults.setBool(QStringLiteral("x"), false));
        QCOMPARE(readFile(path).value(QStringLiteral("x")), QJsonValue(false));
    }

    // The set-aside name is the file's own name and a suffix: past the longest name a folder allows,
    // the move fails as it does in a read-only folder (which root could still write to).
    void corruptFileThatCannotBeMovedIsKeptAndNeverOverwritten() {
        QTemporaryDir dir;
        // The name has 245 characters. ".corrupt-" adds nine and makes 254, so two more characters
        // pass the usual limit of 255 bytes.
        const QString path = dir.filePath(QString(240, u'd') + QStringLiteral(".json"));
        // The closing brace is missing, so this does not parse, yet a person could still recover
        // the value.
        const QByteArray bytes("{\"gridColumns\": 8,");
        writeFile(path, bytes);
        UserDefaults defaults(path);
        QVERIFY(defaults.snapshot().isEmpty());
        const QStringList lines =
            logLines(QStringLiteral("ERROR defaults.load: corrupt file could not be moved "
                                    "aside, kept in place path="));
        QCOMPARE(lines.size(), 1);
        // The original alone is left: no set-aside copy and no new file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // The set fails on purpose, as writing would destroy the only copy of the damaged file.
        // The value 9 still holds for this run.
        QVERIFY(!defaults.setInteger(QStringLiteral("gridColumns"), 9));
        QCOMPARE(defaults.integerValue(QStringLiteral("gridColumns")), std::optional<qint64>(9));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
    }

    // A FIFO would block the start in open(), a huge file would be read whole and rewritten at every
    // set: both are put aside like a damaged file, unread, and the domain starts empty.
    void specialOrHugeFileIsPutAsideUnread_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("larger than the bound") << false;
    }
    void specialOrHugeFileIsPutAsideUnread() {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.json"));
        if (fifo) {
            // Opening a FIFO for reading blocks until a writer appears, and none does here; a
            // store that opened it would hang the test.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.write("{\"gridColumns\": 8}") > 0);
            // Growing the file to one byte past the bound fills it with zero bytes behind the
            // valid start.
            QVERIFY(huge.resize(UserDefaults::maxFileBytes + 1));
        }
        UserDefaults defaults(path);
        QVERIFY(defaults.snapshot().isEmpty());
        // QDir lists a FIFO only with the System filter; without it the first row would find
        // nothing.
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("d.json.corrupt-*")}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        QVERIFY(defaults.setInteger(QStringLiteral("gridColumns"), 9));
        QCOMPARE(readFile(path).value(QStringLiteral("gridColumns")), QJsonValue(9));
    }

    // A failed write is logged once per key and kind of failure, however often the key is set, and
    // the observer hears of every one.
    void unwritableFolderKeepsValuesInMemoryAndLogsOnce() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        // A plain file where the path needs a folder makes mkdir fail with "Not a directory", for
        // root as well.
        writeFile(blocker, "plain file where a folder belongs");
        UserDefaults defaults(blocker + QStringLiteral("/d.json"));
        QList<UserDefaults::WriteFailure> heard;
        defaults.setWriteFailureObserver(
            [&](const UserDefaults::WriteFailure& failure) { heard.append(failure); });
        // The placeholder takes the key, because the lines are counted per key.
        const QString line = QStringLiteral(
            "ERROR defaults.write: key=%1 not saved: the folder cannot be made (Not a directory) path=");
        const qsizetype before = logLines(line.arg(QStringLiteral("n"))).size();
        for (int value = 0; value < 5; ++value)
            QVERIFY(!defaults.setInteger(QStringLiteral("n"), value));
        QVERIFY(!defaults.setBool(QStringLiteral("flag"), true));
        // The loop set 0 to 4, and the last value stays in memory although none was saved.
        QCOMPARE(defaults.integerValue(QStringLiteral("n")), std::optional<qint64>(4));
        QCOMPARE(logLines(line.arg(QStringLiteral("n"))).size(), before + 1);
        QCOMPARE(logLines(line.arg(QStringLiteral("flag"))).size(), 1);
        // Five failed sets of "n" and one of "flag": the observer hears all six, while the log got
        // two lines.
        QCOMPARE(heard.size(), 6);
        QCOMPARE(heard.first().kind, QStringLiteral("the folder cannot be made"));
        QCOMPARE(heard.first().reason, QStringLiteral("Not a directory"));

        // Another kind of failure of the same key is logged again.
        QFile::remove(blocker);
        // Now the folder can be made, but a folder also sits at the file's own path, and a file
        // cannot be renamed over it. That changes the kind of failure from making the folder to
        // replacing the file.
        QVERIFY(QDir().mkpath(blocker + QStringLiteral("/d.json")));
        QVERIFY(!defaults.setInteger(QStringLiteral("n"), 5));
        QCOMPARE(
            logLines(QStringLiteral("ERROR defaults.write: key=n not saved: the file cannot be replaced"))
                .size(),
            1);
    }
};

QTEST_GUILESS_MAIN(tst_UserDefaults)
#include "tst_UserDefaults.moc"
