#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

// Reading files that come from outside (another program's bundle, a desktop entry) without letting
// the file decide what the read costs: only a regular file (after resolving links) is opened, never
// a FIFO, device, socket or folder, so that nothing blocks in open() and nothing reads without end;
// it is opened non-blocking, and a file larger than the bound is refused before anything is read.
namespace GuardedFile {

// The bound for property lists and strings tables.
constexpr qint64 propertyListLimit = qint64(8) << 20;
// The bound for icon files (the largest icon formats hold several 1024-pixel representations).
constexpr qint64 iconLimit = qint64(64) << 20;

// The file opened read-only when `path` names a regular file of at most `maxBytes`; else none.
std::unique_ptr<QFile> open(const QString& path, qint64 maxBytes);

// The whole content under the same conditions; none when it cannot be read, or grows while it is
// read.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

} // namespace GuardedFile
