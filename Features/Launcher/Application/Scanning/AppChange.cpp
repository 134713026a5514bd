/*
 * Reads a catalog change that holds either an app or a bare path, and sorts lists of changes by
 * kind. The private constructor is reached through the three factories, which pair each kind with
 * its value.
 */
#include "Features/Launcher/Application/Scanning/AppChange.h"

QString AppChange::path() const {
    if (const AppInfo* app = appInfo())
        return app->url;
    // No app means a removal, whose variant holds the string; std::get would throw otherwise.
    return std::get<QString>(m_value);
}

QStringList AppChange::removedPaths(const QList<AppChange>& changes) {
    QStringList paths;
    for (const AppChange& change : changes) {
        if (change.kind() == Kind::Remove)
            paths.append(change.path());
    }
    return paths;
}

QList<AppInfo> AppChange::apps(const QList<AppChange>& changes, Kind kind) {
    QList<AppInfo> result;
    for (const AppChange& change : changes) {
        if (change.kind() == kind)
            result.append(*change.appInfo());
    }
    return result;
}

QList<AppInfo> AppChange::updates(const QList<AppChange>& changes) {
    return apps(changes, Kind::Update);
}

QList<AppInfo> AppChange::inserts(const QList<AppChange>& changes) {
    return apps(changes, Kind::Insert);
}

QStringList AppChange::changedPaths(const QList<AppChange>& changes) {
    QStringList paths;
    for (const AppChange& change : changes)
        paths.append(change.path());
    return paths;
}
