#include "Platform/Logging/AppLog.h"

#include "Host/Dispatch.h"
#include "Host/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <cstdio>

namespace {

struct LogState {
    DispatchQueue queue{QStringLiteral("com.korvel.app.log")};
    QString sessionID = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    std::optional<QString> fileURL;

    LogState()
    {
        const QString folder = Paths::stateHome() + QStringLiteral("/Korvel");
        if (QDir().mkpath(folder))
            fileURL = folder + QStringLiteral("/Korvel.log");
    }
};

LogState& state()
{
    static LogState s;
    return s;
}

void write(const char* level, const QString& message)
{
    LogState& s = state();
    s.queue.async([level, message, &s] {
        const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        const QByteArray line = QStringLiteral("[%1] %2 %3\n").arg(time, QLatin1String(level), message).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        if (!s.fileURL)
            return;
        QFile file(*s.fileURL);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line);
    });
}

} // namespace

namespace AppLog {

void info(const QString& message) { write("INFO ", message); }
void error(const QString& message) { write("ERROR", message); }

void beginSession() { info(QStringLiteral("session.begin id=") + sessionID()); }
void endSession() { info(QStringLiteral("session.end id=") + sessionID()); }

void flush()
{
    state().queue.sync([] {});
}

QString path() { return fileURL() ? redactedPath(*fileURL()) : QStringLiteral("(unavailable)"); }

QString redactedPath(const QString& path)
{
    const QString home = Paths::home();
    if (path.startsWith(home))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

std::optional<QString> fileURL() { return state().fileURL; }
QString sessionID() { return state().sessionID; }
DispatchQueue& queue() { return state().queue; }
QStringList archivedLogURLs() { return {}; }

} // namespace AppLog
