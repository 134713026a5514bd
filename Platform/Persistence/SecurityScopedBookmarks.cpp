/*
 * Both directions apply the same path check, and reading tests length, magic and version before it
 * decodes anything.
 */
#include "Platform/Persistence/SecurityScopedBookmarks.h"

#include <QDir>
#include <QStringDecoder>

namespace {

// "KRVB", one version byte, then the path in UTF-8.
const QByteArray kMagic = QByteArrayLiteral("KRVB");
constexpr char kVersion = 1;

// A NUL is refused because file system calls take C strings and would end the path there.
bool isUsablePath(const QString& path) {
    return !path.isEmpty() && QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

} // namespace

namespace SecurityScopedBookmarks {

std::optional<QByteArray> makeBookmark(const QString& path) {
    if (!isUsablePath(path))
        return std::nullopt;
    return kMagic + kVersion + path.toUtf8();
}

std::optional<Resolved> resolve(const QByteArray& bookmark) {
    // The header is 5 bytes, so "/a" makes a 7-byte blob. The length test comes first, which keeps
    // at() below within range.
    const qsizetype header = kMagic.size() + 1;
    if (bookmark.size() <= header || !bookmark.startsWith(kMagic) || bookmark.at(kMagic.size()) != kVersion)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString path = decoder.decode(bookmark.mid(header));
    if (decoder.hasError() || !isUsablePath(path))
        return std::nullopt;
    return Resolved{path, false};
}

} // namespace SecurityScopedBookmarks
