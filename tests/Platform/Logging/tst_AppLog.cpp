/*
 * Logs through AppLog and checks what arrives in the log file, on standard error and in the system
 * log. Lines are written on a queue, so a test logs, calls AppLog::flush() and only then reads the
 * file back. initTestCase sets the folder the other tests work in, and init empties it of files
 * before they run. The system log sink is shared by the whole process: a test that captures
 * entries in a local list puts the discarding sink back before that list goes away.
 */
#include "Platform/Logging/AppLog.h"

#include "Host/Dispatch.h"
#include "Host/Paths.h"
#include "Host/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QTest runs the private slots in the order they are declared: initTestCase once, init before each
// test and each data row. A slot ending in _data only supplies rows to the test it is named after.
class tst_AppLog : public QObject {
    Q_OBJECT

    QString m_folder;

    // A file that cannot be opened reads as empty, so a missing log shows up as a failed
    // comparison in the caller.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QVERIFY returns from this helper only: after a failed open the test is marked as failed, but
    // its remaining lines still run. The bytes reach the disk when the QFile is destroyed on
    // return.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString logFile() const { return m_folder + QStringLiteral("/Korvel.log"); }

    // Both levels take six characters, "INFO  " and "ERROR ", so messages line up. Capture 1 is
    // the level, capture 2 the message.
    static const QRegularExpression& linePattern() {
        static const QRegularExpression pattern(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\] (INFO  |ERROR )(.*)$"));
        return pattern;
    }

    static void dropSystemEntries() {
        SystemLog::setSinkForTesting([](int, const QByteArray&) {});
    }

private Q_SLOTS:
    void initTestCase() {
        dropSystemEntries();
        QVERIFY(AppLog::fileURL());
        // Built from Paths and not from AppLog, so that the comparison below really checks where
        // the log is placed.
        m_folder = Paths::stateHome() + QStringLiteral("/Korvel");
        QCOMPARE(*AppLog::fileURL(), logFile());
        QCOMPARE(AppLog::path(), AppLog::redactedPath(logFile()));
        // The session ID becomes part of archive names and of the session.begin line, which later
        // tests match.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(AppLog::sessionID()).hasMatch());
    }

    void init() {
        // Lines still queued by the previous test would otherwise be written after the folder was
        // emptied, and be counted in the next test.
        AppLog::flush();
        QDir folder(m_folder);
        for (const QString& name : folder.entryList(QDir::Files))
            QVERIFY(folder.remove(name));
    }

    void linesAreByteExactOnEverySink() {
        QByteArrayList systemEntries;
        SystemLog::setSinkForTesting([&](int, const QByteArray& entry) { systemEntries << entry; });

        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Descriptor 2 points at the capture file until it is restored from this copy. No check
        // stands in between, because a failing one would return and leave standard error
        // redirected.
        const int savedStderr = ::dup(STDERR_FILENO);
        ::dup2(capture.handle(), STDERR_FILENO);
        AppLog::info(QStringLiteral("layout.save: items=3"));
        AppLog::error(QStringLiteral("two\nlines 中文"));
        // Has to come before standard error is restored, so that both lines are written while the
        // capture is in place.
        AppLog::flush();
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        dropSystemEntries();

        const QByteArray file = readAll(logFile());
        // Same bytes in both places, timestamps included.
        QCOMPARE(readAll(capture.fileName()), file);
        const QStringList lines = QString::fromUtf8(file).split(u'\n');
        // Two lines, each ending in a newline, split into three parts, the last one empty. The
        // newline inside the second message adds no part, as it is written as a backslash and an
        // n.
        QCOMPARE(lines.size(), 3);
        QVERIFY(linePattern().match(lines[0]).hasMatch());
        QVERIFY(lines[0].endsWith(QStringLiteral("] INFO  layout.save: items=3")));
        QVERIFY(lines[1].endsWith(QStringLiteral("] ERROR two\\nlines 中文")));
        QCOMPARE(lines[2], QString());
        // The system log gets level and escaped message, without the timestamp.
        QCOMPARE(systemEntries, QByteArrayList({"INFO  layout.save: items=3", "ERROR two\\nlines 中文"}));
    }

