/*
 * Maps layout rows to and from SQLite and batches their changes. insert(), update() and remove()
 * only queue; save() then runs the queues through writeInTransaction(), writePending() and
 * runForEach(), which binds each queued value to a statement kept prepared between saves. The
 * queues are emptied whether the save succeeds or fails. fetchAll() queries the table directly and
 * so does not see queued changes.
 */
#include "Features/Launcher/Data/ModelContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Dates are ISO 8601 text in UTC with milliseconds: exact for QDateTime and readable in the file.
QString encodeDate(const QDateTime& date) {
    // The conversion to UTC makes the text end in "Z", from which decodeDate() gets a UTC time
    // back.
    return date.toUTC().toString(Qt::ISODateWithMs);
}
QDateTime decodeDate(const QVariant& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// A folder's member paths are a JSON array of strings, in order.
QString encodePaths(const QStringList& paths) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact));
}

QStringList decodePaths(const QVariant& value) {
    QStringList paths;
    // Text that is not a JSON array gives an empty array here, so such a column reads as no paths
    // rather than failing the fetch.
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    for (const QJsonValue& element : array) {
        if (element.isString())
            paths.append(element.toString());
    }
    return paths;
}

QVariant optionalText(const std::optional<QString>& text) {
    // An absent value is bound as a null of string type, which SQLite stores as NULL; the overload
    // below turns NULL back into an absent value.
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QString> optionalText(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// The numbers are the column positions in the SELECT of fetchAll(); the two must change together.
PageEntryData readRow(const QSqlQuery& query) {
    PageEntryData row;
    row.slotId = query.value(0).toString();
    row.pageIndex = query.value(1).toInt();
    row.position = query.value(2).toInt();
    row.kind = query.value(3).toString();
    row.appPath = optionalText(query.value(4));
    row.folderId = optionalText(query.value(5));
    row.folderName = optionalText(query.value(6));
    row.appPaths = decodePaths(query.value(7));
    row.createdAt = decodeDate(query.value(8));
    row.updatedAt = decodeDate(query.value(9));
    return row;
}

// Binds the content and dates of `row` to the placeholders 0...8, then its slot id to 9.
void bindValues(QSqlQuery& query, const PageEntryData& row) {
    query.bindValue(0, row.pageIndex);
    query.bindValue(1, row.position);
    query.bindValue(2, row.kind);
    query.bindValue(3, optionalText(row.appPath));
    query.bindValue(4, optionalText(row.folderId));
    query.bindValue(5, optionalText(row.folderName));
    query.bindValue(6, encodePaths(row.appPaths));
    query.bindValue(7, encodeDate(row.createdAt));
    query.bindValue(8, encodeDate(row.updatedAt));
    // Last because UPDATE has the slot id in its WHERE clause. The INSERT lists slotId last as
    // well, so that both statements can share this binding.
    query.bindValue(9, row.slotId);
}

// Binds a slot id to the only placeholder.
void bindValues(QSqlQuery& query, const QString& slotId) {
    query.bindValue(0, slotId);
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

ModelContext::ModelContext(QString connectionName)
    : m_connectionName(std::move(connectionName))
    , m_db(QSqlDatabase::database(m_connectionName, false)) {}

ModelContext::~ModelContext() {
    // Qt requires that no query or database handle still uses a connection when it is removed. The
    // queries go first, then the connection is closed and the member handle replaced by an empty
    // one, and only then is the name removed.
    m_insertQuery.reset();
    m_updateQuery.reset();
    m_deleteQuery.reset();
    m_dataVersionQuery.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::optional<QList<PageEntryData>> ModelContext::fetchAll(Order order, QString* error) {
    QSqlQuery query(m_db);
    // The rows are read once from front to back, so the result need not be cached for moving
    // backwards.
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT slotId, pageIndex, position, kind, appPath, folderId, folderName, "
                                 "appPaths, createdAt, updatedAt FROM PageEntryData");
    // The rowid settles ties, so two rows with the same page and position still come in a defined
    // order.
    if (order == Order::bySlot)
        sql += QStringLiteral(" ORDER BY pageIndex, position, rowid");
    if (!query.exec(sql)) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    QList<PageEntryData> rows;
    while (query.next())
        rows.append(readRow(query));
    // next() returns false at the end of the rows and on an error alike. Without this check a read
    // broken off halfway would pass for the complete table.
    if (query.lastError().isValid()) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    return rows;
}

std::optional<qint64> ModelContext::dataVersion() {
    QSqlQuery* query = prepared(m_dataVersionQuery, "PRAGMA data_version", nullptr);
    if (!query || !query->exec() || !query->next())
        return std::nullopt;
    const qint64 version = query->value(0).toLongLong();
    // Ends the active read but keeps the statement prepared for the next call.
    query->finish();
    return version;
}

void ModelContext::insert(PageEntryData row) {
    m_inserts.append(std::move(row));
}
void ModelContext::update(PageEntryData row) {
    m_updates.append(std::move(row));
}
void ModelContext::remove(const QString& slotId) {
    m_removals.append(slotId);
}

bool ModelContext::hasChanges() const {
    return !m_inserts.isEmpty() || !m_updates.isEmpty() || !m_removals.isEmpty();
}

bool ModelContext::save(QString* error) {
    if (!hasChanges())
        return true;
    // A local text gives the functions below a valid pointer to write to even when the caller
    // passed none.
    QString reason;
    const bool saved = writeInTransaction(&reason);
    // Done on failure too, so a caller that wants to try again must queue its changes anew.
    clearPending();
    if (!saved)
        setError(error, reason);
    return saved;
}

void ModelContext::clearPending() {
    m_inserts.clear();
    m_updates.clear();
    m_removals.clear();
}

bool ModelContext::writeInTransaction(QString* error) {
    if (!m_db.transaction()) {
        *error = m_db.lastError().text();
        return false;
    }
    if (writePending(error)) {
        if (m_db.commit())
            return true;
        *error = m_db.lastError().text();
    }
    // Reached when a statement or the commit itself failed. The error text has been taken by then,
    // before the rollback can replace it.
    m_db.rollback();
    return false;
}

// The element type picks the bindValues() overload: a slot id for removals, a row for updates and
// inserts. An empty queue returns before anything is prepared, so 2 removals, no updates and 3
// inserts run five statements and never touch the update query. The first failure stops the loop.
template <typename Values>
bool ModelContext::runForEach(std::unique_ptr<QSqlQuery>& slot, const char* sql, const Values& values,
                              QString* error) {
    if (values.isEmpty())
        return true;
    QSqlQuery* query = prepared(slot, sql, error);
    if (!query)
        return false;
    for (const auto& value : values) {
        bindValues(*query, value);
        if (!run(*query, error))
            return false;
    }
    return true;
}

bool ModelContext::writePending(QString* error) {
    // Removals run first because slotId is unique: a slot removed and inserted again in the same
    // save would otherwise clash with its old row. Each step runs only if the one before it
    // succeeded.
    return runForEach(m_deleteQuery, "DELETE FROM PageEntryData WHERE slotId = ?", m_removals, error) &&
           runForEach(m_updateQuery,
                      "UPDATE PageEntryData SET pageIndex = ?, position = ?, kind = ?, appPath = ?, "
                      "folderId = ?, folderName = ?, appPaths = ?, createdAt = ?, updatedAt = ? "
                      "WHERE slotId = ?",
                      m_updates, error) &&
           runForEach(m_insertQuery,
                      "INSERT INTO PageEntryData (pageIndex, position, kind, appPath, folderId, "
                      "folderName, appPaths, createdAt, updatedAt, slotId) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      m_inserts, error);
}

bool ModelContext::run(QSqlQuery& query, QString* error) {
    // Counted before execution, so a statement that fails is included.
    ++m_rowStatements;
    if (query.exec())
        return true;
    setError(error, query.lastError().text());
    return false;
}

QSqlQuery* ModelContext::prepared(std::unique_ptr<QSqlQuery>& slot, const char* sql, QString* error) {
    if (slot)
        return slot.get();
    auto query = std::make_unique<QSqlQuery>(m_db);
    if (!query->prepare(QString::fromLatin1(sql))) {
        setError(error, query->lastError().text());
        return nullptr;
    }
    // The slot is filled only after a successful prepare, so a failure is not remembered and the
    // next call tries again.
    slot = std::move(query);
    return slot.get();
}
