/*
 * Runs sqlite3 as a child process and returns its output or error as one string, which callers
 * tell apart by the "error: " prefix.
 */
#include "Support/SqliteShell.h"

#include <QProcess>
#include <QStandardPaths>

namespace SqliteShell {

bool isAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

QString run(const QString& path, const QString& sql) {
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("error: ") + QString::fromUtf8(process.readAllStandardError()).trimmed();
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Just one newline goes, so an empty last row survives: "a\n\n" becomes "a\n".
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace SqliteShell
