#include "Features/Launcher/Application/Scanning/AppScanner.h"

#include "Features/Launcher/Public/AppNameOrder.h"
#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>

#include <dirent.h>

namespace {

struct Entry {
    QString name;
    bool isDirectory = false; // a real directory, not a link to one
};

// The visible entries of a folder, sorted by name.
QList<Entry> visibleEntries(const QString& folder) {
    QList<Entry> entries;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            const QFileInfo info(folder + QLatin1Char('/') + name);
            isDirectory = info.isDir() && !info.isSymLink();
        }
        entries.append({name, isDirectory});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Depth first, each entry before its contents; packages are reported but not entered.
void enumerate(const QString& folder, const std::function<void(const QString&)>& visit) {
    for (const Entry& entry : visibleEntries(folder)) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        visit(path);
        if (entry.isDirectory && !Workspace::isFilePackage(path))
            enumerate(path, visit);
    }
}

} // namespace

QList<AppInfo> AppScanner::scan(const QStringList& searchPaths) {
    QList<AppInfo> apps;
    QSet<QString> taken;
    for (const QString& searchPath : searchPaths) {
        if (searchPath.isEmpty())
            continue;
        enumerate(QDir::cleanPath(QDir(searchPath).absolutePath()), [&](const QString& path) {
            if (!path.endsWith(QLatin1String(".app")))
                return;
            const QString resolved = AppFileWatcher::resolvingSymlinks(path);
            if (!AppFileWatcher::isValidApp(resolved) || AppFileWatcher::isInsideAnotherApp(resolved))
                return;
            if (taken.contains(resolved))
                return;
            taken.insert(resolved);
            apps.append(AppFileWatcher::descriptor(resolved).appInfo());
        });
    }
    AppNameOrder::sort(apps);
    return apps;
}
