#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Writes desktop entry files for tests.
namespace DesktopEntryWriter {

using Keys = QList<std::pair<QString, QString>>;

// "[Desktop Entry]" and the keys, in order, at `path` (folders made as needed); returns the path, or
// an empty string when it could not be written.
QString write(const QString& path, const Keys& keys);
// Exactly these bytes at `path`.
QString writeRaw(const QString& path, const QByteArray& bytes);

} // namespace DesktopEntryWriter
