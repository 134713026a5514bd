/*
 * Gives tests the process's own log, read whole from disk on each call.
 */
#include "LogText.h"

#include "Platform/Logging/AppLog.h"

#include <QFile>

QString logText() {
    AppLog::flush();
    const std::optional<QString> path = AppLog::fileURL();
    if (!path)
        return {};
    QFile file(*path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList logLines(const QString& text) {
    QStringList lines;
    // An empty `text` matches every line, including the empty piece after a final newline.
    for (const QString& line : logText().split(QLatin1Char('\n'))) {
        if (line.contains(text))
            lines.append(line);
    }
    return lines;
}
