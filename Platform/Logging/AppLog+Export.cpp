/*
 * Gathers the whole log into one text for a problem report. exportContents() does its reading
 * inside a sync on the log queue: lines queued earlier have been handled by then, and the log's
 * own writes and rotations cannot move a file between listing and reading it. The parts are
 * collected in order and joined at the end, so an empty element becomes a blank line.
 */
#include "Platform/Logging/AppLog.h"

#include "Host/Bundle.h"
#include "Host/Dispatch.h"
#include "Host/ProcessInfo.h"
#include "Platform/Logging/MetricKitReporter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace AppLog {

std::optional<QString> readLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Stateless makes a multi-byte character cut off at the end of the file an error instead of
    // input kept for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs while the QString is built, so hasError() is asked only afterwards.
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString exportContents() {
    QStringList elements;
    // The queue is serial, so a call from a block on it would wait for itself forever.
    queue().sync([&elements] {
        const Bundle main = Bundle::main();
        const auto value = [&main](const char* key) {
            return main.infoString(QLatin1String(key)).value_or(QStringLiteral("unknown"));
        };
        elements << QStringLiteral("Korvel Log Export")
                 << QStringLiteral("Generated: ") + QDateTime::currentDateTimeUtc().toString(Qt::ISODate)
                 << QStringLiteral("Version: ") + value("CFBundleShortVersionString") + QStringLiteral(" (") +
                        value("CFBundleVersion") + u')'
                 << QStringLiteral("OS: ") + ProcessInfo::operatingSystemVersionString()
                 << QStringLiteral("Log File: ") + path() << QString();
        const QString empty = QStringLiteral("(empty)");
        for (const QString& archive : archivedLogURLs()) {
            elements << QStringLiteral("===== Archived Log: ") + QFileInfo(archive).fileName() +
                            QStringLiteral(" =====")
                     << readLog(archive).value_or(empty) << QString();
        }
        elements << QStringLiteral("===== Current Log =====");
        const std::optional<QString> current = fileURL();
        elements << (current ? readLog(*current).value_or(empty) : empty);
        const QString metrics = MetricKitReporter::shared().exportSection();
        if (!metrics.isEmpty())
            elements << QString() << metrics;
    });
    return elements.join(u'\n');
}

} // namespace AppLog
