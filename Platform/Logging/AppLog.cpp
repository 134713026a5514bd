#include "Platform/Logging/AppLog.h"

#include "Host/Bundle.h"
#include "Host/Dispatch.h"
#include "Host/HostLog.h"
#include "Host/Paths.h"
#include "Host/ProcessInfo.h"
#include "Host/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 rotationLimit = 2097152;
constexpr int archivesKept = 3;

// The log folder candidates, in order: the state folder, then the data folder's "Logs/Korvel".
std::optional<QString> resolveLogFile() {
    const QStringList candidates{Paths::stateHome() + QStringLiteral("/Korvel"),
                                 Paths::applicationSupport() + QStringLiteral("/Logs/Korvel")};
    for (const QString& folder : candidates) {
        if (QDir().mkpath(folder))
            return folder + QStringLiteral("/Korvel.log");
    }
    return std::nullopt;
}

struct LogState {
    DispatchQueue queue{QStringLiteral("com.korvel.app.log")};
    QString sessionID = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    std::optional<QString> fileURL = resolveLogFile();
    // The current log, kept open on the queue while it is the file at fileURL, so that a line is
    // still written when the process has no descriptor to spare.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

QString logFolder() {
    return QFileInfo(*state().fileURL).absolutePath();
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

QString archiveTimestamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

void cleanupArchives() {
    if (!state().fileURL)
        return;
    QFile::remove(logFolder() + QStringLiteral("/Korvel.previous.log"));
    const QStringList archives = AppLog::archivedLogURLs();
    for (qsizetype i = 0; i < archives.size() - archivesKept; ++i)
        QFile::remove(archives.at(i));
}

// "Korvel-<time>-<session>.log", or, when a rotation of the same second and session took that name,
// "Korvel-<time>-<session>_02.log" and on: names that sort after the first one, oldest first.
QString archiveName(const QString& folder) {
    const QString base = folder + QStringLiteral("/Korvel-") + archiveTimestamp() + u'-' + state().sessionID;
    QString name = base + QStringLiteral(".log");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral("_%1.log").arg(n, 2, 10, QLatin1Char('0'));
    return name;
}

void rotateIfNeeded(const QString& url) {
    const QFileInfo info(url);
    if (!info.exists() || info.size() <= rotationLimit)
        return;
    QFile::rename(url, archiveName(info.absolutePath()));
    cleanupArchives();
}

// The descriptor of the current log: the open one while it is still the file at `url`, else the file
// there opened (made when missing). None while something other than a regular file stands there (a
// FIFO would block every write).
int logDescriptor(const QString& url) {
    LogState& s = state();
    const QByteArray path = QFile::encodeName(url);
    struct stat atPath {};
    const bool exists = ::stat(path.constData(), &atPath) == 0;
    if (s.fd >= 0 && exists && atPath.st_dev == s.device && atPath.st_ino == s.inode)
        return s.fd;
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
    if (exists && !S_ISREG(atPath.st_mode))
        return -1;
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    s.fd = fd;
    s.device = opened.st_dev;
    s.inode = opened.st_ino;
    return fd;
}

// A log that cannot be opened for appending (no write permission, a FIFO) is replaced by one
// that starts with this line.
void appendToFile(const QString& url, const QByteArray& line) {
    if (const int fd = logDescriptor(url); fd >= 0) {
        writeAll(fd, line);
        return;
    }
    QSaveFile file(url);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(line);
        file.commit();
    }
}

void writeLine(const QString& level, const QString& message) {
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QByteArray line = (u'[' + time + QStringLiteral("] ") + level + u' ' + message + u'\n').toUtf8();
    writeAll(STDERR_FILENO, line);
    const std::optional<QString>& url = state().fileURL;
    if (!url)
        return;
    rotateIfNeeded(*url);
    appendToFile(*url, line);
}

void write(const QString& level, const QString& text) {
    const QString message = HostLog::escapedControls(text);
    SystemLog::write(level + u' ' + message);
    state().queue.async([level, message] { writeLine(level, message); });
}

// The Host services log through this log from the start of the process.
const bool hostLogForwarded = [] {
    HostLog::setSink([](HostLog::Level level, const QString& message) {
        write(level == HostLog::Level::error ? QStringLiteral("ERROR") : QStringLiteral("INFO "), message);
    });
    return true;
}();

QString bundleValueOrUnknown(const char* key) {
    return Bundle::main().infoString(QLatin1String(key)).value_or(QStringLiteral("unknown"));
}

} // namespace

namespace AppLog {

void info(const QString& message) {
    write(QStringLiteral("INFO "), message);
}
void error(const QString& message) {
    write(QStringLiteral("ERROR"), message);
}

void beginSession() {
    state().queue.async(cleanupArchives);
    info(QStringLiteral("session.begin id=") + sessionID() + QStringLiteral(" version=") +
         bundleValueOrUnknown("CFBundleShortVersionString") + QStringLiteral(" build=") +
         bundleValueOrUnknown("CFBundleVersion") + QStringLiteral(" os=") +
         ProcessInfo::operatingSystemVersionString());
}

void endSession() {
    info(QStringLiteral("session.end id=") + sessionID());
}

void flush() {
    state().queue.sync([] {});
}

QString path() {
    return fileURL() ? redactedPath(*fileURL()) : QStringLiteral("(unavailable)");
}

QString redactedPath(const QString& path) {
    return HostLog::redactedPath(path);
}

std::optional<QString> fileURL() {
    return state().fileURL;
}
QString sessionID() {
    return state().sessionID;
}
DispatchQueue& queue() {
    return state().queue;
}

QStringList archivedLogURLs() {
    if (!state().fileURL)
        return {};
    const QDir folder(logFolder());
    QStringList names = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return !name.startsWith(QLatin1String("Korvel-")) ||
                                          QFileInfo(name).suffix() != QLatin1String("log");
                               }),
                names.end());
    names.sort();
    QStringList urls;
    for (const QString& name : names)
        urls << folder.filePath(name);
    return urls;
}

} // namespace AppLog
