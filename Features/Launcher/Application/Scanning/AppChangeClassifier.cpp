#include "Features/Launcher/Application/Scanning/AppChangeClassifier.h"

#include "Host/Bundle.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QFileInfo>

QList<AppChange> AppChangeClassifier::classify(const QSet<QString>& changedPaths,
                                               const QSet<QString>& existingPaths) {
    QList<AppChange> changes;
    changes.reserve(changedPaths.size());
    for (const QString& path : changedPaths) {
        const QString resolved = AppFileWatcher::resolvingSymlinks(path);
        const Bundle bundle(resolved);
        const bool present = QFileInfo::exists(resolved) && AppFileWatcher::isValidApp(bundle) &&
                             !AppFileWatcher::isInsideAnotherApp(resolved);
        if (!present) {
            changes.append(AppChange::remove(resolved));
            continue;
        }
        AppInfo app = AppFileWatcher::descriptor(bundle).appInfo();
        changes.append(existingPaths.contains(resolved) ? AppChange::update(std::move(app))
                                                        : AppChange::insert(std::move(app)));
    }
    return changes;
}
