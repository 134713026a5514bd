#include "Features/Launcher/Data/ModelContainer.h"

#include "Host/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int busyTimeoutMilliseconds = 1000;

const QStringList& expectedColumns() {
    static const QStringList columns{QStringLiteral("slotId"),     QStringLiteral("pageIndex"),
                                     QStringLiteral("position"),   QStringLiteral("kind"),
                                     QStringLiteral("appPath"),    QStringLiteral("folderId"),
                                     QStringLiteral("folderName"), QStringLiteral("appPaths"),
                                     QStringLiteral("createdAt"),  QStringLiteral("updatedAt")};
    return columns;
}

// No column has a default value: the store always writes all ten fields.
constexpr const char* createTableSQL = "CREATE TABLE PageEntryData ("
                                       "slotId TEXT NOT NULL UNIQUE, "
                                       "pageIndex INTEGER NOT NULL, "
                                       "position INTEGER NOT NULL, "
                                       "kind TEXT NOT NULL, "
                                       "appPath TEXT, "
                                       "folderId TEXT, "
                                       "folderName TEXT, "
                                       "appPaths TEXT NOT NULL, "
                                       "createdAt TEXT NOT NULL, "
                                       "updatedAt TEXT NOT NULL)";

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("korvel.modelcontainer.%1").arg(++counter);
}

// Runs one statement; on failure puts "<what>: <driver text>" into `error`.
bool exec(QSqlQuery& query, const QString& sql, const char* what, QString* error) {
    if (query.exec(sql))
        return true;
    *error = QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text());
    return false;
}

std::optional<int> singleInt(QSqlQuery& query, const QString& sql, const char* what, QString* error) {
    if (!exec(query, sql, what, error))
        return std::nullopt;
    if (!query.next()) {
        *error = QStringLiteral("%1: no result").arg(QLatin1String(what));
        return std::nullopt;
    }
    return query.value(0).toInt();
}

bool hasExpectedTable(QSqlQuery& query, QString* error) {
    if (!exec(query, QStringLiteral("PRAGMA table_info(PageEntryData)"), "reading the table", error))
        return false;
    QStringList columns;
    while (query.next())
        columns.append(query.value(1).toString());
    if (columns == expectedColumns())
        return true;
    *error = QStringLiteral("the table PageEntryData does not have the expected columns");
    return false;
}

// Reads every page, so a file whose header is sound but whose rows are damaged fails here too.
bool isIntact(QSqlQuery& query, QString* error) {
    if (!exec(query, QStringLiteral("PRAGMA quick_check(1)"), "checking the file", error))
        return false;
    const QString verdict = query.next() ? query.value(0).toString() : QString();
    if (verdict == QLatin1String("ok"))
        return true;
    *error = QStringLiteral("the file is damaged: %1").arg(verdict);
    return false;
}

bool writeSchemaVersion(QSqlQuery& query, QString* error) {
    return exec(query, QStringLiteral("PRAGMA user_version = %1").arg(ModelContainer::schemaVersion),
                "writing the schema version", error);
}

// Checks the schema, or lays it out in a file without tables. Runs inside a write transaction, which
// also proves that the file can be written and is not locked by another connection.
bool prepareSchema(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    const std::optional<int> version =
        singleInt(query, QStringLiteral("PRAGMA user_version"), "reading the schema version", error);
    if (!version)
        return false;
    // Writing the version again, unchanged, proves that the file can be written (SQLite opens a
    // read-only file for reading without complaint).
    if (*version == ModelContainer::schemaVersion)
        return hasExpectedTable(query, error) && isIntact(query, error) && writeSchemaVersion(query, error);
    if (*version != 0) {
        *error = QStringLiteral("unsupported schema version %1").arg(*version);
        return false;
    }
    const std::optional<int> objects =
        singleInt(query, QStringLiteral("SELECT count(*) FROM sqlite_master"), "reading the schema", error);
    if (!objects)
        return false;
    if (*objects != 0) {
        *error = QStringLiteral("the file holds another database");
        return false;
    }
    return exec(query, QString::fromLatin1(createTableSQL), "creating the table", error) &&
           writeSchemaVersion(query, error);
}

bool validate(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), "opening a write transaction", error))
        return false;
    if (prepareSchema(db, error) && exec(query, QStringLiteral("COMMIT"), "committing the schema", error))
        return true;
    query.exec(QStringLiteral("ROLLBACK"));
    return false;
}

// Commits append to a log beside the file instead of rewriting it, and only checkpoints wait for the
// disk: a crash or power cut can lose the last commits but never leaves a damaged file. Switched on
// after the checks, so a file that fails them is left as it was.
bool useWriteAheadLog(QSqlDatabase& db, QString* error) {
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("PRAGMA journal_mode = WAL"), "switching to the write-ahead log", error))
        return false;
    const QString mode = query.next() ? query.value(0).toString() : QString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the write-ahead log is not available (journal mode %1)").arg(mode);
        return false;
    }
    return exec(query, QStringLiteral("PRAGMA synchronous = NORMAL"), "setting the sync level", error);
}

void closeConnection(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

ModelContainer::ModelContainer(QString path, std::shared_ptr<ModelContext> context)
    : m_path(std::move(path))
    , m_mainContext(std::move(context)) {}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString& path, QString* error) {
    QString reason;
    const QString name = nextConnectionName();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMilliseconds));
        if (!db.isValid())
            reason = QStringLiteral("the SQLite driver is not available");
        else if (QFileInfo(path).isDir())
            reason = QStringLiteral("the store path is a folder");
        else if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
            reason = QStringLiteral("the store path is not a regular file"); // a FIFO would block
        else if (!db.open())
            reason = QStringLiteral("cannot open the store file: %1").arg(db.lastError().text());
        else
            opened = validate(db, &reason) && useWriteAheadLog(db, &reason);
    }
    if (!opened) {
        closeConnection(name);
        if (error)
            *error = reason;
        return nullptr;
    }
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::make_shared<ModelContext>(name)));
}

QString ModelContainer::defaultStorePath() {
    return Paths::programData() + QStringLiteral("/default.store");
}

std::unique_ptr<ModelContainer> ModelContainer::openDefault(QString* error) {
    if (!QDir().mkpath(Paths::programData())) {
        if (error)
            *error = QStringLiteral("cannot create the program's data folder");
        return nullptr;
    }
    return open(defaultStorePath(), error);
}
