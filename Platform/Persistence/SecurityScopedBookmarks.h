#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Bookmarks of user-chosen folders, kept beside their paths in the preferences. This desktop has no
// sandbox, so a bookmark is a small versioned blob holding the folder's absolute path: it always
// resolves to that path and is never stale.
namespace SecurityScopedBookmarks {

struct Resolved {
    QString path;
    bool isStale = false;

    friend bool operator==(const Resolved&, const Resolved&) = default;
};

// None for an empty or relative path.
std::optional<QByteArray> makeBookmark(const QString& path);

// None for a blob that is not a bookmark of this form, of another version, or whose path is empty,
// relative or not valid UTF-8.
std::optional<Resolved> resolve(const QByteArray& bookmark);

} // namespace SecurityScopedBookmarks
