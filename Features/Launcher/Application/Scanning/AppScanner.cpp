#include "Features/Launcher/Application/Scanning/AppScanner.h"

#include "Features/Launcher/Public/AppNameOrder.h"
#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Host/IconTheme.h"
#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/AppCatalog/LocalizedAppName.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

#include <dirent.h>

namespace {

struct Entry {
    QString name;
    bool isDirectory = false; // a real directory, not a link to one
    bool isSymLink = false;
};

// The visible entries of a folder, sorted by name; none when the folder cannot be opened. A name
// that is not valid UTF-8 has no QString that leads back to it, so the entry is left out, with a log
// line unless it is a plain file other than a desktop entry (a bundle, a desktop entry or a folder
// holding them would otherwise be missing without a word).
std::optional<QList<Entry>> visibleEntries(const QString& folder) {
    QList<Entry> entries;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (QFile::encodeName(name) != entry->d_name) {
            if (entry->d_type != DT_REG || QByteArrayView(entry->d_name).endsWith(".desktop"))
                AppLog::info(QStringLiteral("scan: skipped a name that is not UTF-8 path=") +
                             AppLog::redactedPath(folder + QLatin1Char('/') + name));
            continue;
        }
        bool isDirectory = entry->d_type == DT_DIR;
        bool isSymLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            const QFileInfo info(folder + QLatin1Char('/') + name);
            isSymLink = info.isSymLink();
            isDirectory = info.isDir() && !isSymLink;
        }
        entries.append({name, isDirectory, isSymLink});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Depth first, each entry before its contents; packages are reported but not entered. `folder` has
// its symbolic links resolved, so only an entry that is a link needs resolving. False when `folder`
// cannot be opened.
bool enumerate(const QString& folder, const std::function<void(const QString&, bool)>& visit) {
    const std::optional<QList<Entry>> entries = visibleEntries(folder);
    if (!entries)
        return false;
    for (const Entry& entry : *entries) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        visit(path, entry.isSymLink);
        if (entry.isDirectory && !Workspace::hasPackageExtension(path))
            enumerate(path, visit);
    }
    return true;
}

} // namespace

QList<AppInfo> AppScanner::scan(const QStringList& searchPaths, QStringList* missingFolders) {
    QList<AppInfo> apps;
    QSet<QString> taken;
    // Desktop file IDs already met: the first entry with an ID shadows later ones, shown or not.
    QSet<QString> takenIDs;
    // Icons installed since the last scan are found.
    IconTheme::shared().refresh();
    DesktopEntry::Reader reader(desktopEntryLocales());
    const AppNameLanguages languages = appNameLanguages();
    for (const QString& searchPath : searchPaths) {
        if (searchPath.isEmpty())
            continue;
        const QString folder = AppFileWatcher::resolvingSymlinks(QDir(searchPath).absolutePath());
        const bool isSystemFolder = AppFileWatcher::isSystemApplicationsFolder(folder);
        const bool opened = enumerate(folder, [&](const QString& path, bool isSymLink) {
            if (DesktopEntry::isDesktopEntryPath(path)) {
                const QString id = DesktopEntry::desktopFileID(path.mid(folder.size() + 1));
                if (takenIDs.contains(id) || taken.contains(path))
                    return;
                takenIDs.insert(id);
                taken.insert(path);
                if (const auto entry = AppFileWatcher::shownDesktopEntry(path, id, isSystemFolder, reader))
                    apps.append(entry->appInfo());
                return;
            }
            if (!path.endsWith(QLatin1String(".app")))
                return;
            const QString resolved = isSymLink ? AppFileWatcher::resolvingSymlinks(path) : path;
            // The cheap tests first; the bundle is opened once for its checks and its description.
            if (taken.contains(resolved) || AppFileWatcher::isInsideAnotherApp(resolved))
                return;
            const Bundle bundle(resolved, AppFileWatcher::describedInfoKeys());
            if (!AppFileWatcher::isValidApp(bundle))
                return;
            taken.insert(resolved);
            apps.append(AppFileWatcher::descriptor(bundle, languages).appInfo());
        });
        if (!opened && missingFolders)
            missingFolders->append(searchPath);
    }
    AppNameOrder::sort(apps);
    return apps;
}
