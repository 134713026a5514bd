#pragma once

#include "Features/Launcher/Application/Scanning/AppChange.h"
#include "Features/Launcher/Application/Scanning/ScanKind.h"
#include "Host/Dispatch.h"
#include "Platform/SystemAppWatcher/AppFileWatcherDelegate.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class AppFileWatcher;

// The one entry to discovery. Runs full scans on the global pool one at a time with at most one
// request waiting, and, as the file watcher's delegate, classifies changed bundles on
// "app.store.refresh". Providers are asked and callbacks fired on the main thread; the owner fills
// them in. Lives on the main thread.
class ScanController : public AppFileWatcherDelegate {
    Q_OBJECT

public:
    explicit ScanController(AppFileWatcher& fileWatcher, QObject* parent = nullptr);

    // The current search folders, asked at the start of each scan and each watch start.
    std::function<QStringList()> searchPathsProvider = [] { return QStringList(); };
    // The paths of the apps the launcher knows, asked for each change classification.
    std::function<QSet<QString>()> existingPathsProvider = [] { return QSet<QString>(); };

    std::function<void(const QList<AppInfo>&)> onScanned = [](const QList<AppInfo>&) {};
    std::function<void(const QList<AppInfo>&)> onFullScan = [](const QList<AppInfo>&) {};
    std::function<void(const QList<AppChange>&)> onChanges = [](const QList<AppChange>&) {};

    AppFileWatcher& fileWatcher() const { return m_fileWatcher; }
    // The search folders the scan being delivered (or the last one) could not open: what they hold
    // is unknown, so their apps are not gone.
    const QStringList& missingFolders() const { return m_missingFolders; }
    bool isScanning() const { return m_isScanning; }
    std::optional<ScanKind> pendingScan() const { return m_pendingScan; }

    void scan() { requestScan(ScanKind::Order); }
    void scanFull() { requestScan(ScanKind::Full); }

    void startWatching();
    void restartWatching();
    void stopWatching();

    // While held, a finished scan's results wait on the main thread until released, so that nothing
    // the main thread must draw first waits for their bookkeeping.
    void holdResults() { m_isHoldingResults = true; }
    void releaseResults();

    void fileWatcherDidRequestFullRescan() override { scanFull(); }
    void fileWatcherDidDetectChangedAppPaths(const QSet<QString>& paths) override;

private:
    void requestScan(ScanKind kind);
    void finishScan(ScanKind kind, const QList<AppInfo>& apps, const QStringList& missingFolders);

    AppFileWatcher& m_fileWatcher;
    bool m_isScanning = false;
    std::optional<ScanKind> m_pendingScan;
    QStringList m_missingFolders;
    bool m_isHoldingResults = false;
    std::function<void()> m_heldResults;
    DispatchQueue m_refreshQueue{QStringLiteral("app.store.refresh")};
};
