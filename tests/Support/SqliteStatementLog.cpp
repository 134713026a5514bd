/*
 * Finds this process's open Qt connection to a file and sets a SQLite trace callback on it that
 * appends each statement's expanded text to a list. The callback holds the log's address, so the
 * destructor removes it; the connection must still be open then.
 */
#include "Support/SqliteStatementLog.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3* connectionHandle(const QString& path) {
    const QString wanted = QFileInfo(path).absoluteFilePath();
    sqlite3* found = nullptr;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen() || QFileInfo(db.databaseName()).absoluteFilePath() != wanted)
            continue;
        const QVariant handle = db.driver()->handle();
        // A second match makes the choice ambiguous, and the type name must be checked before the
        // cast below; either case leaves the log unattached.
        if (found || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return nullptr;
        found = *static_cast<sqlite3* const*>(handle.constData());
    }
    return found;
}

} // namespace

SqliteStatementLog::SqliteStatementLog(const QString& path)
    : m_handle(connectionHandle(path)) {
    if (m_handle)
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &SqliteStatementLog::record, this);
}

SqliteStatementLog::~SqliteStatementLog() {
    if (m_handle)
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

int SqliteStatementLog::record(unsigned, void* log, void* statement, void*) {
    // SQLite allocates the expanded text, so it must go back through sqlite3_free().
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<SqliteStatementLog*>(log)->m_statements.append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}
