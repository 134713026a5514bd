// A process that saves the layout in a loop is killed with SIGKILL at twenty points: every time the
// store opens through all its checks and holds exactly one whole saved layout, the last one the
// process reported or the one it was committing.
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const char* const saveLoopSwitch = "--save-in-a-loop";
constexpr int itemsPerPage = 100;

// The number of cells of generation `g`: the sizes vary, so saves insert and delete rows too.
int cellCount(int g) {
    return 20 + (g % 4) * 7;
}

AppInfo app(int g, const QString& name) {
    AppInfo info;
    info.name = name;
    info.url = QStringLiteral("/Apps/g%1-%2.app").arg(g).arg(name);
    return info;
}

// Generation `g` of the grid: a folder named after it, then apps; every row names its generation.
void saveGeneration(SwiftDataLayoutStore& store, int g) {
    FolderInfo folder;
    folder.id = QStringLiteral("F");
    folder.name = QStringLiteral("g%1").arg(g);
    folder.apps = {app(g, QStringLiteral("m1")), app(g, QStringLiteral("m2"))};
    QList<LauncherItem> items{LauncherItem::folder(folder)};
    for (int i = 1; i < cellCount(g); ++i)
        items.append(LauncherItem::app(app(g, QString::number(i))));
    store.saveOrder(items, {folder}, itemsPerPage);
}

// The child: saves generation after generation, reporting each on standard output, until killed.
int saveInALoop(const QString& path, int firstGeneration) {
    QString error;
    const std::unique_ptr<ModelContainer> container = ModelContainer::open(path, &error);
    if (!container) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
        return 1;
    }
    SwiftDataLayoutStore store(container->mainContext());
    for (int g = firstGeneration;; ++g) {
        saveGeneration(store, g);
        std::printf("saved %d\n", g);
        std::fflush(stdout);
    }
}

// The generation a row belongs to, or -1.
int generationOf(const PageEntryData& row) {
    static const QRegularExpression pattern(QStringLiteral("^(?:/Apps/)?g(\\d+)"));
    const QString named = row.kind == QLatin1String("folder") ? row.folderName.value_or(QString())
                                                              : row.appPath.value_or(QString());
    const QRegularExpressionMatch match = pattern.match(named);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class tst_LayoutStoreKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSavingLeavesOneWholeLayout() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.store"));
        for (int run = 0; run < 20; ++run) {
            const int firstGeneration = run * 1000;
            const int reportsBeforeKill = 1 + run % 7;
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(saveLoopSwitch), path, QString::number(firstGeneration)});
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            QByteArray reports;
            while (reports.count('\n') < reportsBeforeKill) {
                QVERIFY2(child.waitForReadyRead(30'000), child.readAllStandardError().constData());
                reports += child.readAllStandardOutput();
            }
            child.kill();
            QVERIFY(child.waitForFinished(30'000));
            reports += child.readAllStandardOutput();
            const QList<QByteArray> lines = reports.trimmed().split('\n');
            const int lastReported = lines.last().mid(int(qstrlen("saved "))).toInt();
            QCOMPARE(lastReported, firstGeneration + int(lines.size()) - 1);

            QString error;
            const std::unique_ptr<ModelContainer> container = ModelContainer::open(path, &error);
            QVERIFY2(container, qPrintable(error));
            const QList<PageEntryData> rows =
                *container->mainContext()->fetchAll(ModelContext::Order::bySlot);
            QVERIFY(!rows.isEmpty());
            const int stored = generationOf(rows.first());
            QVERIFY2(stored == lastReported || stored == lastReported + 1,
                     qPrintable(QStringLiteral("stored %1, last reported %2").arg(stored).arg(lastReported)));
            QCOMPARE(rows.size(), cellCount(stored));
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QCOMPARE(rows[i].slotId, PageEntryData::makeSlotId(0, int(i)));
                QCOMPARE(generationOf(rows[i]), stored);
            }
            QCOMPARE(rows.first().appPaths.size(), 2);
        }
    }
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], saveLoopSwitch) == 0)
        return saveInALoop(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    tst_LayoutStoreKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LayoutStoreKill.moc"
