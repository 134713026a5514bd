#include "Host/HostLog.h"

#include "Host/Paths.h"
#include "Host/SystemLog.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<HostLog::Sink> g_sink{nullptr};

void write(HostLog::Level level, const QString& message) {
    if (const HostLog::Sink sink = g_sink.load(std::memory_order_acquire)) {
        sink(level, message);
        return;
    }
    const QString line =
        (level == HostLog::Level::error ? QStringLiteral("ERROR ") : QStringLiteral("INFO  ")) + message;
    SystemLog::write(line);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace

namespace HostLog {

void info(const QString& message) {
    write(Level::info, message);
}

void error(const QString& message) {
    write(Level::error, message);
}

QString redactedPath(const QString& path) {
    const QString home = Paths::home();
    if (path.startsWith(home))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

void setSink(Sink sink) {
    g_sink.store(sink, std::memory_order_release);
}

} // namespace HostLog
