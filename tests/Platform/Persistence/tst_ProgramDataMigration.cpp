#include "Platform/Persistence/ProgramDataMigration.h"

#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/ModelContext.h"
#include "Features/Launcher/Data/PageEntryData.h"
#include "Host/Paths.h"
#include "Support/LogText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Real files in the old places of the test's own data folder, moved by the start-up step.
class tst_ProgramDataMigration : public QObject {
    Q_OBJECT

    QString m_support;
    QString m_data;

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString oldPath(const QString& name) const { return m_support + u'/' + name; }
    QString newPath(const QString& name) const { return m_data + u'/' + name; }

private Q_SLOTS:
    void init() {
        m_support = Paths::applicationSupport();
        m_data = Paths::programData();
        QDir(m_support).removeRecursively();
    }

    // The collections of an earlier version, written by the store at its old place, are read at the
    // new one after the move; nothing is left behind and the old folder is gone.
    void collectionsMoveAndStayReadable() {
        AppCollectionStore old(oldPath(QStringLiteral("DockContainers/containers.json")));
        QVERIFY(old.upsert({QStringLiteral("work"),
                            QStringLiteral("Work"),
                            {QStringLiteral("/A.app")},
                            {},
                            QDateTime::currentDateTimeUtc()}));
        QVERIFY(old.upsert(
            {QStringLiteral("play"), QStringLiteral("Play"), {}, {}, QDateTime::currentDateTimeUtc()}));
        old.setActiveID(QStringLiteral("play"));
        const QByteArray backup = readFile(oldPath(QStringLiteral("DockContainers/containers.json.bak")));
        QVERIFY(!backup.isEmpty());

        ProgramDataMigration::run();
        AppCollectionStore moved;
        QCOMPARE(moved.fileURL(), newPath(QStringLiteral("DockContainers/containers.json")));
        QCOMPARE(moved.load().size(), 2);
        QCOMPARE(moved.activeID(), QStringLiteral("play"));
        QCOMPARE(readFile(newPath(QStringLiteral("DockContainers/containers.json.bak"))), backup);
        QVERIFY(!QFileInfo::exists(oldPath(QStringLiteral("DockContainers"))));

        // A second start finds nothing to move and changes nothing.
        ProgramDataMigration::run();
        QCOMPARE(moved.load().size(), 2);
    }

    // Collections at both places: the new ones stay, the old ones are neither merged nor deleted.
    void nothingIsReplaced() {
        writeFile(oldPath(QStringLiteral("DockContainers/containers.json")), "old");
        writeFile(oldPath(QStringLiteral("DockContainers/state.json")), "old state");
        writeFile(newPath(QStringLiteral("DockContainers/containers.json")), "new");
        const qsizetype before = logLines(QStringLiteral("storage.move: ")).size();

        ProgramDataMigration::run();
        QCOMPARE(readFile(newPath(QStringLiteral("DockContainers/containers.json"))), QByteArray("new"));
        QCOMPARE(readFile(oldPath(QStringLiteral("DockContainers/containers.json"))), QByteArray("old"));
        QCOMPARE(readFile(newPath(QStringLiteral("DockContainers/state.json"))), QByteArray("old state"));
        QVERIFY(!QFileInfo::exists(oldPath(QStringLiteral("DockContainers/state.json"))));
        const QStringList lines = logLines(QStringLiteral("storage.move: ")).mid(before);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().contains(QStringLiteral(" exists; ")));
    }

    // The fallback store moves with its write-ahead log, so the rows not yet in the store file come
    // along: the moved store opens with every row.
    void theFallbackStoreMovesWithItsLog() {
        const QString old = oldPath(QStringLiteral("default.store"));
        QVERIFY(QDir().mkpath(m_support));
        std::unique_ptr<ModelContainer> container = ModelContainer::open(old);
        QVERIFY(container);
        PageEntryData row;
        row.slotId = PageEntryData::makeSlotId(0, 0);
        row.pageIndex = 0;
        row.position = 0;
        row.kind = QStringLiteral("empty");
        row.createdAt = row.updatedAt = QDateTime::currentDateTimeUtc();
        container->mainContext()->insert(row);
        QVERIFY(container->mainContext()->save());
        QVERIFY(QFileInfo::exists(old + QStringLiteral("-wal")));
        // Copies taken while the store is open keep the log beside it, as a crash would leave them.
        for (const char* suffix : {"", "-wal", "-shm"})
            QVERIFY(QFile::copy(old + QLatin1String(suffix),
                                old + QStringLiteral(".copy") + QLatin1String(suffix)));
        container.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(old + QLatin1String(suffix));
            QVERIFY(QFile::rename(old + QStringLiteral(".copy") + QLatin1String(suffix),
                                  old + QLatin1String(suffix)));
        }

        ProgramDataMigration::run();
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(!QFileInfo::exists(old + QStringLiteral("-wal")));
        std::unique_ptr<ModelContainer> moved = ModelContainer::openDefault();
        QVERIFY(moved);
        QCOMPARE(moved->path(), newPath(QStringLiteral("default.store")));
        QCOMPARE(moved->mainContext()->fetchAll(ModelContext::Order::unsorted)->size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_ProgramDataMigration)
#include "tst_ProgramDataMigration.moc"
