#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Records every SQL statement this process runs on its open connection to one SQLite file, with
// the bound values filled in, through SQLite's trace callback. Records from construction until
// destruction; one log per file at a time.
class SqliteStatementLog {
public:
    // Attaches to the connection opened on `path` (there must be exactly one).
    explicit SqliteStatementLog(const QString& path);
    ~SqliteStatementLog();

    SqliteStatementLog(const SqliteStatementLog&) = delete;
    SqliteStatementLog& operator=(const SqliteStatementLog&) = delete;

    bool isAttached() const { return m_handle != nullptr; }
    const QStringList& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

private:
    static int record(unsigned type, void* log, void* statement, void* unused);

    sqlite3* m_handle = nullptr;
    QStringList m_statements;
};
