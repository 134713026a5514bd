#pragma once

#include "Features/Launcher/Application/Scanning/AppChange.h"
#include "Features/Launcher/Application/Scanning/ScanController.h"
#include "Features/Launcher/Data/LayoutOrder.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppDisplayNames;
class AppFileWatcher;
class FolderLayoutEditor;
class LauncherPreferences;
class LauncherState;
class LayoutEditor;
class LayoutPersisting;

// The only road from discovery into the launcher state, and the only loader and saver of the
// stored grid. Owns the scan controller and merges its three kinds of result (an order-preserving
// scan, a full rescan, a batch of incremental changes) into the apps, folders and cells. Main
// thread only; every handler runs to completion.
class LauncherScanPipeline : public QObject {
    Q_OBJECT

public:
    LauncherScanPipeline(AppFileWatcher& fileWatcher, LauncherState& state, LayoutEditor& layoutEditor,
                         FolderLayoutEditor& folderLayoutEditor, LauncherPreferences& preferences,
                         AppDisplayNames& displayNames, LayoutPersisting& layoutOrder,
                         QObject* parent = nullptr);
    ~LauncherScanPipeline() override;

    void loadOrder();
    void saveOrder();
    void performInitialScanIfNeeded();
    void scanApplicationsWithOrderPreservation();
    void scanApplications(bool loadPersistedOrder);
    void clearPersisted();
    // Lays out the stored layout unless one was applied or this ran before: once per run, at start
    // (after the launch popup's first frame), or when the first scan is in, whichever comes first.
    void applyStoredOrderOnce();
    void attemptPostScanOrderLoad();
    void startWatching();
    void restartWatching();
    void stopWatching();
    // Scan results wait on the main thread from holdResults() until releaseResults().
    void holdResults();
    void releaseResults();

    // How many times `saveOrder()` reached the store: a drag that is cancelled after a folder edit
    // stored the layout stores the restored one.
    int savedOrderCount() const { return m_savedOrderCount; }
    bool hasAppliedOrderFromStore() const { return m_hasAppliedOrderFromStore; }
    bool pendingFullScanLoadsOrder() const { return m_pendingFullScanLoadsOrder; }
    ScanController& scanController() { return *m_scanController; }

    // Also handed to the scan controller, which scans, watches and classifies with them.
    void setSearchPathsProvider(std::function<QStringList()> provider);
    void setExistingPathsProvider(std::function<QSet<QString>()> provider);

    std::function<void()> onFullScanCompleted;
    std::function<void()> onOrderScanCompleted;
    std::function<void()> onFilteredChanged = [] {};
    std::function<void()> onGridRefresh = [] {};
    std::function<void(const QStringList& paths)> onAppsChanged = [](const QStringList&) {};

private:
    // The scanned apps, and the known apps of the search folders the scan could not open (it did not
    // find them elsewhere): those folders may be back in a moment, so their apps keep their places.
    QList<AppInfo> withAppsOfMissingFolders(const QList<AppInfo>& scanned) const;
    void handleScanned(const QList<AppInfo>& scanned);
    void handleFullScan(const QList<AppInfo>& scanned);
    void applyChanges(const QList<AppChange>& changes);
    void applyIncrementalChanges(const QList<AppChange>& changes);
    void reconcileScannedApplications(const QList<AppInfo>& scanned);
    void removeDeletedApp(const AppInfo& app);
    void refreshAppSnapshotsInFolders();
    void rebuildItemsWithPersistedOrder(const QList<LauncherItem>& currentItems);
    // The stored layout, its apps found among `apps` first.
    std::optional<LayoutOrder> loadStoredOrder(const QList<AppInfo>& apps);
    void loadOrder(const QList<AppInfo>& apps);
    void applyStoredOrderOnce(const QList<AppInfo>& apps);
    // The apps of stored paths that the installed apps do not hold: read from disk where they exist
    // (side by side, so a start over thousands of stored apps does not read them one by one), and
    // kept in their places while the whole search folder holding one is missing (an unmounted home,
    // a folder being replaced), so a start without that folder does not empty its cells.
    QList<std::optional<AppInfo>> resolveAppInfos(const QStringList& paths) const;
    // The search folders that do not exist now.
    QStringList missingSearchFolders() const;
    QSet<QString> hiddenPaths() const;
    int itemsPerPage() const;

    AppFileWatcher& m_fileWatcher;
    std::unique_ptr<ScanController> m_scanController;
    LauncherState& m_state;
    LayoutEditor& m_layoutEditor;
    FolderLayoutEditor& m_folderLayoutEditor;
    LauncherPreferences& m_preferences;
    AppDisplayNames& m_displayNames;
    LayoutPersisting& m_layoutOrder;
    bool m_pendingFullScanLoadsOrder = true;
    bool m_isLoadingOrder = false;
    bool m_didStartInitialScan = false;
    int m_savedOrderCount = 0;
    bool m_isSavingOrder = false;
    bool m_hasAppliedOrderFromStore = false;
    bool m_didAttemptPostScanOrderLoad = false;
    bool m_didStartOrderLoad = false;
};
