#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Host/Bundle.h"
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
    return isValidApp(Bundle(bundlePath));
}

bool AppFileWatcher::isValidApp(const Bundle& bundle) {
    const QString path = bundle.bundlePath();
    // A bundle opened without a Contents folder reads its Info.plist from the top: not an app's.
    if (!QFileInfo::exists(path) || !Workspace::isFilePackage(path) || bundle.contentsPath() == path ||
        !bundle.hasInfoDictionary())
        return false;
    const std::optional<QString> executable = bundle.infoString(QStringLiteral("CFBundleExecutable"));
    if (executable && !executable->isEmpty()) {
        // An executable named by a path could lie outside the bundle: not an app.
        const QString& name = *executable;
        if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
        return QFileInfo::exists(path + QStringLiteral("/Contents/MacOS/") + name);
    }
    return hasEntries(path + QStringLiteral("/Contents/MacOS"));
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
    return descriptor(Bundle(bundlePath));
}

InstalledAppDescriptor AppFileWatcher::descriptor(const Bundle& bundle) {
    return InstalledAppDescriptor{localizedAppName(bundle), Workspace::iconForBundle(bundle),
                                  bundle.bundlePath(), bundle.bundleIdentifier()};
}
