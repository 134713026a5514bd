/*
 * Decides whether a path is an application and describes it, for both bundles and desktop entries.
 * Paths to desktop entries are matched to their applications folder, which supplies the file ID
 * and the system flag; other paths are opened as bundles. The batch form fetches languages,
 * folders and locales once and shares them between its parallel reads. Folder comparisons go
 * through resolvingSymlinks, so two spellings of one place count as equal.
 */
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Host/Dispatch.h"
#include "Host/Paths.h"
#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/AppCatalog/LocalizedAppName.h"
#include "Platform/Logging/AppLog.h"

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
        // readdir lists "." and ".." even in an empty folder, so only another name counts; a
        // hidden file does.
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool isSystemCategory(const QStringList& categories) {
    return categories.contains(QLatin1String("System")) || categories.contains(QLatin1String("Settings"));
}

InstalledAppDescriptor describe(const DesktopEntry& entry, const QString& path, const QString& id,
                                bool inSystemFolder) {
    QString identifier = id;
    // The id must end in ".desktop", since eight characters are cut unchecked:
    // "org.example.Editor.desktop" becomes "org.example.Editor".
    identifier.chop(int(qstrlen(".desktop")));
    // The last field needs both conditions: an entry in the user's own folder stays false even
    // with the category "System".
    return InstalledAppDescriptor{localizedAppName(entry, path), Workspace::iconForDesktopEntry(entry.icon),
                                  path, identifier, inSystemFolder && isSystemCategory(entry.categories)};
}

InstalledAppDescriptor describeEntry(const QString& path, const QStringList& folders,
                                     const QStringList& locales) {
    const QString folder = AppFileWatcher::applicationsFolder(path, folders);
    // The folder comes without a trailing slash, so one more character skips the separator. With
    // "/usr/share/applications", the path "/usr/share/applications/tools/a.desktop" leaves
    // "tools/a.desktop" for the ID.
    const QString id = DesktopEntry::desktopFileID(path.mid(folder.size() + 1));
    return describe(DesktopEntry::read(path, locales), path, id,
                    AppFileWatcher::isSystemApplicationsFolder(folder));
}

} // namespace

bool AppFileWatcher::isValidApp(const QString& bundlePath) {
    return isValidApp(Bundle(bundlePath));
}

