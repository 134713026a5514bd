/*
 * Checks how ModelContainer creates, refuses, closes and reopens a SQLite store file, and how rows
 * travel through its ModelContext. The tests make stores in temporary folders, apart from the
 * default store, whose place comes from Paths. A refusal takes one form: open returns null and
 * fills in the error text, while a failed save returns false and leaves the earlier rows. Closing
 * matters in several tests, because SQLite keeps fresh commits in a log beside the file while a
 * connection is open. Checks that need the sqlite3 tool are left out where it is not installed.
 */
#include "Features/Launcher/Data/ModelContainer.h"
#include "Host/Paths.h"
#include "Support/SqliteLock.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Opening with WriteOnly alone truncates, so the bytes replace whatever the file held. A failed
// QVERIFY here marks the test as failed but returns from this helper only; the calling test goes
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, the same as one without content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The write-ahead log files SQLite keeps beside `path` while a connection has it open.
bool hasLogFiles(const QString& path) {
    // One of the two files is enough for true, so a negated call demands that both are gone.
    return QFileInfo::exists(path + QStringLiteral("-wal")) ||
           QFileInfo::exists(path + QStringLiteral("-shm"));
}

// Really opens the file instead of looking at its permission bits, since root can write whatever
// the mode says. Append keeps the content, so the probe changes nothing in an existing file.
bool canAppend(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Makes a file unwritable for this process: by its mode, or for root, which ignores the mode, by the
// immutable attribute. Undone on destruction so the temporary tree can be removed.
class ReadOnlyFile {
public:
    // The mode is changed first and then probed; the immutable attribute is tried only if writing
    // still works. chattr may be absent or refused, and m_immutable is set only when it exits with
    // 0, so a caller must ask isReadOnly before relying on the file being blocked.
    explicit ReadOnlyFile(QString path)
        : m_path(std::move(path)) {
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (canAppend(m_path))
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    }
    // The attribute has to go first: an immutable file refuses a change of its mode as well.
    ~ReadOnlyFile() {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool isReadOnly() const { return !canAppend(m_path); }

private:
    QString m_path;
    // Remembers whether the attribute was really set, so that the destructor runs chattr only to
    // undo its own change.
    bool m_immutable = false;
};

// Builds a row with the fields a test does not care about filled in. The page index and position
// keep their defaults, even when the slot id names another place. The time has a fraction of 123
// milliseconds, so a store that cut times to whole seconds would be noticed.
PageEntryData row(const QString& slotId, const QString& kind) {
    PageEntryData entry;
    entry.slotId = slotId;
    entry.kind = kind;
    entry.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    entry.updatedAt = entry.createdAt;
    return entry;
}

} // namespace

class tst_ModelContainer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFileGetsTheSchemaAndOpensAgain() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        QString error;
        {
            // The inner scope closes this container before the file is looked at from outside.
            // When its last connection closes, SQLite folds the log into the main file and deletes
            // the two log files, which is why they are expected here and gone after the scope.
            auto container = ModelContainer::open(path, &error);
            QVERIFY2(container, qPrintable(error));
            QCOMPARE(container->path(), path);
            QCOMPARE(container->mainContext()->fetchAll(ModelContext::Order::bySlot)->size(), 0);
            QVERIFY(hasLogFiles(path));
        }
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!hasLogFiles(path));
        if (SqliteShell::isAvailable()) {
            QCOMPARE(SqliteShell::run(path, QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
            // WAL mode is recorded in the file itself, so another connection sees it without
            // setting it.
            QCOMPARE(SqliteShell::run(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
            QCOMPARE(
                SqliteShell::run(path, QStringLiteral("SELECT name FROM pragma_table_info('PageEntryData')")),
                QStringLiteral("slotId\npageIndex\nposition\nkind\nappPath\nfolderId\nfolderName\nappPaths\n"
                               "createdAt\nupdatedAt"));
        }
        // Two containers on one file at once use distinct connections.
        auto first = ModelContainer::open(path, &error);
        auto second = ModelContainer::open(path, &error);
        QVERIFY(first && second);
        // Both versions are read before the insert. The number has meaning only within one
        // connection, so each context is compared with its own earlier value and never with the
        // other's.
        const std::optional<qint64> firstVersion = first->mainContext()->dataVersion();
        const std::optional<qint64> secondVersion = second->mainContext()->dataVersion();
        QVERIFY(firstVersion && secondVersion);
        first->mainContext()->insert(row(QStringLiteral("page-0-pos-0"), QStringLiteral("empty")));
        QVERIFY(first->mainContext()->save(&error));
        QCOMPARE(second->mainContext()->fetchAll(ModelContext::Order::unsorted)->size(), 1);
        // Only the other connection sees the commit change the data version.
        QCOMPARE(first->mainContext()->dataVersion(), firstVersion);
        QVERIFY(second->mainContext()->dataVersion() != secondVersion);
    }

    void badStoresFailAtOpenAndStayUntouched_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("setupSQL");

        // The length is passed because the data contains a zero byte, where the constructor for
        // plain C strings would stop.
        QTest::newRow("random bytes")
            << QByteArray("\x13\x37 definitely not a database \xff\x00\x01", 32) << QString();
        QTest::newRow("text file") << QByteArray(4096, 'x') << QString();
        QTest::newRow("another database") << QByteArray() << QStringLiteral("CREATE TABLE notes (text TEXT)");
        // Version 7 is above the 1 that a new store gets, so a file from a later schema must be
        // refused instead of being rewritten.
        QTest::newRow("newer schema version")
            << QByteArray()
            << QStringLiteral("CREATE TABLE PageEntryData (slotId TEXT); PRAGMA user_version = 7");
        // The version is the expected 1 here, so just the table's columns can give the file away:
        // it has slotId and none of the other nine.
        QTest::newRow("missing columns")
            << QByteArray()
            << QStringLiteral("CREATE TABLE PageEntryData (slotId TEXT); PRAGMA user_version = 1");
    }

    void badStoresFailAtOpenAndStayUntouched() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, setupSQL);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        // A row of the data table supplies either raw bytes or SQL. An empty setupSQL selects the
        // bytes, so those cases also run without the sqlite3 tool.
        if (setupSQL.isEmpty()) {
            writeFile(path, contents);
        } else {
            if (!SqliteShell::isAvailable())
                QSKIP("the sqlite3 tool is not installed");
            QCOMPARE(SqliteShell::run(path, setupSQL), QString());
        }
        const QByteArray before = readFile(path);

        QString error;
        QVERIFY(!ModelContainer::open(path, &error));
        QVERIFY(!error.isEmpty());
        // Comparing the whole content catches even a small header change, such as a switch of the
        // journal mode made before the file was recognised as foreign.
        QCOMPARE(readFile(path), before);
        QVERIFY(!hasLogFiles(path));
        // The default store still opens, so the program keeps its layout there.
        QVERIFY2(ModelContainer::openDefault(&error), qPrintable(error));
    }

    void damagedRowsFailAtOpen() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        {
            // The container is a temporary that dies at the end of this statement; the shared
            // context alone keeps the store usable. The scope then drops the context, so that the
            // rows are in the main file when it is read below.
            std::shared_ptr<ModelContext> context = ModelContainer::open(path)->mainContext();
            // Slots are laid out 35 to a page: row 199 becomes page 5, position 24. The 200 rows
            // are there to make the file grow past the part that is kept intact.
            for (int i = 0; i < 200; ++i)
                context->insert(row(PageEntryData::makeSlotId(i / 35, i % 35), QStringLiteral("empty")));
            QVERIFY(context->save());
        }
        // The header and schema stay sound; the pages after them are overwritten.
        QByteArray bytes = readFile(path);
        QVERIFY(bytes.size() > 3 * 4096);
        // The first 8192 bytes stay and the rest is replaced by as many bytes, so the file keeps
        // its size. A check that stopped at the header, version and columns would accept it; the
        // rows themselves have to be read.
        bytes.replace(2 * 4096, bytes.size() - 2 * 4096, QByteArray(bytes.size() - 2 * 4096, '\x5a'));
        writeFile(path, bytes);

        QString error;
        QVERIFY(!ModelContainer::open(path, &error));
        QVERIFY2(!error.isEmpty(), qPrintable(error));
        QCOMPARE(readFile(path), bytes);
    }

    void unusablePlacesFailAtOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder is a plain file") << QStringLiteral("plainFileAsFolder");
        QTest::newRow("path is a folder") << QStringLiteral("folder");
    }

    void unusablePlacesFailAtOpen() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path;
        // In this case a parent of the path is a file, so no folder can be made for the store. In
        // the other case the path itself is taken by a folder.
        if (kind == QLatin1String("plainFileAsFolder")) {
            writeFile(dir.filePath(QStringLiteral("Korvel")), "not a folder");
            path = dir.filePath(QStringLiteral("Korvel/Data.store"));
        } else {
            path = dir.filePath(QStringLiteral("Data.store"));
            QVERIFY(QDir().mkpath(path));
        }
        QString error;
        QVERIFY(!ModelContainer::open(path, &error));
        QVERIFY(!error.isEmpty());
    }

    void readOnlyFileFailsAtOpen() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        QVERIFY(ModelContainer::open(path));
        // Declared after dir, so it is destroyed first and the file is writable again before the
        // temporary folder is removed.
        ReadOnlyFile readOnly(path);
        if (!readOnly.isReadOnly())
            QSKIP("this process can write every file");
        QString error;
        QVERIFY(!ModelContainer::open(path, &error));
        // The text is SQLite's own wording, so the test also shows that the cause reaches the
        // caller and is not replaced by a general message.
        QVERIFY2(error.contains(QLatin1String("readonly"), Qt::CaseInsensitive), qPrintable(error));
    }

    void lockedDatabaseFailsAtOpen() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        QVERIFY(ModelContainer::open(path));
        SqliteLock lock(path, SqliteLock::Kind::exclusive);
        QVERIFY(lock.isHeld());
        QString error;
        QVERIFY(!ModelContainer::open(path, &error));
        QVERIFY2(error.contains(QLatin1String("locked"), Qt::CaseInsensitive), qPrintable(error));

        lock.release();
        // The same path opens once the lock is gone, so the lock was the reason for the refusal
        // and the failed attempt left nothing in the way.
        QVERIFY(ModelContainer::open(path, &error));
    }

    void defaultStoreLivesInTheProgramFolder() {
        QCOMPARE(ModelContainer::defaultStorePath(),
                 Paths::applicationSupport() + QStringLiteral("/Korvel/default.store"));
        // Starts without the program's folder, so openDefault has to create the missing folders as
        // well as the file. The call also succeeds if the folder was not there.
        QVERIFY(QDir(Paths::applicationSupport()).removeRecursively());
        QString error;
        auto container = ModelContainer::openDefault(&error);
        QVERIFY2(container, qPrintable(error));
        QVERIFY(QFileInfo::exists(ModelContainer::defaultStorePath()));
    }

    void rowsKeepEveryValueExactly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        std::shared_ptr<ModelContext> context = ModelContainer::open(path)->mainContext();

        PageEntryData folder = row(QStringLiteral("page-1-pos-2"), QStringLiteral("folder"));
        folder.pageIndex = 1;
        folder.position = 2;
        folder.folderId = QStringLiteral("F-1");
        // A name that is present but empty must stay distinct from no name at all; the row called
        // unnamed below covers the absent one.
        folder.folderName = QString(QLatin1String(""));
        // The members are out of alphabetical order and contain quotes, SQL text and non-ASCII
        // letters, so sorting, unescaped SQL or a narrow encoding would each change the list.
        folder.appPaths = {QStringLiteral("/Apps/Z.app"),
                           QStringLiteral("/Apps/it's \"quoted\"'); DROP TABLE x;--.app"),
                           QStringLiteral("/Apps/Ünïcødé 应用.app"), QStringLiteral("/Apps/A.app")};
        folder.updatedAt = QDateTime::fromMSecsSinceEpoch(1'800'000'000'999, Qt::UTC);
        PageEntryData unnamed = row(QStringLiteral("page-0-pos-0"), QStringLiteral("folder"));
        unnamed.folderId = QStringLiteral("F-2");
        PageEntryData app = row(QStringLiteral("page-0-pos-1"), QStringLiteral("app"));
        app.position = 1;
        app.appPath = QStringLiteral("/Apps/Z.app");
        for (const PageEntryData& entry : {folder, unnamed, app})
            context->insert(entry);
        QString error;
        QVERIFY2(context->save(&error), qPrintable(error));
        QVERIFY(!context->hasChanges());

        // Drop the container and open the file again: everything comes back as written.
        context.reset();
        context = ModelContainer::open(path)->mainContext();
        const QList<PageEntryData> rows = *context->fetchAll(ModelContext::Order::bySlot);
        // The rows went in as folder, unnamed, app and come back by place: page 0 position 0, page
        // 0 position 1, then page 1 position 2.
        QCOMPARE(rows, (QList<PageEntryData>{unnamed, app, folder}));
        QVERIFY(rows[2].folderName && rows[2].folderName->isEmpty());
        QVERIFY(!rows[0].folderName);

        if (SqliteShell::isAvailable()) {
            // Shows the stored form: an absent name is NULL, giving 1, an empty one is not, giving
            // 0. Times are UTC text with milliseconds, so 1'700'000'000'123 becomes
            // 2023-11-14T22:13:20.123Z.
            QCOMPARE(SqliteShell::run(
                         path, QStringLiteral("SELECT folderName IS NULL, updatedAt FROM PageEntryData "
                                              "WHERE kind = 'folder' ORDER BY slotId")),
                     QStringLiteral("1|2023-11-14T22:13:20.123Z\n0|2027-01-15T08:00:00.999Z"));
        }
    }

    void failedSaveWritesNothingOfIt_data() {
        QTest::addColumn<bool>("writerBlocks");
        QTest::newRow("last statement refused") << false;
        QTest::newRow("writes blocked by another writer") << true;
    }

    void failedSaveWritesNothingOfIt() {
        QFETCH(bool, writerBlocks);
        if (!SqliteShell::isAvailable())
            QSKIP("the sqlite3 tool is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        std::shared_ptr<ModelContext> context = ModelContainer::open(path)->mainContext();
        context->insert(row(QStringLiteral("page-0-pos-0"), QStringLiteral("empty")));
        context->insert(row(QStringLiteral("page-0-pos-1"), QStringLiteral("empty")));
        QVERIFY(context->save());
        const QList<PageEntryData> before = *context->fetchAll(ModelContext::Order::bySlot);

        // Another program makes the last insert of the next save fail, or holds the write lock.
        std::optional<SqliteLock> writer;
        // The two cases fail at different depths. The write lock keeps the save from writing at
        // all, while the trigger lets the removal and the update through and refuses the insert,
        // so work already done in the transaction has to be rolled back.
        if (writerBlocks) {
            writer.emplace(path, SqliteLock::Kind::write);
            QVERIFY(writer->isHeld());
        } else {
            QCOMPARE(
                SqliteShell::run(path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PageEntryData "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                QString());
        }
        PageEntryData changed = before[1];
        changed.kind = QStringLiteral("app");
        context->remove(QStringLiteral("page-0-pos-0"));
        context->update(changed);
        context->insert(row(QStringLiteral("page-0-pos-2"), QStringLiteral("empty")));
        QString error;
        QVERIFY(!context->save(&error));
        QVERIFY2(error.contains(writerBlocks ? QLatin1String("locked") : QLatin1String("refused")),
                 qPrintable(error));
        // A failed save also discards its pending changes. If they were kept, the save below would
        // repeat them: pos-0 would vanish, pos-1 would become an app and pos-2 would appear.
        QVERIFY(!context->hasChanges());
        QCOMPARE(*context->fetchAll(ModelContext::Order::bySlot), before);

        // The next save carries only its own changes.
        if (writerBlocks)
            writer.reset();
        else
            QCOMPARE(SqliteShell::run(path, QStringLiteral("DROP TRIGGER refuse")), QString());
        context->insert(row(QStringLiteral("page-0-pos-3"), QStringLiteral("empty")));
        QVERIFY2(context->save(&error), qPrintable(error));
        QCOMPARE(SqliteShell::run(
                     path, QStringLiteral("SELECT slotId || ':' || kind FROM PageEntryData ORDER BY slotId")),
                 QStringLiteral("page-0-pos-0:empty\npage-0-pos-1:empty\npage-0-pos-3:empty"));
    }
};

// Supplies a main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_ModelContainer)
#include "tst_ModelContainer.moc"