    // Messages carry outside text (a search folder's name, a path from a file event): whatever it
    // holds, one call is one line, with no raw control character on any sink.
    void controlCharactersAreEscaped_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        // The text after the newline imitates a genuine log line. Escaped, it stays inside the
        // first one.
        QTest::newRow("forged line")
            << QStringLiteral("paths=x\n[2026-01-01T00:00:00Z] ERROR forged line\x1b[31m")
            << QStringLiteral("paths=x\\n[2026-01-01T00:00:00Z] ERROR forged line\\x1b[31m");
        QTest::newRow("carriage return and tab") << QStringLiteral("a\r\tb") << QStringLiteral("a\\r\\tb");
        // Put together from single characters because a hex escape in a literal takes every hex
        // digit that follows: the 2 after 9b would be read as part of it.
        QTest::newRow("NUL, DEL and the C1 introducer")
            << (QStringLiteral("a") + QChar(0) + QChar(0x7f) + QChar(0x9b) + QStringLiteral("2J"))
            << QStringLiteral("a\\x00\\x7f\\x9b2J");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("名前 \u2028 é\u2029") << QStringLiteral("名前 \\u2028 é\\u2029");
        // The last character, U+200F, is a direction mark, not an override or isolate, and is
        // expected to come through unescaped.
        QTest::newRow("bidirectional overrides and isolates")
            << QStringLiteral("evil\u202Egpj.exe \u202A\u202B\u202C\u202D \u2066\u2067\u2068\u2069 \u200F")
            << QStringLiteral(
                   "evil\\u202egpj.exe \\u202a\\u202b\\u202c\\u202d \\u2066\\u2067\\u2068\\u2069 \u200F");
    }

    void controlCharactersAreEscaped() {
        QFETCH(QString, message);
        QFETCH(QString, written);
        QByteArrayList systemEntries;
        SystemLog::setSinkForTesting([&](int, const QByteArray& entry) { systemEntries << entry; });
        AppLog::error(message);
        // An ordinary line after the awkward one shows that the first ended where it should: two
        // lines, three parts after the split.
        AppLog::info(QStringLiteral("next"));
        AppLog::flush();
        dropSystemEntries();

        const QStringList lines = QString::fromUtf8(readAll(logFile())).split(u'\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(QStringLiteral("] ERROR ") + written));
        QVERIFY(lines[1].endsWith(QStringLiteral("] INFO  next")));
        QCOMPARE(systemEntries.first(), (QStringLiteral("ERROR ") + written).toUtf8());
    }

    void rotatesAboveTheLimit() {
        // Exactly at the limit of 2097152 bytes the file is not yet rotated: "first" is appended
        // and takes it over. The size is looked at before a line is written, so it is "second"
        // that moves the file away.
        writeFile(logFile(), QByteArray(2097152, 'x'));
        AppLog::info(QStringLiteral("first"));
        AppLog::flush();
        QVERIFY(AppLog::archivedLogURLs().isEmpty());
        const qint64 grown = QFileInfo(logFile()).size();
        QVERIFY(grown > 2097152);

        AppLog::info(QStringLiteral("second"));
        AppLog::flush();
        const QStringList archives = AppLog::archivedLogURLs();
        QCOMPARE(archives.size(), 1);
        const QString name = QFileInfo(archives[0]).fileName();
        // Date, time and session ID make up the name of an archive.
        QVERIFY2(QRegularExpression(QStringLiteral("^Korvel-\\d{8}-\\d{6}-") + AppLog::sessionID() +
                                    QStringLiteral("\\.log$"))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        // The archive is the whole former log, "first" included, and the new log starts with
        // "second" alone.
        QCOMPARE(QFileInfo(archives[0]).size(), grown);
        const QByteArray current = readAll(logFile());
        QVERIFY(current.endsWith("INFO  second\n"));
        QCOMPARE(current.count('\n'), 1);
    }

    // Rotations faster than one a second: each archive gets a name of its own, in rotation order, and
    // neither the current log nor an archive outgrows the limit by more than a line.
    void rotationsWithinOneSecondKeepTheBound() {
        // One line is 716800 bytes of filler and a short prefix. Two stay below the limit and
        // three exceed it, so the log is rotated before every fourth line: 0-2, 3-5 and 6-8 go to
        // archives, 9-11 stay in the current log.
        const QString filler(700 * 1024, u'y');
        // Standard error gets the same lines: kept out of the test's output.
        const int savedStderr = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        // Padded to two digits, as the pattern below expects.
        for (int i = 0; i < 12; ++i)
            AppLog::info(QStringLiteral("line-%1 ").arg(i, 2, 10, QLatin1Char('0')) + filler);
        AppLog::flush();
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        ::close(null);
        const QStringList archives = AppLog::archivedLogURLs();
        QCOMPARE(archives.size(), 3);
        // The 64 spare bytes cover what surrounds the filler: 23 for the timestamp, 6 for the
        // level, 8 for "line-00 " and a newline, 38 in all.
        for (const QString& file : archives + QStringList{logFile()})
            QVERIFY2(QFileInfo(file).size() <= 2097152 + filler.size() + 64, qPrintable(file));
        // Oldest name first: the newest archive holds the line just before the current log's first.
        const QRegularExpression number(QStringLiteral("line-(\\d\\d) "));
        // The number stands within the first 37 bytes, so there is no need to decode the filler.
        // With twelve lines this gives 9, and the end of the newest archive gives 8.
        const int current =
            number.match(QString::fromLatin1(readAll(logFile()).left(64))).captured(1).toInt();
        const QByteArray newest = readAll(archives.last());
        const int last = number.match(QString::fromLatin1(newest.mid(newest.lastIndexOf("line-"), 16)))
                             .captured(1)
                             .toInt();
        QCOMPARE(last, current - 1);
    }

    // A FIFO in place of the log would block every write: no line waits for it.
    void aFifoInPlaceOfTheLogIsReplaced() {
        QVERIFY(::mkfifo(QFile::encodeName(logFile()).constData(), 0600) == 0);
        AppLog::info(QStringLiteral("not blocked"));
        AppLog::flush();
        // The very line that met the FIFO is written to the regular file that takes its place.
        QVERIFY(QFileInfo(logFile()).isFile());
        QVERIFY(readAll(logFile()).endsWith("INFO  not blocked\n"));
    }

    void sessionKeepsThreeArchivesAndDropsTheLegacyFile() {
        // The names are in ascending order, and "Korvel-mine.log" sorts last because letters come
        // after digits. It counts as an archive although it has no date, so of the five the two
        // oldest go and names.mid(2) remains.
        const QStringList names{"Korvel-20250101-000000-aaaaaaaa.log", "Korvel-20250102-000000-aaaaaaaa.log",
                                "Korvel-20250103-000000-aaaaaaaa.log", "Korvel-20250104-000000-aaaaaaaa.log",
                                "Korvel-mine.log"};
        for (const QString& name : names)
            writeFile(m_folder + u'/' + name, "old\n");
        // Neither of these two is counted among the archives: the first is deleted, the second
        // left alone.
        writeFile(m_folder + QStringLiteral("/Korvel.previous.log"), "legacy\n");
        writeFile(m_folder + QStringLiteral("/Korvel-notes.txt"), "kept\n");

        AppLog::beginSession();
        AppLog::flush();

        QStringList kept;
        for (const QString& url : AppLog::archivedLogURLs())
            kept << QFileInfo(url).fileName();
        QCOMPARE(kept, names.mid(2));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/Korvel.previous.log")));
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/Korvel-notes.txt")));
        const QString line = QString::fromUtf8(readAll(logFile())).trimmed();
        QVERIFY2(line.contains(QStringLiteral("INFO  session.begin id=") + AppLog::sessionID() +
                               QStringLiteral(" version=1.0.0 build=1 os=")),
                 qPrintable(line));
    }

    void unwritableLogIsReplacedByTheNewLine() {
        writeFile(logFile(), "old line\n");
        QFile::setPermissions(logFile(), QFile::ReadOwner);
        // Permission bits do not stop a privileged user such as root. Opening the file for append
        // tells whether the case can be produced at all, and writes nothing.
        if (QFile(logFile()).open(QIODevice::WriteOnly | QIODevice::Append))
            QSKIP("this user can write read-only files");
        AppLog::info(QStringLiteral("fresh"));
        AppLog::flush();
        const QByteArray content = readAll(logFile());
        QVERIFY(content.endsWith("INFO  fresh\n"));
        // One newline means that "old line" is gone: the file was replaced, not appended to.
        QCOMPARE(content.count('\n'), 1);
    }

    void aFolderInPlaceOfTheLogLosesOnlyFileLines() {
        QVERIFY(QDir().mkpath(logFile()));
        AppLog::info(QStringLiteral("nowhere"));
        AppLog::flush();
        QVERIFY(QFileInfo(logFile()).isDir());
        // rmdir succeeds only on an empty folder, so nothing was put inside it. The test removes
        // it itself, since init deletes files only. The next line then reaches the file again: one
        // failure does not switch file logging off.
        QVERIFY(QDir().rmdir(logFile()));
        AppLog::info(QStringLiteral("back"));
        AppLog::flush();
        QVERIFY(readAll(logFile()).endsWith("INFO  back\n"));
    }

    void flushWaitsForEarlierLines() {
        DispatchQueue& queue = AppLog::queue();
        std::atomic<bool> release{false};
        // Keeps the log's queue busy until release is set, so that the line logged next has to
        // wait behind this block.
        queue.async([&] {
            while (!release.load())
                std::this_thread::yield();
        });
        AppLog::info(QStringLiteral("behind a slow block"));
        // Must be started before flush(), which blocks this thread: nobody else would set release.
        // If flush() returned without waiting, release would still be false.
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            release = true;
        });
        AppLog::flush();
        QVERIFY(release.load());
        QVERIFY(readAll(logFile()).endsWith("INFO  behind a slow block\n"));
        releaser.join();
    }

    void linesFromManyThreadsAllArriveWhole() {
        constexpr int threads = 8;
        constexpr int perThread = 400;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t] {
                for (int i = 0; i < perThread; ++i)
                    AppLog::info(QStringLiteral("thread=%1 line=%2 %3").arg(t).arg(i).arg(QString(40, u'.')));
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        // Called after the joins, when all lines have been queued.
        AppLog::flush();

        const QStringList lines = QString::fromUtf8(readAll(logFile())).split(u'\n', Qt::SkipEmptyParts);
        // 3200 lines of at most 88 bytes stay far below the rotation limit, so they are all in the
        // current log.
        QCOMPARE(lines.size(), threads * perThread);
        QSet<QString> seen;
        // Starts at -1 so that the first index expected from a thread is 0.
        QList<int> lastPerThread(threads, -1);
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = linePattern().match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            const QStringList parts = match.captured(2).split(u' ');
            QCOMPARE(parts.size(), 3);
            // Skips the 7 characters of "thread=", and below the 5 of "line=". The dots hold no
            // blank, which is why the message has three parts.
            const int thread = parts[0].mid(7).toInt();
            const int index = parts[1].mid(5).toInt();
            // Lines of different threads may mix freely, but those of one thread keep their order
            // without a gap.
            QCOMPARE(index, lastPerThread[thread] + 1);
            lastPerThread[thread] = index;
            seen.insert(match.captured(2));
        }
        QCOMPARE(seen.size(), threads * perThread);
    }

    void redactedPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString home = Paths::home();
        QTest::newRow("under home") << home + "/Library/Logs/Korvel/Korvel.log"
                                    << "~/Library/Logs/Korvel/Korvel.log";
        // The home folder is matched as text, not as a whole path component: with /home/u as home,
        // /home/ua/x becomes ~a/x.
        QTest::newRow("plain prefix") << home + "a/x"
                                      << "~a/x";
        QTest::newRow("elsewhere") << "/tmp/x"
                                   << "/tmp/x";
    }

    void redactedPath() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(AppLog::redactedPath(path), expected);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_AppLog)
#include "tst_AppLog.moc"
