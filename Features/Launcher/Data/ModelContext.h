#pragma once

#include "Features/Launcher/Data/PageEntryData.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class QSqlQuery;

// The rows of one open store and the changes made to them since the last save. Changes stay pending
// until save(), which writes them in one transaction: all of them, or on failure none. Fetches read
// the saved rows. Main thread only.
class ModelContext {
public:
    enum class Order {
        unsorted,
        // pageIndex ascending, then position ascending.
        bySlot,
    };

    // Takes over the open connection of that name; it is closed and removed with the context.
    explicit ModelContext(QString connectionName);
    ~ModelContext();

    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    // Every saved row; absent with the error text in `error` when the read fails.
    std::optional<QList<PageEntryData>> fetchAll(Order order, QString* error = nullptr);

    // A number that changes whenever another connection commits to the file (SQLite's data
    // version); absent when it cannot be read.
    std::optional<qint64> dataVersion();

    void insert(PageEntryData row);
    // Replaces the content and dates of the saved row with the same slot id.
    void update(PageEntryData row);
    void remove(const QString& slotId);

    bool hasChanges() const;

    // Writes the pending changes in one transaction and forgets them. Nothing pending: writes nothing
    // and succeeds. On failure the transaction is rolled back, the changes are dropped, and the error
    // text goes to `error`.
    bool save(QString* error = nullptr);

    // Row statements (insert, update, delete) run by saves so far, committed or not.
    qint64 rowStatementCount() const { return m_rowStatements; }

private:
    void clearPending();
    bool writeInTransaction(QString* error);
    bool writePending(QString* error);
    // Runs the statement of `slot` once for each of `values`, bound to its placeholders.
    template <typename Values>
    bool runForEach(std::unique_ptr<QSqlQuery>& slot, const char* sql, const Values& values, QString* error);
    bool run(QSqlQuery& query, QString* error);
    // The statement kept in `slot`, prepared on first use; none when it cannot be prepared.
    QSqlQuery* prepared(std::unique_ptr<QSqlQuery>& slot, const char* sql, QString* error);

    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_insertQuery;
    std::unique_ptr<QSqlQuery> m_updateQuery;
    std::unique_ptr<QSqlQuery> m_deleteQuery;
    std::unique_ptr<QSqlQuery> m_dataVersionQuery;
    QList<PageEntryData> m_inserts;
    QList<PageEntryData> m_updates;
    QStringList m_removals;
    qint64 m_rowStatements = 0;
};
