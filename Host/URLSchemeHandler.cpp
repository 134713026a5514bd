/*
 * Builds a desktop entry from the bundled template, writes it where needed and offers it as the
 * handler of the program's URL scheme. installForThisProgram runs the steps in order: read the
 * template, fill in the executable, install the file, then query xdg-mime. The first steps finish
 * before it returns; the xdg-mime processes run on the event loop, and their outcome is not
 * reported back.
 */
#include "Host/URLSchemeHandler.h"

#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Host/GuardedFile.h"
#include "Host/HostLog.h"
#include "Host/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Names both the template resource and the installed file, each with ".desktop" added.
const QString entryName = QStringLiteral("com.korvel.app");

QString mimeType() {
    return QStringLiteral("x-scheme-handler/") + QLatin1String(URLSchemeHandler::scheme);
}

// Asks xdg-mime for the scheme's handler and sets ours when there is none. Runs without blocking.
void registerIfUnclaimed(const QString& fileName) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        HostLog::info(QStringLiteral("urlScheme: xdg-mime not found; handler not registered"));
        return;
    }
    auto* query = new QProcess(QCoreApplication::instance());
    // The lambda holds copies of its strings, since it runs long after this function has returned.
    QObject::connect(query, &QProcess::finished, query, [query, xdgMime, fileName](int exitCode) {
        query->deleteLater();
        // Any output names a handler already chosen, which is left alone. A failed query says
        // nothing about that, so it changes nothing either.
        if (exitCode != 0 || !query->readAllStandardOutput().trimmed().isEmpty())
            return;
        auto* setDefault = new QProcess(QCoreApplication::instance());
        QObject::connect(setDefault, &QProcess::finished, setDefault, &QObject::deleteLater);
        setDefault->start(xdgMime, {QStringLiteral("default"), fileName, mimeType()});
    });
    // A process that cannot start emits no finished(), so the query is deleted here. After a crash
    // both signals arrive, and a second deleteLater() does no harm.
    QObject::connect(query, &QProcess::errorOccurred, query, &QObject::deleteLater);
    query->start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType()});
}

} // namespace

namespace URLSchemeHandler {

// Escapes in layers, from the inside out: "%" first, then the quoted argument, then the
// desktop-entry string. The path /opt/a$b becomes "/opt/a\$b" with its quotes, and then
// "/opt/a\\$b"; /opt/50% off becomes "/opt/50%% off".
QString execArgument(const QString& path) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = path;
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        // Inside the quotes only these four characters need a backslash; the other reserved ones,
        // such as a space, are covered by the quotes.
        for (const QChar c : std::as_const(argument)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The value is also a desktop-entry string, in which a backslash and a line break are escaped.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Must follow the doubling of backslashes, which would otherwise turn this "\n" into "\\n", an
    // escaped backslash and a plain n.
    argument.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return argument;
}

QString desktopEntry(const QString& templateText, const QString& executable) {
    return QString(templateText).replace(QStringLiteral("@EXEC@"), execArgument(executable));
}

bool install(const QString& entry, const QString& directory, const QString& fileName) {
    const QString path = QDir(directory).filePath(fileName);
    const QByteArray bytes = entry.toUtf8();
    // Read only when it is a regular file of an entry's size: a FIFO there would block the start.
    if (GuardedFile::read(path, DesktopEntry::sizeLimit) == bytes)
        return true;
    // Writes to a temporary file that commit() renames over the target; when a step fails, the old
    // entry stays as it was. The folder has to be made before open(), which the order of the
    // conditions ensures.
    QSaveFile file(path);
    if (QDir().mkpath(directory) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        file.commit()) {
        return true;
    }
    HostLog::error(QStringLiteral("urlScheme: cannot write %1: %2")
                       .arg(HostLog::redactedPath(path), file.errorString()));
    return false;
}

void installForThisProgram() {
    const auto templatePath = Bundle::main().pathForResource(entryName, QStringLiteral("desktop"));
    QFile templateFile(templatePath.value_or(QString()));
    if (!templatePath || !templateFile.open(QIODevice::ReadOnly)) {
        HostLog::error(QStringLiteral("urlScheme: desktop entry template missing"));
        return;
    }
    const QString entry =
        desktopEntry(QString::fromUtf8(templateFile.readAll()), QCoreApplication::applicationFilePath());
    const QString fileName = entryName + QStringLiteral(".desktop");
    // Registration waits for a successful install, as xdg-mime would otherwise be given the name
    // of an entry that was not written. An entry already up to date counts as success, so the
    // query runs then too.
    if (install(entry, QDir(Paths::applicationSupport()).filePath(QStringLiteral("applications")), fileName))
        registerIfUnclaimed(fileName);
}

} // namespace URLSchemeHandler
