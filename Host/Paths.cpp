#include "Host/Paths.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the default applies.
QString xdgFolder(const char* variable, const QString& fallbackUnderHome) {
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

} // namespace Paths
