#pragma once

#include <QString>

// A lock on a SQLite file held by a connection of its own, as another program would hold it, until
// release() or destruction.
class SqliteLock {
public:
    enum class Kind {
        // The write lock: others may still read.
        write,
        // Others cannot write; without a write-ahead log they cannot read either.
        exclusive,
    };

    SqliteLock(const QString& path, Kind kind);
    ~SqliteLock();

    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;

    bool isHeld() const { return m_held; }
    void release();

private:
    QString m_connectionName;
    bool m_held = false;
};
