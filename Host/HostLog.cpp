/*
 * Sends each log line to one process-wide sink or, while none is set, to both the system log and
 * standard error. A sink gets the message as it came, with its level; only the fallback path adds
 * a level prefix and escapes control characters here, so a sink must do its own escaping.
 */
#include "Host/HostLog.h"

#include "Host/Paths.h"
#include "Host/SystemLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

std::atomic<HostLog::Sink> g_sink{nullptr};

// C0, DEL and C1; the line and paragraph separators; the bidirectional embeddings, overrides and
// isolates, which would reorder the text shown after them.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void write(HostLog::Level level, const QString& message) {
    // Loaded once into a local, so a setSink(nullptr) on another thread between the test and the
    // call cannot lead to calling a null pointer.
    if (const HostLog::Sink sink = g_sink.load(std::memory_order_acquire)) {
        sink(level, message);
        return;
    }
    const QString line =
        (level == HostLog::Level::error ? QStringLiteral("ERROR ") : QStringLiteral("INFO  ")) +
        HostLog::escapedControls(message);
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

QString escapedControls(const QString& message) {
    // With nothing to escape, the implicitly shared string is returned without building a new one.
    if (std::none_of(message.cbegin(), message.cend(), [](QChar c) { return isControl(c.unicode()); }))
        return message;
    QString escaped;
    escaped.reserve(message.size() + 16);
    for (const QChar c : message) {
        switch (c.unicode()) {
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            if (!isControl(c.unicode()))
                escaped += c;
            else if (c.unicode() > 0xff)
                escaped += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                escaped += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
        }
    }
    return escaped;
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
