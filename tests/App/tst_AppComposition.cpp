/*
 * Builds the application's composition root under good and bad starting conditions and checks what
 * it leaves behind: the store it opened, the log lines, the storage notice and the files on disk.
 * Construction does the work under test, so each case prepares the folder and settings first and
 * then creates the composition. The settings, the notice and the log outlive a case, so init()
 * clears the first two and notes where the log ends. Log checks then look only at what was written
 * after that point.
 */
#include "App/AppComposition.h"

#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Platform/Persistence/StorageNotice.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each case builds the composition root over the test's own temporary HOME and XDG tree.
class tst_AppComposition : public QObject {
    Q_OBJECT

    QString m_support;
    // The program's own folder inside the support folder; cases put a store, a plain file or a
    // link here before building.
    QString m_folder;
    // Size of the log file in bytes when the case began, used as the offset to read from.
    qint64 m_logStart = 0;

    static QString logFile() { return *AppLog::fileURL(); }

    // The log lines written since the case began, without their time stamps.
    QStringList newLogLines() const {
        // Lines the logger still holds must reach the file before it is read, or the checks could
        // miss them.
        AppLog::flush();
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(m_logStart);
        QStringList lines;
        // Cuts after the first "] ", so a later one inside the message stays.
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf(QLatin1String("] ")) + 2);
        return lines;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        // Creates the parent folders as well, so callers can write into a tree that init() has
        // just removed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed check returns from this helper, not from the calling case, though the case is
        // still recorded as failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The program name comes first, as in a real argument list. The second value is the developer
    // gate, absent unless a case gives it.
    static AppComposition::Launch launch(QStringList extra = {}, QByteArray dev = {}) {
        return {QStringList{QStringLiteral("Korvel")} + extra, dev};
    }

private Q_SLOTS:
    // Runs before each case and each data row. Removing the whole support folder also clears a
    // plain file, FIFO or link that an earlier case left in place of the store or folder. The log
    // position is taken last, so lines written during the clean-up stay out of the case.
    void init() {
        m_support = Paths::applicationSupport();
        m_folder = m_support + QStringLiteral("/Korvel");
        QDir(m_support).removeRecursively();
        UserDefaults::standard().removePersistentDomain();
        StorageNotice::shared().clear();
        AppLog::flush();
        m_logStart = QFileInfo(logFile()).size();
    }

