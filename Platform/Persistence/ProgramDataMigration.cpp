/*
 * Moves the program's files from the application support folder to the program data folder, one
 * rename at a time. A missing file is skipped, and one whose new place is taken stays where it is
 * and is logged, so running this again after a full or partial move does no harm to files already
 * moved.
 */
#include "Platform/Persistence/ProgramDataMigration.h"

#include "Host/Paths.h"
#include "Platform/Logging/AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>

namespace {

bool isPresent(const QString& path) {
    // exists() follows links and is false for a dangling one, which still occupies its name.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Moves `from` to `to` without ever replacing what is at `to`.
void move(const QString& from, const QString& to) {
    if (!isPresent(from))
        return;
    if (isPresent(to)) {
        AppLog::error(QStringLiteral("storage.move: ") + AppLog::redactedPath(to) +
                      QStringLiteral(" exists; ") + AppLog::redactedPath(from) + QStringLiteral(" stays"));
        return;
    }
    // The kernel repeats the check for an existing target as part of the rename, which covers a
    // file created since the test above.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) ||
        ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) != 0) {
        AppLog::error(QStringLiteral("storage.move: cannot move ") + AppLog::redactedPath(from) +
                      QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    AppLog::info(QStringLiteral("storage.move: ") + AppLog::redactedPath(from) + QStringLiteral(" -> ") +
                 AppLog::redactedPath(to));
}

} // namespace

namespace ProgramDataMigration {

void run() {
    run(Paths::applicationSupport(), Paths::programData());
}

void run(const QString& applicationSupport, const QString& programData) {
    const QString oldCollections = applicationSupport + QStringLiteral("/DockContainers");
    const QString newCollections = programData + QStringLiteral("/DockContainers");
    for (const char* name : {"containers.json", "containers.json.bak", "state.json"})
        move(oldCollections + u'/' + QLatin1String(name), newCollections + u'/' + QLatin1String(name));
    // Removes the folder only if it is empty; other files in it keep it in place.
    QDir().rmdir(oldCollections);
    // The store's write-ahead log holds rows not yet in the store file: they move together, the log
    // files first, so that a store never arrives without them.
    const QString oldStore = applicationSupport + QStringLiteral("/default.store");
    const QString newStore = programData + QStringLiteral("/default.store");
    // With a store already at the new place, the old log files must stay behind, or they would be
    // paired with a store they do not belong to.
    if (isPresent(oldStore) && !isPresent(newStore)) {
        for (const char* suffix : {"-wal", "-shm"})
            move(oldStore + QLatin1String(suffix), newStore + QLatin1String(suffix));
    }
    move(oldStore, newStore);
}

} // namespace ProgramDataMigration
