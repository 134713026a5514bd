/*
 * Works out the program's folders from the environment on each call, so a changed variable takes
 * effect at once. The XDG lookups share one rule and fall back to a place under home(). Most
 * functions only build paths; makeFolder(), isPrivateFolder() and runtime() also touch the disk,
 * and runtime() relies on isPrivateFolder() to vet both of its candidates.
 */
#include "Host/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the default applies.
QString xdgFolder(const char* variable, const QString& fallbackUnderHome) {
    // With HOME=/home/u, XDG_CONFIG_HOME=conf is relative and so ignored, giving /home/u/.config.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(Paths::home() + QLatin1Char('/') + fallbackUnderHome);
}

} // namespace

namespace Paths {

QString home() {
    const QString value = qEnvironmentVariable("HOME");
    if (!value.isEmpty())
        return QDir::cleanPath(value);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return QDir::cleanPath(QString::fromLocal8Bit(entry->pw_dir));
    return QDir::homePath();
}

QString applicationSupport() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}
QString programData() {
    return applicationSupport() + QStringLiteral("/Korvel");
}
QString configHome() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}
QString stateHome() {
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}
QString cacheHome() {
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
}
QString temporary() {
    return QDir::tempPath();
}

QString userApplicationsFolder() {
    return applicationSupport() + QStringLiteral("/applications");
}

QStringList systemApplicationsFolders() {
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    // Order is precedence, so it is kept and the first of two equal folders stays. "/a:rel::/a/"
    // gives just "/a/applications": the relative and empty parts are dropped, and cleaning makes
    // the last part equal to the first.
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            folders.append(QDir::cleanPath(dir + QStringLiteral("/applications")));
    }
    folders.removeDuplicates();
    return folders;
}

QStringList flatpakApplicationsFolders() {
    return {applicationSupport() + QStringLiteral("/flatpak/exports/share/applications"),
            QStringLiteral("/var/lib/flatpak/exports/share/applications")};
}

bool makeFolder(const QString& path, QString* reason) {
    if (QDir().mkpath(path))
        return true;
    // Made again step by step, for the error of the step that fails.
    int error = EIO;
    QString step;
    // For /a/b this tries /a, then /a/b, so the error belongs to the exact step that failed.
    for (const QString& part : QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts)) {
        step += u'/' + part;
        if (::mkdir(QFile::encodeName(step).constData(), 0777) == 0)
            continue;
        // EEXIST is expected for parents already there, but it is also what a file in the way
        // gives, hence the folder test below. That test follows links, so a link to a folder
        // passes.
        if (errno != EEXIST) {
            error = errno;
            break;
        }
        if (!QFileInfo(step).isDir()) {
            error = ENOTDIR;
            break;
        }
    }
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool isPrivateFolder(const QString& path, QString* reason) {
    const QByteArray encoded = QFile::encodeName(path);
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    struct stat status {};
    // lstat() does not follow a link, so a link is refused even when it points to a folder of this
    // user.
    if (::lstat(encoded.constData(), &status) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(status.st_mode))
        return refuse(QStringLiteral("not a folder"));
    // Ownership is settled before any chmod, so the mode is changed only on a folder of the
    // effective user.
    if (status.st_uid != ::geteuid())
        return refuse(QStringLiteral("owned by another user"));
    // The mask 077 picks the group and other bits: 0755 leaves 055 and needs the chmod, 0700
    // leaves 0 and skips it. Refusal follows only if the chmod fails.
    if ((status.st_mode & 077) != 0 && ::chmod(encoded.constData(), 0700) != 0)
        return refuse(QStringLiteral("open to other users"));
    return true;
}

std::optional<QString> runtime(QString* reason) {
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // No reason is asked for here, since a refusal just leads on to the fallback.
    if (!session.isEmpty() && QDir::isAbsolutePath(session) && isPrivateFolder(QDir::cleanPath(session)))
        return QDir::cleanPath(session);
    const QString fallback = QDir(temporary()).filePath(QStringLiteral("Korvel-%1").arg(::geteuid()));
    // Made 0700 in one step, so that nobody can enter it between its making and a chmod.
    QString why;
    // An existing folder is normal after an earlier run, but someone else may have made it, so it
    // must still pass isPrivateFolder(). Any other mkdir() error is reported as it is.
    if (::mkdir(QFile::encodeName(fallback).constData(), 0700) != 0 && errno != EEXIST)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (isPrivateFolder(fallback, &why))
        return fallback;
    if (reason)
        *reason = fallback + QStringLiteral(": ") + why;
    return std::nullopt;
}

} // namespace Paths
