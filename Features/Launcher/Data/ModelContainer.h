#pragma once

#include "Features/Launcher/Data/ModelContext.h"

#include <QString>

#include <memory>

// The persistent container of the layout rows: one SQLite file holding the table PageEntryData and
// the schema version, written through a write-ahead log (the files "-wal" and "-shm" beside it while
// it is open). Opening checks the file at once (a SQLite database of this schema, or a new one, that
// can be written), so a bad store fails here and the caller can take its fallback.
class ModelContainer {
public:
    // The schema version kept in the file (SQLite's user_version).
    static constexpr int schemaVersion = 1;

    // Opens the store at `path`, creating the file and its table when it does not exist (the folder
    // must). Absent, with the reason in `error`, when the file cannot be opened or written, is not a
    // SQLite database, holds another schema, or is locked by another connection.
    static std::unique_ptr<ModelContainer> open(const QString& path, QString* error = nullptr);

    // The store used when none can be had at the chosen place: "default.store" in the program's data
    // folder, beside the chosen store.
    static QString defaultStorePath();
    // Opens defaultStorePath(), creating the program's data folder when needed.
    static std::unique_ptr<ModelContainer> openDefault(QString* error = nullptr);

    const QString& path() const { return m_path; }
    // The context the main thread reads and writes the rows through; it stays usable after the
    // container is gone.
    const std::shared_ptr<ModelContext>& mainContext() const { return m_mainContext; }

private:
    ModelContainer(QString path, std::shared_ptr<ModelContext> context);

    QString m_path;
    std::shared_ptr<ModelContext> m_mainContext;
};
