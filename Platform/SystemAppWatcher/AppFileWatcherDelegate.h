#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Receives what the file watcher found, on the main thread. A QObject so the watcher can hold it
// weakly: a delegate that is gone simply loses the delivery.
class AppFileWatcherDelegate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // These outermost bundles were created, removed, moved or modified.
    virtual void fileWatcherDidDetectChangedAppPaths(const QSet<QString>& paths) = 0;
    // The catalog must be rebuilt by a full scan.
    virtual void fileWatcherDidRequestFullRescan() = 0;
};
