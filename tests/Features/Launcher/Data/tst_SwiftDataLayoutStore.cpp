/*
 * Drives SwiftDataLayoutStore against a real SQLite file and checks the grid it gives back, the
 * rows it leaves and how many statements it spends. Before each test, init makes an empty file, a
 * container and a store whose clock reads m_now; the tests look at the rows through the same
 * context the store writes through. A save turns the list of cells into rows keyed by page and
 * position, and a load turns rows back into cells, using callbacks for hidden paths and for apps
 * that are not installed. Tests about cost take the statement count, or attach the statement log,
 * after their setup saves. Failures are forced by holding the write lock.
 */
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/NoopLayoutStore.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"
#include "Host/Paths.h"
#include "Support/LogText.h"
#include "Support/SqliteLock.h"
#include "Support/SqliteShell.h"
#include "Support/SqliteStatementLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name is derived from the path, so /Apps/A.app is called A and two calls with one path
// describe the same app.
AppInfo app(const QString& path) {
    AppInfo info;
    info.name = QFileInfo(path).completeBaseName();
    info.url = path;
    return info;
}

// The members keep the order given, which the store must preserve. No creation time is set here; a
// loaded folder gets its time from its row.
FolderInfo folder(const QString& id, const QString& name, const QStringList& members) {
    FolderInfo info;
    info.id = id;
    info.name = name;
    for (const QString& path : members)
        info.apps.append(app(path));
    return info;
}

// Reduces cells to their ids, which carry kind and identity together: app_ and the path, folder_
// and the folder id, or empty_ and a token.
QStringList ids(const QList<LauncherItem>& items) {
    QStringList result;
    for (const LauncherItem& item : items)
        result.append(item.id());
    return result;
}

QStringList urls(const QList<AppInfo>& apps) {
    QStringList result;
    for (const AppInfo& info : apps)
        result.append(info.url);
    return result;
}

// Counts seconds from a fixed instant, so expected times can be written out: at(0) is
// 2025-06-15T15:06:40Z and at(60) is one minute later.
QDateTime at(int second) {
    return QDateTime::fromMSecsSinceEpoch(1'750'000'000'000 + second * 1000, Qt::UTC);
}

// A row as a hand-edited store may hold it: kind, appPath, folderId, folderName, member paths; "-"
// stands for an absent value.
PageEntryData storedRow(int position, const QString& spec) {
    // For example, folder|-|F|Box|/A.app,/B.app is a folder row with no appPath, the id F, the
    // name Box and two members. Trailing fields may be left out: app|/A.app has no folder fields.
    const QStringList fields = spec.split(QLatin1Char('|'));
    // A field beyond the end of the spec counts as "-", so it is absent too. An empty field is a
    // present, empty value, which is how a folder with an empty name is written.
    auto optional = [&](int i) -> std::optional<QString> {
        if (fields.value(i, QStringLiteral("-")) == QLatin1String("-"))
            return std::nullopt;
        return fields[i];
    };
    PageEntryData row;
    // These rows are laid out ten to a page, so position 12 becomes page 1, position 2. The tests
    // here stay below ten, on page 0.
    row.pageIndex = position / 10;
    row.position = position % 10;
    row.slotId = PageEntryData::makeSlotId(row.pageIndex, row.position);
    row.kind = fields.value(0);
    row.appPath = optional(1);
    row.folderId = optional(2);
    row.folderName = optional(3);
    // An empty last field gives a list with one empty path, not an empty list. Nothing exists at
    // that path, so the load is expected to drop it.
    if (optional(4))
        row.appPaths = fields[4].split(QLatin1Char(','));
    // Each row gets the time of its own position, so a test can tell whether a save touched it.
    row.createdAt = at(position);
    row.updatedAt = at(position);
    return row;
}

// The statements of `log` that read or write the layout rows, with BEGIN and COMMIT.
QStringList rowStatements(const SqliteStatementLog& log) {
    QStringList found;
    for (const QString& sql : log.statements()) {
        if (sql.contains(QLatin1String("PageEntryData")) || sql == QLatin1String("BEGIN") ||
            sql == QLatin1String("COMMIT"))
            found.append(sql.section(QLatin1Char(' '), 0, 0) + sql.section(QLatin1String("WHERE"), 1));
    }
    return found;
}

// Ten apps, then two holes.
QList<LauncherItem> tenAppsAndTwoHoles() {
    QList<LauncherItem> items;
    for (int i = 0; i < 10; ++i)
        items.append(LauncherItem::app(app(QStringLiteral("/Apps/%1.app").arg(i))));
    // The tokens only tell the two holes apart in memory. In the list the apps sit at 0 to 9 and
    // the holes at 10 and 11, and the tests below rely on these indexes.
    items.append(LauncherItem::empty(QStringLiteral("a")));
    items.append(LauncherItem::empty(QStringLiteral("b")));
    return items;
}

} // namespace

