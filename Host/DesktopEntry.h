#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// One desktop entry file (the freedesktop Desktop Entry Specification), read through GLib's key-file
// reader with GIO's rules for which entries a menu of applications shows. Reading copies what the
// launcher needs and keeps no GLib object. Safe on any thread.
struct DesktopEntry {
    // Files above this size are not read.
    static constexpr qint64 sizeLimit = qint64(1) << 20;

    enum class Status {
        shown,      // an application entry a menu shows
        notShown,   // not an application, Hidden, NoDisplay, OnlyShowIn/NotShowIn, a missing TryExec or Exec
                    // program
        unreadable, // missing, not a regular file, too large
        malformed,  // not UTF-8, not a key file, or its first group is not [Desktop Entry]
    };

    Status status = Status::unreadable;
    // "Name" in the first of `locales` that translates it, else untranslated; empty when missing.
    QString name;
    // The "Icon" value as written: an absolute path or a theme icon name.
    QString icon;
    QStringList categories;

    // Reads entries in one set of locales, remembering for as long as it lives (one scan) which
    // programs are installed. For one thread at a time.
    class Reader {
    public:
        // POSIX locale names, best first ("de_DE", "de").
        explicit Reader(QStringList locales);
        DesktopEntry read(const QString& path);

    private:
        bool isProgramInPath(const QByteArray& program);

        QStringList m_locales;
        QStringList m_desktops; // XDG_CURRENT_DESKTOP
        QHash<QByteArray, bool> m_programs;
    };

    // One entry: Reader(locales).read(path).
    static DesktopEntry read(const QString& path, const QStringList& locales);

    // What starting the entry at `path` runs: its Exec split into words and its field codes expanded
    // (no files are passed), in a terminal when the entry asks for one, in its Path folder. Only the
    // entry's own file is read. `refusal` says why it cannot be started, and is empty when it can.
    struct Command {
        QString program; // absolute
        QStringList arguments;
        QString workingDirectory; // empty: the launcher's own
        QString refusal;
    };
    static Command command(const QString& path);

    // Starts the command of the entry at `path` without a shell, detached. None when it started,
    // else why not.
    static std::optional<QString> launch(const QString& path);

    // The desktop file ID of the entry at `relativePath` below its applications folder: "/" become "-".
    static QString desktopFileID(const QString& relativePath);
    static bool isDesktopEntryPath(const QString& path) { return path.endsWith(QLatin1String(".desktop")); }
};
