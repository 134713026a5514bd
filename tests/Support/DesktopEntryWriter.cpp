/*
 * Turns key and value pairs into desktop entry text and saves it, making missing folders first.
 */
#include "Support/DesktopEntryWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace DesktopEntryWriter {

QString write(const QString& path, const Keys& keys) {
    QByteArray text = "[Desktop Entry]\n";
    // Nothing is escaped, so a line break in a value starts a new line.
    for (const auto& [key, value] : keys)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return writeRaw(path, text);
}

QString writeRaw(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return {};
    QSaveFile file(path);
    // Until commit() succeeds, an older file at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return path;
}

} // namespace DesktopEntryWriter
