/*
 * Turns entries and signposts into UTF-8 lines and sends them through emit(), which prefers the
 * test sink and otherwise uses syslog.
 */
#include "Host/SystemLog.h"

#include <mutex>

#include <syslog.h>

namespace {

std::mutex sinkMutex;
SystemLog::Sink testSink;

void emit(int priority, const QByteArray& entry) {
    {
        // The sink runs with the mutex held: it cannot be replaced during a call, and it must not
        // log through this namespace itself.
        std::lock_guard lock(sinkMutex);
        if (testSink) {
            testSink(priority, entry);
            return;
        }
    }
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("com.korvel.app", LOG_PID | LOG_NDELAY, LOG_USER); });
    // The entry is an argument and not the format, so a percent sign in it stays as it is.
    syslog(priority, "%s", entry.constData());
}

} // namespace

namespace SystemLog {

void write(const QString& entry) {
    emit(LOG_NOTICE, entry.toUtf8());
}

void signpost(const char* kind, const char* name, std::uint64_t id) {
    emit(LOG_DEBUG, QByteArray("signpost.") + kind + ' ' + name + " id=" + QByteArray::number(quint64(id)));
}

void setSinkForTesting(Sink sink) {
    std::lock_guard lock(sinkMutex);
    testSink = std::move(sink);
}

} // namespace SystemLog