    void buildsInOrderAndOpensTheStore() {
        {
            // The inner block destroys the composition before the log is read, because the
            // session.end line is among those expected.
            AppComposition composition(launch());
            QVERIFY(composition.modelContainer());
            QCOMPARE(composition.modelContainer()->path(), m_folder + QStringLiteral("/Data.store"));
            QCOMPARE(composition.distributionChannel(), DistributionChannel::direct);
            QVERIFY(composition.systemWallpaper().isAvailable());
        }
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/Data.store")));
        const QStringList lines = newLogLines();
        // These lines must appear in this order, but others may stand between them. The store path
        // is expected in its redacted form.
        const QStringList expected = {
            QStringLiteral("INFO  AppComposition.init: begin"),
            QStringLiteral("INFO  AppComposition.init: store=") +
                AppLog::redactedPath(m_folder + QStringLiteral("/Data.store")),
            QStringLiteral("INFO  AppComposition.init: end (channel=direct)"),
            QStringLiteral("INFO  session.end id=") + AppLog::sessionID(),
        };
        qsizetype at = 0;
        for (const QString& line : expected) {
            // Each search starts at the previous match, so a line that exists only earlier in the
            // log counts as missing.
            at = lines.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing or out of order in:\n") +
                                         lines.join(QLatin1Char('\n'))));
        }
        // The session line has to come before anything the composition logs itself.
        QVERIFY(lines.first().startsWith(QStringLiteral("INFO  session.begin id=")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("ERROR")));
    }

    void badStoreTakesTheDefaultStore_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("random bytes as Data.store") << false;
        QTest::newRow("FIFO as Data.store") << true;
    }

    void badStoreTakesTheDefaultStore() {
        QFETCH(bool, fifo);
        const QString store = m_folder + QStringLiteral("/Data.store");
        QByteArray garbage(4096, Qt::Uninitialized);
        // Fresh random values from 0 to 255 on each run, so the file differs every time.
        for (char& c : garbage)
            c = char(QRandomGenerator::global()->bounded(256));
        if (fifo) {
            // mkfifo creates no folders, unlike writeFile. Opening a FIFO for reading normally
            // waits for a writer, so a composition that simply opened it would hang here.
            QVERIFY(QDir().mkpath(m_folder));
            QVERIFY(::mkfifo(QFile::encodeName(store).constData(), 0600) == 0);
        } else {
            writeFile(store, garbage);
        }

        AppComposition composition(launch());
        QVERIFY(composition.modelContainer());
        // The fallback is a working store, so the failure is logged but no problem is raised for
        // the user.
        QCOMPARE(composition.modelContainer()->path(), ModelContainer::defaultStorePath());
        const QString log = newLogLines().join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("ERROR AppComposition.init: ModelContainer failed: ")));
        QVERIFY(!log.contains(QStringLiteral("running without persistence")));
        QVERIFY(StorageNotice::shared().problems().isEmpty());
        // The bad store is left as it was.
        QCOMPARE(QFileInfo(store).isFile(), !fifo);
        // Only the size is compared, and only for the regular file, as a FIFO has no stored
        // contents.
        if (!fifo)
            QCOMPARE(QFileInfo(store).size(), garbage.size());
    }

    // A plain file in the place of the program's folder leaves no store at all: the session runs
    // without one, and the user is told where and why.
    void withNoStoreAtAllItRunsWithoutPersistence() {
        // The file blocks both the program's store and the fallback, so no container is left.
        writeFile(m_folder, "not a folder");
        AppComposition composition(launch());
        QVERIFY(!composition.modelContainer());
        QVERIFY(newLogLines().contains(QStringLiteral(
            "ERROR AppComposition.init: fallback ModelContainer failed; running without persistence")));
        QCOMPARE(StorageNotice::shared().problems().size(), 1);
        const StorageNotice::Problem problem = StorageNotice::shared().problems().first();
        QCOMPARE(problem.kind, StorageNotice::Kind::store);
        QCOMPARE(problem.folder, m_folder);
        QVERIFY(!problem.reason.isEmpty());
        // The blocking file must still be there: it is reported, not replaced.
        QVERIFY(QFileInfo(m_folder).isFile());
    }

    void resetIsHonouredOnlyBehindTheGate_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("dev");
        QTest::addColumn<bool>("honoured");
        const QString reset = QStringLiteral("--reset");
        // Only the exact gate value "1" together with the exact argument "--reset" counts; "true",
        // "1 " and "--resets" must change nothing.
        QTest::newRow("gate and switch") << QStringList{reset} << QByteArray("1") << true;
        QTest::newRow("no gate") << QStringList{reset} << QByteArray() << false;
        QTest::newRow("gate true") << QStringList{reset} << QByteArray("true") << false;
        QTest::newRow("gate 1 and blank") << QStringList{reset} << QByteArray("1 ") << false;
        QTest::newRow("gate without switch") << QStringList{} << QByteArray("1") << false;
        QTest::newRow("longer argument")
            << QStringList{QStringLiteral("--resets")} << QByteArray("1") << false;
    }

    void resetIsHonouredOnlyBehindTheGate() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, dev);
        QFETCH(bool, honoured);
        const QString marker = m_folder + QStringLiteral("/marker");
        const QString collections = m_folder + QStringLiteral("/DockContainers/containers.json");
        // The marker shows whether the folder was cleared, while the containers file must survive
        // in both outcomes.
        writeFile(marker, "x");
        writeFile(collections, "[]");
        UserDefaults::standard().setInteger(QStringLiteral("gridColumns"), 9);

        AppComposition composition(launch(arguments, dev));
        // Comparing with the expected flag checks both directions: an honoured reset removes the
        // marker, the setting and logs its line, and a refused one does none of these.
        QCOMPARE(!QFile::exists(marker), honoured);
        QCOMPARE(!UserDefaults::standard().contains(QStringLiteral("gridColumns")), honoured);
        QCOMPARE(
            newLogLines().contains(QStringLiteral("INFO  AppComposition.init: --reset cleared local data")),
            honoured);
        QVERIFY(QFile::exists(collections));
        QVERIFY(composition.modelContainer());
        QCOMPARE(composition.modelContainer()->path(), m_folder + QStringLiteral("/Data.store"));
    }

    void resetRemovesALinkNotWhatItPointsTo() {
        QTemporaryDir elsewhere;
        const QString precious = elsewhere.filePath(QStringLiteral("precious"));
        writeFile(precious, "keep me");
        // init() removed the support folder, and a link cannot be made without its parent.
        QDir().mkpath(m_support);
        QVERIFY(QFile::link(elsewhere.path(), m_folder));

        AppComposition composition(launch({QStringLiteral("--reset")}, "1"));
        QVERIFY(QFile::exists(precious));
        // isDir() follows links, so the second check is needed to show that a real folder has
        // taken the link's place.
        QVERIFY(QFileInfo(m_folder).isDir() && !QFileInfo(m_folder).isSymLink());
        QVERIFY(composition.modelContainer());
    }
};

QTEST_MAIN(tst_AppComposition)
#include "tst_AppComposition.moc"
