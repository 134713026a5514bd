#include "Features/Launcher/Application/Scanning/AppChangeClassifier.h"

#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Host/IconTheme.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/AppCatalog/LocalizedAppName.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QFileInfo>

#include <algorithm>

namespace {

AppChange presentOrRemoved(std::optional<InstalledAppDescriptor> app, const QString& path,
                           const QSet<QString>& existingPaths) {
    if (!app)
        return AppChange::remove(path);
    return existingPaths.contains(path) ? AppChange::update(app->appInfo())
                                        : AppChange::insert(app->appInfo());
}

AppChange classifyBundle(const QString& path, const QSet<QString>& existingPaths) {
    const QString resolved = AppFileWatcher::resolvingSymlinks(path);
    const Bundle bundle(resolved);
    const bool present = QFileInfo::exists(resolved) && AppFileWatcher::isValidApp(bundle) &&
                         !AppFileWatcher::isInsideAnotherApp(resolved);
    return presentOrRemoved(present ? std::optional(AppFileWatcher::descriptor(bundle)) : std::nullopt,
                            resolved, existingPaths);
}

// The files below `folder` that have the desktop file ID `id`: the flat one and those in subfolders
// that exist (each "-" may stand for a "/").
void addFilesWithID(const QString& folder, const QString& id, QStringList& files) {
    files.append(folder + u'/' + id);
    for (qsizetype dash = id.indexOf(u'-'); dash > 0; dash = id.indexOf(u'-', dash + 1)) {
        const QString subfolder = folder + u'/' + id.left(dash);
        if (QFileInfo(subfolder).isDir())
            addFilesWithID(subfolder, id.mid(dash + 1), files);
    }
}

// Every file of every folder with the desktop file ID `id`, in the scanner's order: folder order,
// then within a folder by path components (so kde/sub.desktop comes before kde-sub.desktop).
QStringList filesWithID(const QString& id, const QStringList& folders) {
    QStringList all;
    for (const QString& folder : folders) {
        QStringList files;
        addFilesWithID(folder, id, files);
        const auto key = [&](const QString& file) { return file.mid(folder.size()).replace(u'/', QChar(1)); };
        std::sort(files.begin(), files.end(),
                  [&](const QString& a, const QString& b) { return key(a) < key(b); });
        all += files;
    }
    all.removeDuplicates();
    return all;
}

// The changes of a desktop entry's ID: the first existing entry with it decides, every other one
// goes, and so does the changed entry when it is gone. Entries are named by their folder with its links
// resolved, as the scanner names them.
QList<AppChange> classifyDesktopEntry(const QString& path, const QSet<QString>& existingPaths,
                                      const QStringList& searchPaths, DesktopEntry::Reader& reader) {
    const QFileInfo changed(path);
    const QString entry = AppFileWatcher::resolvingSymlinks(changed.path()) + u'/' + changed.fileName();
    QStringList folders;
    for (const QString& folder : searchPaths)
        folders.append(AppFileWatcher::resolvingSymlinks(QFileInfo(folder).absoluteFilePath()));
    const QString folder = AppFileWatcher::applicationsFolder(entry, folders);
    const QString relative = entry.mid(folder.size() + 1);
    QStringList candidates = filesWithID(DesktopEntry::desktopFileID(relative), folders);
    if (!candidates.contains(entry))
        candidates.append(entry);
    QList<AppChange> changes;
    bool decided = false;
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        const bool exists = info.exists() || info.isSymLink();
        if (decided || !exists) {
            if (exists || candidate == entry)
                changes.append(AppChange::remove(candidate));
            continue;
        }
        decided = true;
        const QString owner = AppFileWatcher::applicationsFolder(candidate, folders);
        const QString id = DesktopEntry::desktopFileID(candidate.mid(owner.size() + 1));
        changes.append(
            presentOrRemoved(AppFileWatcher::shownDesktopEntry(
                                 candidate, id, AppFileWatcher::isSystemApplicationsFolder(owner), reader),
                             candidate, existingPaths));
    }
    return changes;
}

} // namespace

QList<AppChange> AppChangeClassifier::classify(const QSet<QString>& changedPaths,
                                               const QSet<QString>& existingPaths,
                                               const QStringList& searchPaths) {
    QList<AppChange> changes;
    changes.reserve(changedPaths.size());
    QSet<QString> decided;
    // Icons installed with a new entry are found.
    IconTheme::shared().refresh();
    DesktopEntry::Reader reader(desktopEntryLocales());
    // A search folder that is not there may be back in a moment (a sync tool, a package step, a
    // network home): the apps it held are not gone.
    QStringList missingFolders;
    for (const QString& folder : searchPaths)
        if (!QFileInfo(folder).isDir())
            missingFolders.append(folder);
    for (const QString& path : changedPaths) {
        const QList<AppChange> found = DesktopEntry::isDesktopEntryPath(path)
                                           ? classifyDesktopEntry(path, existingPaths, searchPaths, reader)
                                           : QList<AppChange>{classifyBundle(path, existingPaths)};
        for (const AppChange& change : found) {
            if (change.kind() == AppChange::Kind::Remove &&
                AppFileWatcher::isPathInAnyOf(change.path(), missingFolders))
                continue;
            if (!decided.contains(change.path())) {
                decided.insert(change.path());
                changes.append(change);
            }
        }
    }
    return changes;
}
