/*
 * Holds a SQLite lock by keeping a transaction open on a separate connection. The constructor
 * begins it; release() rolls it back and closes the connection, and may be called before
 * destruction.
 */
#include "Support/SqliteLock.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

SqliteLock::SqliteLock(const QString& path, Kind kind) {
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("test.sqlitelock.%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    if (!db.open())
        return;
    QSqlQuery query(db);
    switch (kind) {
    case Kind::write:
        // IMMEDIATE takes the lock at once, where a plain BEGIN would wait for the first write.
        m_held = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case Kind::exclusive:
        m_held = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
}

SqliteLock::~SqliteLock() {
    release();
    // Qt wants no handle to the connection alive here; the one in release() has already gone out
    // of scope.
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqliteLock::release() {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_held)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    m_held = false;
    db.close();
}
