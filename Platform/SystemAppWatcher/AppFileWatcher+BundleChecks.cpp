#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Host/Bundle.h"
#include "Host/PropertyList.h"
#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/AppCatalog/LocalizedAppName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

namespace {

// Whether the folder can be listed and holds at least one entry.
bool hasEntries(const QString& folder) {
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

bool AppFileWatcher::isValidApp(const QString& bundlePath) {
    if (!QFileInfo::exists(bundlePath) || !Workspace::isFilePackage(bundlePath))
        return false;
    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QVariant> info = PropertyList::parse(file.readAll());
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant executable = info->toMap().value(QStringLiteral("CFBundleExecutable"));
    const QString name = executable.typeId() == QMetaType::QString ? executable.toString() : QString();
    if (!name.isEmpty()) {
        // An executable named by a path could lie outside the bundle: not an app.
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
        return QFileInfo::exists(bundlePath + QStringLiteral("/Contents/MacOS/") + name);
    }
    return hasEntries(bundlePath + QStringLiteral("/Contents/MacOS"));
}

bool AppFileWatcher::isInsideAnotherApp(const QString& bundlePath) {
    int bundles = 0;
    for (const QStringView component : QStringView(bundlePath).split(QLatin1Char('/'))) {
        if (component.endsWith(QLatin1String(".app")) && ++bundles > 1)
            return true;
    }
    return false;
}

QString AppFileWatcher::resolvingSymlinks(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    QString existing = cleaned;
    QString rest;
    for (;;) {
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved + rest;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return cleaned;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}

InstalledAppDescriptor AppFileWatcher::descriptor(const QString& bundlePath) {
    const Bundle bundle(bundlePath);
    return InstalledAppDescriptor{localizedAppName(bundle), Workspace::iconForBundle(bundle), bundlePath,
                                  bundle.bundleIdentifier()};
}
