#include "Host/GuardedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GuardedFile {

std::unique_ptr<QFile> open(const QString& path, qint64 maxBytes) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat before {};
    // Checked before opening, so that no device or FIFO is ever opened; checked again on the open
    // descriptor, in case the path was replaced in between.
    if (::stat(encoded.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > maxBytes)
        return nullptr;
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxBytes) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes) {
    const std::unique_ptr<QFile> file = open(path, maxBytes);
    if (!file)
        return std::nullopt;
    // One byte more than the size found tells a file that grew after the check: it is being
    // written, and counts as unreadable for now.
    const qint64 expected = file->size();
    const QByteArray bytes = file->read(expected + 1);
    if (bytes.size() > expected || file->error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace GuardedFile