bool AppFileWatcher::isValidApp(const Bundle& bundle) {
    const QString path = bundle.bundlePath();
    // A bundle opened without a Contents folder reads its Info.plist from the top: not an app's.
    if (!bundle.isValid() || !Workspace::hasPackageExtension(path) || bundle.contentsPath() == path ||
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
    // With no executable named, or an empty name, any entry in Contents/MacOS is enough.
    return hasEntries(path + QStringLiteral("/Contents/MacOS"));
}

bool AppFileWatcher::isInsideAnotherApp(const QString& bundlePath) {
    int bundles = 0;
    for (const QStringView component : QStringView(bundlePath).split(QLatin1Char('/'))) {
        // The count rises only for components that pass the suffix test, so
        // "/Apps/A.app/Contents/B.app" returns true at "B.app". A bare ".app" counts here, unlike
        // in canonicalAppBundlePath.
        if (component.endsWith(QLatin1String(".app")) && ++bundles > 1)
            return true;
    }
    return false;
}

QString AppFileWatcher::resolvingSymlinks(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    QString existing = cleaned;
    QString rest;
    // canonicalFilePath() is empty for a path that does not exist, so the last component moves to
    // `rest` until something resolves; `existing` + `rest` always equals `cleaned`. If "/link"
    // points to "/data" and holds no "new", "/link/new/x" becomes "/data/new/x".
    for (;;) {
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty())
            return resolved + rest;
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // Only one component is left and it does not exist, so there is no link to resolve and the
        // cleaned path is the answer.
        if (slash <= 0)
            return cleaned;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}

// The entry's status is not looked at here, so an entry that menus hide is described too;
// shownDesktopEntry is the one that filters.
InstalledAppDescriptor AppFileWatcher::descriptor(const QString& bundlePath) {
    if (!DesktopEntry::isDesktopEntryPath(bundlePath))
        return descriptor(Bundle(bundlePath));
    return describeEntry(bundlePath, desktopApplicationFolders(), desktopEntryLocales());
}

std::vector<std::optional<InstalledAppDescriptor>> AppFileWatcher::descriptors(const QStringList& paths) {
    const AppNameLanguages languages = appNameLanguages();
    const QStringList folders = desktopApplicationFolders();
    const QStringList locales = desktopEntryLocales();
    const QStringList& infoKeys = describedInfoKeys();
    // Sized before the parallel part, so each call writes only its own slot and the vector never
    // reallocates; no lock is needed. The lambda captures locals by reference, which relies on
    // concurrentPerform returning only after its last call.
    std::vector<std::optional<InstalledAppDescriptor>> described(std::size_t(paths.size()));
    DispatchQueue::concurrentPerform(described.size(), [&](std::size_t i) {
        const QString& path = paths[qsizetype(i)];
        // The slot stays empty, which keeps the results aligned with `paths`.
        if (!QFileInfo::exists(path))
            return;
        described[i] = DesktopEntry::isDesktopEntryPath(path) ? describeEntry(path, folders, locales)
                                                              : descriptor(Bundle(path, infoKeys), languages);
    });
    return described;
}

// A key newly read by isValidApp or descriptor must be added here too, because descriptors() opens
// its bundles with this list alone.
const QStringList& AppFileWatcher::describedInfoKeys() {
    static const QStringList keys{
        QStringLiteral("CFBundleExecutable"),  QStringLiteral("CFBundleIdentifier"),
        QStringLiteral("CFBundleDisplayName"), QStringLiteral("CFBundleName"),
        QStringLiteral("CFBundleIconFile"),    QStringLiteral("CFBundleDevelopmentRegion")};
    return keys;
}

InstalledAppDescriptor AppFileWatcher::descriptor(const Bundle& bundle) {
    return descriptor(bundle, appNameLanguages());
}

InstalledAppDescriptor AppFileWatcher::descriptor(const Bundle& bundle, const AppNameLanguages& languages) {
    return InstalledAppDescriptor{localizedAppName(bundle, languages), Workspace::iconForBundle(bundle),
                                  bundle.bundlePath(), bundle.bundleIdentifier()};
}

// The caller supplies the reader, ID and system flag, so one reader can serve many entries and
// nothing is looked up again for each. An entry that is merely not shown is dropped without a log
// line.
std::optional<InstalledAppDescriptor> AppFileWatcher::shownDesktopEntry(const QString& path,
                                                                        const QString& id,
                                                                        bool inSystemFolder,
                                                                        DesktopEntry::Reader& reader) {
    const DesktopEntry entry = reader.read(path);
    switch (entry.status) {
    case DesktopEntry::Status::shown:
        return describe(entry, path, id, inSystemFolder);
    case DesktopEntry::Status::notShown:
        return std::nullopt;
    case DesktopEntry::Status::unreadable:
        AppLog::error(QStringLiteral("scan: unreadable desktop entry path=") + AppLog::redactedPath(path));
        return std::nullopt;
    case DesktopEntry::Status::malformed:
        AppLog::error(QStringLiteral("scan: malformed desktop entry path=") + AppLog::redactedPath(path));
        return std::nullopt;
    }
    return std::nullopt;
}

// Being among the system folders is not enough: a folder that is also flatpak's or the user's is
// turned down, even when it is reached through a link.
bool AppFileWatcher::isSystemApplicationsFolder(const QString& folder) {
    const QString resolved = resolvingSymlinks(folder);
    const auto holds = [&](const QStringList& folders) {
        return std::any_of(folders.cbegin(), folders.cend(), [&](const QString& candidate) {
            return resolvingSymlinks(candidate) == resolved;
        });
    };
    return holds(Paths::systemApplicationsFolders()) && !holds(Paths::flatpakApplicationsFolders()) &&
           resolvingSymlinks(Paths::userApplicationsFolder()) != resolved;
}

QString AppFileWatcher::applicationsFolder(const QString& path, const QStringList& folders) {
    for (const QString& folder : folders) {
        // isPath also accepts equality, so the folder itself is excluded: an entry must lie below
        // it. The trailing slash is cut because describeEntry skips exactly one separator after
        // the result.
        if (path != folder && isPath(path, folder))
            return folder.endsWith(u'/') ? folder.chopped(1) : folder;
    }
    return QFileInfo(path).path();
}

QStringList AppFileWatcher::desktopApplicationFolders() {
    QStringList folders = QStringList{Paths::userApplicationsFolder()} + Paths::systemApplicationsFolders() +
                          Paths::flatpakApplicationsFolders();
    // removeDuplicates keeps the first occurrence, so the order of preference holds;
    // applicationsFolder depends on it when folders are nested.
    folders.removeDuplicates();
    return folders;
}