class tst_SwiftDataLayoutStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One folder serves all tests, so the path is the same each time and init has to remove the
    // file the test before left there.
    QString m_path;
    std::unique_ptr<ModelContainer> m_container;
    // The store's clock. The store calls a lambda that reads this field, so assigning it moves the
    // time for later saves without rebuilding the store.
    QDateTime m_now;
    std::unique_ptr<SwiftDataLayoutStore> m_store;
    // The paths the resolver found on disk, as against those it was merely asked about.
    QStringList m_resolved;
    // The paths of each question to the resolver.
    QList<QStringList> m_asked;

    // The store was built with this same context, so its statement count covers the store's work.
    // Reads made through rows() go through it too, which is why a count is taken next to the save
    // it measures.
    std::shared_ptr<ModelContext> context() const { return m_container->mainContext(); }
    // Ordered by page and position as numbers: index 10 is page-0-pos-10, which an ordering by
    // slot text would put right after pos-1.
    QList<PageEntryData> rows() const { return *context()->fetchAll(ModelContext::Order::bySlot); }

    // Loads the way the launcher does. The first callback answers whether a path is hidden; the
    // second gets a list of unknown paths and returns one answer for each, in the same order.
    std::optional<LayoutOrder> load(const QList<AppInfo>& apps, const QStringList& hidden = {}) {
        return m_store->loadOrder(
            apps, [hidden](const QString& path) { return hidden.contains(path); },
            [this](const QStringList& paths) {
                // As the launcher answers: an app not installed is read from disk, or is gone.
                m_asked.append(paths);
                QList<std::optional<AppInfo>> apps;
                for (const QString& path : paths) {
                    if (!QFileInfo::exists(path)) {
                        // A missing bundle still takes its place in the answer. Leaving it out
                        // would shift the later answers onto the wrong paths.
                        apps.append(std::nullopt);
                        continue;
                    }
                    m_resolved.append(path);
                    AppInfo info = app(path);
                    info.name = QStringLiteral("resolved");
                    apps.append(info);
                }
                return apps;
            });
    }

    // Writes rows directly through the context, bypassing saveOrder, so a test can store kinds and
    // combinations that a save would not produce.
    void storeRows(const QStringList& specs) {
        for (qsizetype i = 0; i < specs.size(); ++i) {
            // An empty spec leaves its slot without a row but still uses up the position: the
            // third spec is at position 2 even if the second is empty.
            if (!specs[i].isEmpty())
                context()->insert(storedRow(int(i), specs[i]));
        }
        QVERIFY(context()->save());
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Data.store"));
        // The file is closed by now, because cleanup dropped the store and the container of the
        // test before. This runs for each row of a data-driven test too, so the rows do not see
        // each other's cells.
        QFile::remove(m_path);
        QString error;
        m_container = ModelContainer::open(m_path, &error);
        QVERIFY2(m_container, qPrintable(error));
        m_now = at(0);
        // The lambda captures this and is called when the store needs the time, so it yields the
        // value m_now has at that moment.
        m_store = std::make_unique<SwiftDataLayoutStore>(context(), [this] { return m_now; });
        m_resolved.clear();
        m_asked.clear();
    }

    void cleanup() {
        // The store goes before the container whose context it uses, and both go before the next
        // init deletes the file.
        m_store.reset();
        m_container.reset();
    }

    void savedGridLoadsBackAndIsReadableInTheFile() {
        const QList<AppInfo> apps{app(QStringLiteral("/Apps/A.app")), app(QStringLiteral("/Apps/B.app")),
                                  app(QStringLiteral("/Apps/C.app")), app(QStringLiteral("/Apps/D.app"))};
        const FolderInfo work = folder(QStringLiteral("F1"), QStringLiteral("Work"),
                                       {QStringLiteral("/Apps/C.app"), QStringLiteral("/Apps/B.app")});
        const QList<LauncherItem> items{LauncherItem::app(apps[0]), LauncherItem::folder(work),
                                        LauncherItem::empty(QStringLiteral("empty-2")),
                                        LauncherItem::app(apps[3])};
        // With three cells to a page, the fourth cell starts the next page and is stored as
        // page-1-pos-0.
        m_store->saveOrder(items, {work}, 3);
        // This count is absolute, while later tests compare counts from before and after. It holds
        // because no test ahead of this one saves a layout; a saving test placed above it would
        // break it.
        QCOMPARE(logLines(QStringLiteral("layout.save:")).size(), 1);
        QVERIFY(logLines(QStringLiteral("layout.save:"))[0].endsWith(
            QLatin1String("] INFO  layout.save: items=4 folders=1")));

        if (SqliteShell::isAvailable()) {
            QCOMPARE(
                SqliteShell::run(m_path, QStringLiteral("SELECT slotId, pageIndex, position, kind, "
                                                        "ifnull(appPath, 'NULL'), ifnull(folderId, 'NULL'), "
                                                        "ifnull(folderName, 'NULL'), appPaths, createdAt "
                                                        "FROM PageEntryData ORDER BY pageIndex, position")),
                QStringLiteral("page-0-pos-0|0|0|app|/Apps/A.app|NULL|NULL|[]|2025-06-15T15:06:40.000Z\n"
                               "page-0-pos-1|0|1|folder|NULL|F1|Work|[\"/Apps/C.app\",\"/Apps/B.app\"]|"
                               "2025-06-15T15:06:40.000Z\n"
                               "page-0-pos-2|0|2|empty|NULL|NULL|NULL|[]|2025-06-15T15:06:40.000Z\n"
                               "page-1-pos-0|1|0|app|/Apps/D.app|NULL|NULL|[]|2025-06-15T15:06:40.000Z"));
        }

        const std::optional<LayoutOrder> order = load(apps);
        QVERIFY(order);
        // The hole went in with the token empty-2 and comes back named after its slot. Tokens are
        // not stored, so the slot id is the identity a loaded hole gets.
        QCOMPARE(ids(order->items),
                 (QStringList{QStringLiteral("app_/Apps/A.app"), QStringLiteral("folder_F1"),
                              QStringLiteral("empty_page-0-pos-2"), QStringLiteral("app_/Apps/D.app")}));
        QCOMPARE(order->folders, QList<FolderInfo>{work});
        // The folder's creation time comes from the row that holds it, here the time of the save.
        QCOMPARE(order->folders[0].createdAt, at(0));
        QCOMPARE(urls(order->apps), urls(apps));
        QCOMPARE(logLines(QStringLiteral("layout.load:")).last().section(QStringLiteral("INFO  "), 1),
                 QStringLiteral("layout.load: slots=4 folders=1 apps=4"));
        // Each stored path is among the installed apps, so nothing had to be looked up on disk.
        QVERIFY(m_resolved.isEmpty());
    }

    void unchangedGridWritesNothing() {
        const FolderInfo games =
            folder(QStringLiteral("G"), QStringLiteral("Games"), {QStringLiteral("/Apps/X.app")});
        m_store->saveOrder({LauncherItem::app(app(QStringLiteral("/Apps/A.app"))),
                            LauncherItem::folder(games), LauncherItem::empty(QStringLiteral("one"))},
                           {games}, 35);
        const QByteArray bytes = [&] {
            QFile file(m_path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QDateTime modified = QFileInfo(m_path).lastModified();
        const qint64 statements = context()->rowStatementCount();
        const qsizetype saveLines = logLines(QStringLiteral("layout.save:")).size();

        // The same grid again, with another empty-cell token (tokens are not stored).
        m_now = at(60);
        m_store->saveOrder({LauncherItem::app(app(QStringLiteral("/Apps/A.app"))),
                            LauncherItem::folder(games), LauncherItem::empty(QStringLiteral("two"))},
                           {games}, 35);
        // No statement on the rows was run, not even a rewrite with equal values, which the
        // comparison of the file's bytes might not show.
        QCOMPARE(context()->rowStatementCount(), statements);
        QCOMPARE(QFileInfo(m_path).lastModified(), modified);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QCOMPARE(logLines(QStringLiteral("layout.save:")).size(), saveLines);
    }

    void movedCellUpdatesOnlyItsRows() {
        QList<LauncherItem> items;
        for (int i = 0; i < 10; ++i)
            items.append(LauncherItem::app(app(QStringLiteral("/Apps/%1.app").arg(i))));
        m_store->saveOrder(items, {}, 4);
        const qint64 statements = context()->rowStatementCount();

        m_now = at(60);
        items.move(2, 3); // the cells at 2 and 3 swap
        m_store->saveOrder(items, {}, 4);
        // Two updates for two swapped cells: a row belongs to a slot, so a move rewrites what both
        // slots hold and leaves the other eight rows alone.
        QCOMPARE(context()->rowStatementCount() - statements, 2);
        for (const PageEntryData& row : rows()) {
            const bool moved =
                row.slotId == QLatin1String("page-0-pos-2") || row.slotId == QLatin1String("page-0-pos-3");
            // The rewritten rows get the new time as updatedAt. createdAt stays, because the
            // slot's row was updated in place and not deleted and inserted again.
            QCOMPARE(row.updatedAt, moved ? at(60) : at(0));
            QCOMPARE(row.createdAt, at(0));
        }
        QCOMPARE(rows()[2].appPath, std::optional<QString>(QStringLiteral("/Apps/3.app")));
    }

    void folderChangesComeFromTheFolderList() {
        FolderInfo stale =
            folder(QStringLiteral("F"), QStringLiteral("Old"), {QStringLiteral("/Apps/A.app")});
        FolderInfo current = folder(QStringLiteral("F"), QStringLiteral("New"),
                                    {QStringLiteral("/Apps/B.app"), QStringLiteral("/Apps/A.app")});
        // Has the same id as current but comes later in the list. The first folder with an id
        // wins, so this name must not be stored.
        FolderInfo shadow = folder(QStringLiteral("F"), QStringLiteral("Shadow"), {});
        // The cell carries an outdated copy of the folder. The save uses the cell for its place
        // and id, and takes name and members from the folder list.
        m_store->saveOrder({LauncherItem::folder(stale)}, {current, shadow}, 35);
        QCOMPARE(rows()[0].folderName, std::optional<QString>(QStringLiteral("New")));
        QCOMPARE(rows()[0].appPaths,
                 (QStringList{QStringLiteral("/Apps/B.app"), QStringLiteral("/Apps/A.app")}));

        // A folder missing from the list is stored as the cell carries it; reordering members is a change.
        m_now = at(5);
        // Swaps the members of the local copy, then passes it in the cell with an empty folder
        // list. The set of members is unchanged, so just a comparison that respects order sees a
        // difference.
        std::swap(current.apps[0], current.apps[1]);
        m_store->saveOrder({LauncherItem::folder(current)}, {}, 35);
        QCOMPARE(rows()[0].appPaths,
                 (QStringList{QStringLiteral("/Apps/A.app"), QStringLiteral("/Apps/B.app")}));
        QCOMPARE(rows()[0].updatedAt, at(5));
    }

    void pageSizeChangeReKeysRowsInPlace() {
        QList<LauncherItem> items;
        for (int i = 0; i < 5; ++i)
            items.append(LauncherItem::app(app(QStringLiteral("/Apps/%1.app").arg(i))));
        m_store->saveOrder(items, {}, 3); // page-0-pos-0..2, page-1-pos-0..1
        m_now = at(60);
        // Traced by slot: pos-0 and pos-1 of page 0 keep apps 0 and 1. page-1-pos-0 held app 3 and
        // now holds app 2, and page-1-pos-1 goes from 4 to 3, so both are updated. page-2-pos-0 is
        // new and takes app 4, while page-0-pos-2 no longer exists in the layout and is deleted.
        m_store->saveOrder(items, {}, 2); // page-0-pos-0..1, page-1-pos-0..1, page-2-pos-0

        QStringList seen;
        for (const PageEntryData& row : rows()) {
            // Writes each row as slot=app with c for createdAt and u for updatedAt, each as the
            // seconds of the first or second save. c0 u60 is a row updated in place, and c60 u60
            // is an inserted one.
            seen.append(QStringLiteral("%1=%2 c%3 u%4")
                            .arg(row.slotId, QFileInfo(*row.appPath).completeBaseName())
                            .arg(row.createdAt == at(0) ? 0 : 60)
                            .arg(row.updatedAt == at(0) ? 0 : 60));
        }
        QCOMPARE(seen, (QStringList{
                           QStringLiteral("page-0-pos-0=0 c0 u0"), QStringLiteral("page-0-pos-1=1 c0 u0"),
                           QStringLiteral("page-1-pos-0=2 c0 u60"), QStringLiteral("page-1-pos-1=3 c0 u60"),
                           QStringLiteral("page-2-pos-0=4 c60 u60")}));
    }

    void shorterGridDeletesAndEmptyGridIsNeverSaved() {
        QList<LauncherItem> items;
        for (int i = 0; i < 4; ++i)
            items.append(LauncherItem::empty(QString::number(i)));
        m_store->saveOrder(items, {}, 35);
        // Two cells instead of four: the rows of pos-2 and pos-3 have to be deleted, since a load
        // would otherwise bring them back.
        m_store->saveOrder(items.mid(0, 2), {}, 35);
        QCOMPARE(rows().size(), 2);
        const qsizetype saveLines = logLines(QStringLiteral("layout.save:")).size();
        const qint64 statements = context()->rowStatementCount();
        // An empty list of cells is ignored even though a folder is passed with it. The stored
        // grid survives, and there is neither a statement nor a log line.
        m_store->saveOrder({}, {folder(QStringLiteral("F"), QStringLiteral("F"), {})}, 35);
        QCOMPARE(rows().size(), 2);
        QCOMPARE(context()->rowStatementCount(), statements);
        QCOMPARE(logLines(QStringLiteral("layout.save:")).size(), saveLines);
    }

    void loadTurnsRowsIntoCells_data() {
        // Specs in the form storedRow reads, one for each position. The other columns are the
        // input for the load and the expected result: cells as ids, folders as id:name:members.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("folders"); // "id:name:members"
        QTest::addColumn<QStringList>("apps");

        const QStringList ab{QStringLiteral("/A.app"), QStringLiteral("/B.app")};
        // Two ways to become a hole: the app is neither installed nor on disk, or the row has no
        // path at all. Both keep their place, so the cells after them do not move.
        QTest::newRow("removed bundle becomes a hole with its slot id")
            << QStringList{QStringLiteral("app|/Gone.app"), QStringLiteral("app|/A.app"),
                           QStringLiteral("app|-")}
            << ab << QStringList{}
            << QStringList{QStringLiteral("empty_page-0-pos-0"), QStringLiteral("app_/A.app"),
                           QStringLiteral("empty_page-0-pos-2")}
            << QStringList{} << ab;
        // The folder comes after the app in the grid and still wins, so the members of the folders
        // must be known before the app cells are decided.
        QTest::newRow("app also in a folder is a hole")
            << QStringList{QStringLiteral("app|/A.app"), QStringLiteral("folder|-|F|Box|/A.app")} << ab
            << QStringList{} << QStringList{QStringLiteral("empty_page-0-pos-0"), QStringLiteral("folder_F")}
            << QStringList{QStringLiteral("F:Box:/A.app")} << ab;
        // Hiding takes an app out of folders and cells but not out of the returned app list, which
        // still has both. Folder G loses its last member and stays as an empty folder.
        QTest::newRow("hidden apps leave folders and cells")
            << QStringList{QStringLiteral("folder|-|F|Box|/B.app,/A.app"),
                           QStringLiteral("folder|-|G|All hidden|/B.app,/Gone.app"),
                           QStringLiteral("app|/B.app")}
            << ab << QStringList{QStringLiteral("/B.app")}
            << QStringList{QStringLiteral("folder_F"), QStringLiteral("folder_G"),
                           QStringLiteral("empty_page-0-pos-2")}
            << QStringList{QStringLiteral("F:Box:/A.app"), QStringLiteral("G:All hidden:")} << ab;
        // Kinds are compared exactly, so Folder with a capital is unknown, and a folder without an
        // id is dropped as well. Members of dropped rows do not count as being in a folder: /A.app
        // still gets its cell. The last hole is the second cell in the list but keeps the id of
        // its stored slot, pos-5.
        QTest::newRow("unknown kinds add no cell and gaps close up")
            << QStringList{QStringLiteral("Folder|-|F|X|/A.app"), QString(),
                           QStringLiteral("launcher|/A.app"),     QStringLiteral("folder|-|-|No id|/A.app"),
                           QStringLiteral("app|/A.app"),          QStringLiteral("empty")}
            << ab << QStringList{}
            << QStringList{QStringLiteral("app_/A.app"), QStringLiteral("empty_page-0-pos-5")}
            << QStringList{} << ab;
        // An absent name and an empty one are different values in the row and lead to different
        // names here.
        QTest::newRow("absent folder name is Untitled, empty name stays")
            << QStringList{QStringLiteral("folder|-|F|-|"), QStringLiteral("folder|-|G||")} << ab
            << QStringList{} << QStringList{QStringLiteral("folder_F"), QStringLiteral("folder_G")}
            << QStringList{QStringLiteral("F:Untitled:"), QStringLiteral("G::")} << ab;
        // With no installed apps given, the app list is built from the app cells that could be
        // resolved. /A.app is gone and /B.app belongs to the folder, although it is missing from
        // disk, so both are holes and the bundle on disk remains.
        QTest::newRow("no installed apps: the top-level apps are returned")
            << QStringList{QStringLiteral("app|/A.app"), QStringLiteral("folder|-|F|Box|/B.app"),
                           QStringLiteral("app|@disk"), QStringLiteral("app|/B.app")}
            << QStringList{} << QStringList{}
            << QStringList{QStringLiteral("empty_page-0-pos-0"), QStringLiteral("folder_F"),
                           QStringLiteral("app_@disk"), QStringLiteral("empty_page-0-pos-3")}
            << QStringList{QStringLiteral("F:Box:")} << QStringList{QStringLiteral("@disk")};
        // The resolved app joins its folder in its stored place, but the returned app list stays
        // as the caller passed it.
        QTest::newRow("bundle on disk is resolved, in folders too")
            << QStringList{QStringLiteral("folder|-|F|Box|@disk,/A.app")} << ab << QStringList{}
            << QStringList{QStringLiteral("folder_F")} << QStringList{QStringLiteral("F:Box:@disk,/A.app")}
            << ab;
        // The first of each wins. The second folder F turns into a hole, its name and members are
        // ignored, and so its listing of /A.app does not take the app out of the grid. The second
        // /A.app is a hole too.
        QTest::newRow("duplicate cells load once")
            << QStringList{QStringLiteral("folder|-|F|Box|/B.app"), QStringLiteral("app|/A.app"),
                           QStringLiteral("folder|-|F|Other|/A.app"), QStringLiteral("app|/A.app")}
            << ab << QStringList{}
            << QStringList{QStringLiteral("folder_F"), QStringLiteral("app_/A.app"),
                           QStringLiteral("empty_page-0-pos-2"), QStringLiteral("empty_page-0-pos-3")}
            << QStringList{QStringLiteral("F:Box:/B.app")} << ab;
    }

    // One question for every stored path that is shown and not installed, each path once, in the
    // order of the rows; installed and hidden paths are never asked about.
    void theResolverIsAskedOnceForTheUnknownPaths() {
        QTemporaryDir disk;
        const QString diskApp = disk.filePath(QStringLiteral("Disk.app"));
        QVERIFY(QDir().mkpath(diskApp));
        storeRows({QStringLiteral("folder|-|F|Box|%1,/A.app,/Hidden.app").arg(diskApp),
                   QStringLiteral("app|/Gone.app"), QStringLiteral("app|%1").arg(diskApp),
                   QStringLiteral("app|/Hidden.app"), QStringLiteral("app|/A.app")});
        const std::optional<LayoutOrder> order =
            load({app(QStringLiteral("/A.app"))}, {QStringLiteral("/Hidden.app")});
        QVERIFY(order);
        // One call with two paths. The bundle on disk is stored in the folder and as a cell but
        // asked about once, and it comes first because the folder's row does. /A.app is installed
        // and /Hidden.app is hidden, so neither is in the question.
        QCOMPARE(m_asked, (QList<QStringList>{{diskApp, QStringLiteral("/Gone.app")}}));
        // Four holes for different reasons: /Gone.app does not exist, the bundle on disk and
        // /A.app are already in the folder, and /Hidden.app is hidden.
        QCOMPARE(ids(order->items),
                 (QStringList{QStringLiteral("folder_F"), QStringLiteral("empty_page-0-pos-1"),
                              QStringLiteral("empty_page-0-pos-2"), QStringLiteral("empty_page-0-pos-3"),
                              QStringLiteral("empty_page-0-pos-4")}));
        QCOMPARE(urls(order->folders.first().apps), (QStringList{diskApp, QStringLiteral("/A.app")}));

        m_asked.clear();
        QVERIFY(load({app(QStringLiteral("/A.app")), app(QStringLiteral("/Gone.app")), app(diskApp)},
                     {QStringLiteral("/Hidden.app")}));
        // With all the shown paths installed the resolver is not called at all; a call with an
        // empty list would have left an entry here.
        QVERIFY(m_asked.isEmpty());
    }

    void loadTurnsRowsIntoCells() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, apps);
        QTemporaryDir disk;
        const QString diskApp = disk.filePath(QStringLiteral("Disk.app"));
        // An app bundle is a folder, so an empty one is enough to count as existing.
        QVERIFY(QDir().mkpath(diskApp));
        // The temporary path is known only at run time, so the data rows carry @disk and it is
        // filled in here, in the stored specs and the expected results alike.
        for (QStringList* list : {&stored, &cells, &folders, &apps})
            list->replaceInStrings(QStringLiteral("@disk"), diskApp);

        storeRows(stored);
        QList<AppInfo> installedApps;
        for (const QString& path : installed)
            installedApps.append(app(path));
        const std::optional<LayoutOrder> order = load(installedApps, hidden);
        QVERIFY(order);
        QCOMPARE(ids(order->items), cells);
        QStringList loadedFolders;
        for (const FolderInfo& loaded : order->folders)
            loadedFolders.append(loaded.id + QLatin1Char(':') + loaded.name + QLatin1Char(':') +
                                 urls(loaded.apps).join(QLatin1Char(',')));
        QCOMPARE(loadedFolders, folders);
        QCOMPARE(urls(order->apps), apps);
        // The slots in the log line are stored rows, not resulting cells. In the case with unknown
        // kinds there are six specs, one of them empty, so slots=5 is logged although two cells
        // come out.
        QCOMPARE(logLines(QStringLiteral("layout.load:")).last().section(QStringLiteral("INFO  "), 1),
                 QStringLiteral("layout.load: slots=%1 folders=%2 apps=%3")
                     .arg(stored.size() - stored.count(QString()))
                     .arg(folders.size())
                     .arg(apps.size()));
    }

    void vanishedAppIsStoredAsEmptyNextTime() {
        storeRows({QStringLiteral("app|/Gone.app"), QStringLiteral("app|/A.app")});
        const std::optional<LayoutOrder> order = load({app(QStringLiteral("/A.app"))});
        QVERIFY(order);
        // Saves exactly what the load returned, as the program would after showing the grid. The
        // hole left by the missing app is now written as an empty row without a path.
        m_store->saveOrder(order->items, order->folders, 35);
        QCOMPARE(rows()[0].kind, QStringLiteral("empty"));
        QCOMPARE(rows()[0].appPath, std::nullopt);
        // The row of the app that is still there keeps the time it was stored with, so the save
        // did not touch it.
        QCOMPARE(rows()[1].updatedAt, at(1));
    }

    void nothingStoredLoadsNothing() {
        // An empty table gives no order at all instead of an order with zero cells, so a caller
        // can tell that nothing was saved.
        QVERIFY(!load({app(QStringLiteral("/A.app"))}));
        m_store->saveOrder({LauncherItem::empty(QStringLiteral("x"))}, {}, 35);
        m_store->clearAll();
        QVERIFY(rows().isEmpty());
        QVERIFY(!load({}));
    }

    void withoutPersistenceNothingHappens() {
        const qsizetype lines = logLines(QStringLiteral("layout.")).size();
        // A store built without a context must behave like the one that does nothing: saves and
        // clears are silent, loads return no order, and no layout line reaches the log.
        SwiftDataLayoutStore unpersisted(nullptr);
        NoopLayoutStore noop;
        for (LayoutPersisting* store : std::initializer_list<LayoutPersisting*>{&unpersisted, &noop}) {
            store->saveOrder({LauncherItem::empty(QStringLiteral("x"))}, {}, 35);
            // The callbacks are passed empty, since neither store has rows to ask about.
            QVERIFY(!store->loadOrder({}, {}, {}));
            store->clearAll();
        }
        QCOMPARE(logLines(QStringLiteral("layout.")).size(), lines);
    }

    void lockedStoreFailsLoggedAndLeavesTheRows() {
        m_store->saveOrder({LauncherItem::empty(QStringLiteral("a"))}, {}, 35);
        const QList<PageEntryData> before = rows();
        {
            // Another writer holds the write lock: reads still work, the writes of this save fail.
            SqliteLock lock(m_path, SqliteLock::Kind::write);
            QVERIFY(lock.isHeld());
            // Both the save and the clear are tried under the lock. Neither reports failure to the
            // caller, so the log and the rows are the places where the outcome can be seen.
            m_store->saveOrder(
                {LauncherItem::app(app(QStringLiteral("/A.app"))), LauncherItem::empty(QStringLiteral("b"))},
                {}, 35);
            m_store->clearAll();
        }
        const QStringList saveErrors =
            logLines(QStringLiteral("ERROR SwiftDataLayoutStore.saveOrder failed: "));
        // Exactly one line, counted over the whole log: a failing save in a test ahead of this one
        // would break the check. The test that makes another save fail comes later.
        QCOMPARE(saveErrors.size(), 1);
        QVERIFY2(saveErrors[0].contains(QLatin1String("locked")), qPrintable(saveErrors[0]));
        QCOMPARE(logLines(QStringLiteral("ERROR SwiftDataLayoutStore.clearAll failed: ")).size(), 1);
        QCOMPARE(rows(), before);

        // Once the lock is gone the same save writes all of itself.
        m_store->saveOrder(
            {LauncherItem::app(app(QStringLiteral("/A.app"))), LauncherItem::empty(QStringLiteral("b"))}, {},
            35);
        QCOMPARE(rows().size(), 2);
        QCOMPARE(rows()[0].kind, QStringLiteral("app"));
    }

    void moveAfterALoadWritesOnlyItsRowsWithoutReadingTheTable() {
        QList<LauncherItem> items = tenAppsAndTwoHoles();
        m_store->saveOrder(items, {}, 35);
        // The program starts again: it loads the grid, then the user drags one app into a hole.
        m_store = std::make_unique<SwiftDataLayoutStore>(context(), [this] { return m_now; });
        QList<AppInfo> installed;
        for (const LauncherItem& item : std::as_const(items)) {
            // Holes and folders give no app, so the installed list holds just the ten apps.
            if (const AppInfo* info = item.appInfo())
                installed.append(*info);
        }
        const std::optional<LayoutOrder> order = load(installed);
        QVERIFY(order);
        items = order->items;
        // Attached after the load, so the reads of the load are not in it and a SELECT seen below
        // could come only from the save.
        SqliteStatementLog log(m_path);
        QVERIFY(log.isAttached());
        // App 3 goes to slot 10 and the hole from slot 10 to slot 3, so two rows differ from what
        // was loaded.
        items.swapItemsAt(3, 10);
        m_store->saveOrder(items, {}, 35);
        // The absence of a SELECT is the point: the load has told the store what the rows hold, so
        // the save compares in memory and writes the two updates in one transaction.
        QCOMPARE(rowStatements(log),
                 (QStringList{QStringLiteral("BEGIN"), QStringLiteral("UPDATE slotId = 'page-0-pos-3'"),
                              QStringLiteral("UPDATE slotId = 'page-0-pos-10'"), QStringLiteral("COMMIT")}));

        log.clear();
        m_store->saveOrder(items, {}, 35);
        // Saving the same grid again does not even open a transaction, so the store took over the
        // new rows after its successful save.
        QCOMPARE(rowStatements(log), QStringList());
        QCOMPARE(rows()[10].appPath, std::optional<QString>(QStringLiteral("/Apps/3.app")));
    }

    void failedSaveReadsTheRowsAgainBeforeTheNextOne() {
        QList<LauncherItem> items = tenAppsAndTwoHoles();
        m_store->saveOrder(items, {}, 35);
        items.swapItemsAt(0, 11);
        {
            SqliteLock lock(m_path, SqliteLock::Kind::write);
            QVERIFY(lock.isHeld());
            // This save fails and the file keeps the old rows, so the store can rely neither on
            // the grid it tried to write nor on its earlier picture without reading again.
            m_store->saveOrder(items, {}, 35);
        }
        QCOMPARE(rows()[0].appPath, std::optional<QString>(QStringLiteral("/Apps/0.app")));

        SqliteStatementLog log(m_path);
        QVERIFY(log.isAttached());
        // The grid is now hole, 1 to 4, 6 to 9, hole, app 0. Against the file, slot 0 changes from
        // app 0 to a hole, slots 5 to 10 hold something new and slot 11 is deleted: eight
        // statements. Had the store taken the failed swap as saved, it would leave out slot 0.
        items.removeAt(5);
        m_store->saveOrder(items, {}, 35);
        const QStringList statements = rowStatements(log);
        QVERIFY2(statements.first().startsWith(QLatin1String("SELECT")), qPrintable(statements.join('\n')));
        QCOMPARE(statements.size(), 1 + 2 + 8); // the read, BEGIN and COMMIT, the rows of 0 and 5-11
        QStringList stored;
        for (const PageEntryData& row : rows())
            stored.append(row.appPath ? QFileInfo(*row.appPath).completeBaseName() : row.kind);
        QCOMPARE(stored, (QStringList{QStringLiteral("empty"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                      QStringLiteral("empty"), QStringLiteral("0")}));
    }

    void rowsChangedByAnotherProgramAreReadBeforeTheNextSave() {
        if (!SqliteShell::isAvailable())
            QSKIP("the sqlite3 tool is not installed");
        const QList<LauncherItem> items = tenAppsAndTwoHoles();
        m_store->saveOrder(items, {}, 35);
        // Another process changes the file behind the store's back: slot 4 becomes empty and the
        // rows of slots 10 and 11 disappear.
        QCOMPARE(SqliteShell::run(m_path, QStringLiteral("UPDATE PageEntryData SET kind = 'empty', "
                                                         "appPath = NULL WHERE slotId = 'page-0-pos-4'; "
                                                         "DELETE FROM PageEntryData WHERE position > 9")),
                 QString());

        m_now = at(60);
        // The grid equals the one saved last, so a store that compared it with its memory alone
        // would write nothing and leave the file damaged. All twelve rows must be back afterwards.
        m_store->saveOrder(items, {}, 35);
        QCOMPARE(rows().size(), 12);
        QCOMPARE(rows()[4].appPath, std::optional<QString>(QStringLiteral("/Apps/4.app")));
        // The new time shows that slot 4 was written again by this save.
        QCOMPARE(rows()[4].updatedAt, at(60));
        QCOMPARE(rows()[11].kind, QStringLiteral("empty"));
    }
};

// The tests run in the order of declaration, which the absolute log counts above depend on.
QTEST_GUILESS_MAIN(tst_SwiftDataLayoutStore)
#include "tst_SwiftDataLayoutStore.moc"
