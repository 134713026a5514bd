/*
 * Turns requests for discovery into background work and brings the results back to the main
 * thread. A scan request marks the controller busy, walks the search folders on the global pool,
 * drops repeated paths and posts the outcome to the main queue; there the busy mark is cleared,
 * one of two callbacks gets the apps, and a request that waited meanwhile is started. Changed
 * paths from the file watcher take a separate route through the refresh queue and leave the scan
 * state alone.
 */
#include "Features/Launcher/Application/Scanning/ScanController.h"

#include "Features/Launcher/Application/Scanning/AppChangeClassifier.h"
#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QPointer>

namespace {

// ["/Applications", "~/Applications"]: the folders quoted, home folders written as "~".
QString quotedList(const QStringList& paths) {
    QStringList quoted;
    for (const QString& path : paths) {
        QString text = AppLog::redactedPath(path);
        // Backslashes are doubled before quotes are escaped; in the other order the backslash
        // added for a quote would be doubled as well. A folder a"b comes out as "a\"b".
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted.append(QLatin1Char('"') + text + QLatin1Char('"'));
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

// The apps with every path after its first occurrence dropped.
QList<AppInfo> uniqueByPath(const QList<AppInfo>& apps) {
    QList<AppInfo> unique;
    QSet<QString> taken;
    for (const AppInfo& app : apps) {
        if (!taken.contains(app.url)) {
            taken.insert(app.url);
            unique.append(app);
        }
    }
    return unique;
}

} // namespace

ScanController::ScanController(AppFileWatcher& fileWatcher, QObject* parent)
    : AppFileWatcherDelegate(parent)
    , m_fileWatcher(fileWatcher) {}

void ScanController::startWatching() {
    m_fileWatcher.setDelegate(this);
    m_fileWatcher.start(searchPathsProvider());
}

void ScanController::restartWatching() {
    m_fileWatcher.setDelegate(this);
    m_fileWatcher.restart(searchPathsProvider());
}

void ScanController::stopWatching() {
    m_fileWatcher.stop();
}

void ScanController::requestScan(ScanKind kind) {
    // Requests for Order, Full and Order during one scan leave a single waiting Full: it replaces
    // the first Order and the last cannot displace it.
    if (m_isScanning) {
        // One request waits; a waiting full scan is never downgraded by a later ordinary one.
        if (m_pendingScan != ScanKind::Full)
            m_pendingScan = kind;
        return;
    }
    m_isScanning = true;
    const QStringList paths = searchPathsProvider();
    AppLog::info(QStringLiteral("scan: begin kind=") + scanKindName(kind) + QStringLiteral(" paths=") +
                 quotedList(paths));
    // The controller may be destroyed while the pool works, so the job carries a QPointer and
    // looks through it only back on the main thread.
    DispatchQueue::global().async([self = QPointer(this), kind, paths] {
        QStringList missing;
        const QList<AppInfo> scanned = AppScanner::scan(paths, &missing);
        const QList<AppInfo> unique = uniqueByPath(scanned);
        AppLog::info(
            QStringLiteral("scan: scanned found=%1 unique=%2").arg(scanned.size()).arg(unique.size()));
        if (!missing.isEmpty())
            AppLog::info(QStringLiteral("scan: search folders missing paths=") + quotedList(missing));
        DispatchQueue::main().async([self, kind, unique, missing] {
            if (!self)
                return;
            // The busy mark stays set while results are held, so new requests keep waiting and
            // there is at most one result to hold.
            if (self->m_isHoldingResults)
                self->m_heldResults = [self, kind, unique, missing] {
                    self->finishScan(kind, unique, missing);
                };
            else
                self->finishScan(kind, unique, missing);
        });
    });
}

void ScanController::releaseResults() {
    m_isHoldingResults = false;
    // The slot is emptied before the call, because delivery runs callbacks and may start the next
    // scan, whose results may need the slot again.
    if (const std::function<void()> held = std::exchange(m_heldResults, nullptr))
        held();
}

void ScanController::finishScan(ScanKind kind, const QList<AppInfo>& apps,
                                const QStringList& missingFolders) {
    // Both members are updated before the callback, which can then read the missing folders of the
    // very scan it receives. If the callback requests a scan, that one starts at once and the
    // request waiting below goes back to waiting behind it.
    m_isScanning = false;
    m_missingFolders = missingFolders;
    if (kind == ScanKind::Full)
        onFullScan(apps);
    else
        onScanned(apps);
    if (const std::optional<ScanKind> next = std::exchange(m_pendingScan, std::nullopt))
        requestScan(*next);
}

void ScanController::fileWatcherDidDetectChangedAppPaths(const QSet<QString>& paths) {
    if (paths.isEmpty())
        return;
    // Both providers are asked here, on the main thread; the queue works on these copies. The
    // changes are delivered even while scan results are held.
    const QSet<QString> existing = existingPathsProvider();
    const QStringList searchPaths = searchPathsProvider();
    m_refreshQueue.async([self = QPointer(this), paths, existing, searchPaths] {
        const QList<AppChange> changes = AppChangeClassifier::classify(paths, existing, searchPaths);
        DispatchQueue::main().async([self, changes] {
            if (self)
                self->onChanges(changes);
        });
    });
}
