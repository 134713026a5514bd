#include "Host/GuardedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GuardedFile {

namespace {

// The descriptor of `path` opened read-only when it names a regular file of at most `maxBytes`, and
// the size found on it; -1 otherwise.
int openRegular(const QString& path, qint64 maxBytes, qint64* size) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat before {};
    // Checked before opening, so that no device or FIFO is ever opened; checked again on the open
    // descriptor, in case the path was replaced in between.
    if (::stat(encoded.constData(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > maxBytes)
        return -1;
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxBytes) {
        ::close(fd);
        return -1;
    }
    *size = opened.st_size;
    return fd;
}

} // namespace

std::unique_ptr<QFile> open(const QString& path, qint64 maxBytes) {
    qint64 size = 0;
    const int fd = openRegular(path, maxBytes, &size);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes) {
    qint64 expected = 0;
    const int fd = openRegular(path, maxBytes, &expected);
    if (fd < 0)
        return std::nullopt;
    // Read straight from the descriptor, until the end or one byte more than the size found, which
    // tells a file that grew after the check: it is being written, and counts as unreadable for now.
    QByteArray bytes(qsizetype(expected + 1), Qt::Uninitialized);
    qsizetype total = 0;
    bool failed = false;
    while (total < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            failed = count < 0;
            break;
        }
        total += count;
    }
    ::close(fd);
    if (failed || total > expected)
        return std::nullopt;
    bytes.truncate(total);
    return bytes;
}

} // namespace GuardedFile
