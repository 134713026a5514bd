/*
 * Turns scan results into launcher state along three paths. An order-preserving scan first gives
 * the stored layout its chance to load, then reconciles the known apps with the scanned ones. A
 * full scan replaces the app list and either lays the stored order over it or starts a plain grid,
 * while a batch of changes edits the current lists step by step. Each path resolves display names
 * before it touches the state, and asks for a save once the cells are in place. Flags shared by
 * the methods keep a load from nesting and limit the automatic loads to one try each.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherScanPipeline.h"

#include "Features/Folder/Application/FolderSnapshotSync.h"
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Application/Layout/ItemBuilder.h"
#include "Features/Launcher/Application/Scanning/AppChangeApplier.h"
#include "Features/Launcher/Data/LayoutPersisting.h"
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Launcher/Public/AppNameOrder.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QFileInfo>
#include <QHash>

LauncherScanPipeline::LauncherScanPipeline(AppFileWatcher& fileWatcher, LauncherState& state,
                                           LayoutEditor& layoutEditor, FolderLayoutEditor& folderLayoutEditor,
                                           LauncherPreferences& preferences, AppDisplayNames& displayNames,
                                           LayoutPersisting& layoutOrder, QObject* parent)
    : QObject(parent)
    , m_fileWatcher(fileWatcher)
    , m_scanController(std::make_unique<ScanController>(fileWatcher))
    , m_state(state)
    , m_layoutEditor(layoutEditor)
    , m_folderLayoutEditor(folderLayoutEditor)
    , m_preferences(preferences)
    , m_displayNames(displayNames)
    , m_layoutOrder(layoutOrder) {
    // The scan controller is this pipeline's own, so its callbacks never outlive it.
    m_scanController->onScanned = [this](const QList<AppInfo>& apps) { handleScanned(apps); };
    m_scanController->onFullScan = [this](const QList<AppInfo>& apps) { handleFullScan(apps); };
    m_scanController->onChanges = [this](const QList<AppChange>& changes) { applyChanges(changes); };
}

LauncherScanPipeline::~LauncherScanPipeline() = default;

void LauncherScanPipeline::setSearchPathsProvider(std::function<QStringList()> provider) {
    m_scanController->searchPathsProvider = std::move(provider);
}

void LauncherScanPipeline::setExistingPathsProvider(std::function<QSet<QString>()> provider) {
    m_scanController->existingPathsProvider = std::move(provider);
}

int LauncherScanPipeline::itemsPerPage() const {
    return m_preferences.itemsPerPage();
}

// Builds a new set on each call, so tests over a long app list are hash lookups. Callers that run
// through many apps fetch it once and keep it, and a later settings change does not reach their
// copy.
QSet<QString> LauncherScanPipeline::hiddenPaths() const {
    const QStringList& paths = m_preferences.hiddenAppPaths();
    return QSet<QString>(paths.begin(), paths.end());
}

// The result lines up with `paths` index by index, and nullopt marks a path with nothing to show.
// For a readable app, an app under a missing search folder and an app gone from an existing
// folder, it returns two infos followed by nullopt.
QList<std::optional<AppInfo>> LauncherScanPipeline::resolveAppInfos(const QStringList& paths) const {
    const std::vector<std::optional<InstalledAppDescriptor>> described = AppFileWatcher::descriptors(paths);
    const AppDisplayNameResolver names = m_displayNames.resolver();
    std::optional<QStringList> missingFolders;
    QList<std::optional<AppInfo>> apps;
    apps.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (const std::optional<InstalledAppDescriptor>& descriptor = described[std::size_t(i)]) {
            apps.append(names.resolve(descriptor->appInfo()));
            continue;
        }
        // Looked up at the first path without a descriptor and then reused, so a call whose paths
        // all resolve checks no search folder on disk.
        if (!missingFolders)
            missingFolders = missingSearchFolders();
        if (AppFileWatcher::isPathInAnyOf(paths[i], *missingFolders))
            apps.append(names.resolve(AppFileWatcher::descriptor(paths[i]).appInfo()));
        else
            apps.append(std::nullopt);
    }
    return apps;
}

QStringList LauncherScanPipeline::missingSearchFolders() const {
    QStringList missing = m_scanController->searchPathsProvider();
    // Filters the provider's list by what is on disk at this moment, unlike
    // withAppsOfMissingFolders, which uses the folders the scan controller recorded.
    missing.removeIf([](const QString& folder) { return QFileInfo::exists(folder); });
    return missing;
}

// Both callbacks serve the store while it rebuilds the layout: the first tells it which paths are
// hidden, the second turns stored paths into apps. The hidden set is captured by value, so the
// answer stays the same throughout one load.
std::optional<LayoutOrder> LauncherScanPipeline::loadStoredOrder(const QList<AppInfo>& apps) {
    const QSet<QString> hidden = hiddenPaths();
    return m_layoutOrder.loadOrder(
        apps, [hidden](const QString& path) { return hidden.contains(path); },
        [this](const QStringList& paths) { return resolveAppInfos(paths); });
}

void LauncherScanPipeline::loadOrder() {
    loadOrder(m_state.apps());
}

// Writes folders, cells and apps to the state when the store returns a layout. With no stored
// layout the state stays as it is and m_hasAppliedOrderFromStore stays false, which leaves
// attemptPostScanOrderLoad free to try again.
void LauncherScanPipeline::loadOrder(const QList<AppInfo>& apps) {
    // A nested load would work on a state that the outer one has only partly written, so it is
    // logged and dropped.
    if (m_isLoadingOrder) {
        AppLog::error(QStringLiteral("loadOrder: re-entered, skip"));
        return;
    }
    m_isLoadingOrder = true;
    if (const auto order = loadStoredOrder(apps)) {
        m_state.setFolders(order->folders);
        // A stored layout without cells leaves the current grid alone, but its folders and apps
        // are still taken over and the load still counts as applied.
        if (!order->items.isEmpty()) {
            m_state.setItems(order->items);
            m_layoutEditor.compact();
        }
        m_state.setApps(order->apps);
        m_hasAppliedOrderFromStore = true;
    }
    m_isLoadingOrder = false;
}

// An empty grid is never written, so a save that comes before any cells exist cannot wipe the
// stored layout. Calls stopped here are not counted in m_savedOrderCount.
void LauncherScanPipeline::saveOrder() {
    if (m_state.items().isEmpty() || m_isSavingOrder)
        return;
    m_isSavingOrder = true;
    m_layoutOrder.saveOrder(m_state.items(), m_state.folders(), itemsPerPage());
    ++m_savedOrderCount;
    m_isSavingOrder = false;
}

void LauncherScanPipeline::performInitialScanIfNeeded() {
    if (m_didStartInitialScan)
        return;
    // Set before the scan starts, so a second call does nothing even while the first scan is still
    // running.
    m_didStartInitialScan = true;
    m_scanController->scan();
}

void LauncherScanPipeline::scanApplicationsWithOrderPreservation() {
    m_scanController->scan();
}

void LauncherScanPipeline::scanApplications(bool loadPersistedOrder) {
    // The choice waits here until handleFullScan takes it. If another call comes before that
    // result, the later choice replaces the earlier one.
    m_pendingFullScanLoadsOrder = loadPersistedOrder;
    m_scanController->scanFull();
}

// Clears the store alone: the apps, folders and cells in the state stay, and so do the flags that
// record earlier loads.
void LauncherScanPipeline::clearPersisted() {
    m_layoutOrder.clearAll();
}

void LauncherScanPipeline::applyStoredOrderOnce() {
    applyStoredOrderOnce(m_state.apps());
}

void LauncherScanPipeline::applyStoredOrderOnce(const QList<AppInfo>& apps) {
    // The exchange marks the load as started before it runs, so a store that holds nothing still
    // uses up this try. When a layout was already applied, the test stops before the exchange.
    if (m_hasAppliedOrderFromStore || std::exchange(m_didStartOrderLoad, true))
        return;
    loadOrder(apps);
}

void LauncherScanPipeline::attemptPostScanOrderLoad() {
    // Has a flag of its own, separate from applyStoredOrderOnce, which gives the store one more
    // try when the first load found nothing.
    if (m_hasAppliedOrderFromStore || m_didAttemptPostScanOrderLoad)
        return;
    m_didAttemptPostScanOrderLoad = true;
    loadOrder();
}

void LauncherScanPipeline::startWatching() {
    m_scanController->startWatching();
}

void LauncherScanPipeline::restartWatching() {
    m_scanController->restartWatching();
}

void LauncherScanPipeline::stopWatching() {
    m_scanController->stopWatching();
}

void LauncherScanPipeline::holdResults() {
    m_scanController->holdResults();
}

void LauncherScanPipeline::releaseResults() {
    m_scanController->releaseResults();
}

// Searches the app list, the cells and the folders, because a known app may be held by just one of
// them. Additions go to the end of the list, after the scanned apps.
QList<AppInfo> LauncherScanPipeline::withAppsOfMissingFolders(const QList<AppInfo>& scanned) const {
    const QStringList& missing = m_scanController->missingFolders();
    if (missing.isEmpty())
        return scanned;
    QSet<QString> found;
    for (const AppInfo& app : scanned)
        found.insert(app.url);
    QList<AppInfo> apps = scanned;
    const auto keep = [&](const AppInfo& app) {
        // Recording each kept path stops an app from being added again when a cell or folder also
        // holds it. With /A/x scanned and /B missing, a known /B/y is added once, while a known
        // /A/old is left out because its folder could be read.
        if (!found.contains(app.url) && AppFileWatcher::isPathInAnyOf(app.url, missing)) {
            found.insert(app.url);
            apps.append(app);
        }
    };
    for (const AppInfo& app : m_state.apps())
        keep(app);
    for (const LauncherItem& item : m_state.items())
        if (const AppInfo* app = item.appInfo())
            keep(*app);
    for (const FolderInfo& folder : m_state.folders())
        for (const AppInfo& app : folder.apps)
            keep(app);
    return apps;
}

void LauncherScanPipeline::handleScanned(const QList<AppInfo>& scanned) {
    AppLog::info(QStringLiteral("handleScanned: scanned=%1").arg(scanned.size()));
    const QList<AppInfo> apps = m_displayNames.resolve(scanned);
    // A first scan that comes before the start's load of the stored layout is laid over it, never
    // saved in its place; the scanned apps spare the load reading their bundles.
    applyStoredOrderOnce(apps);
    // Has to follow the load above, since the apps of missing folders are looked up in the state
    // that the load fills. Without them, the reconciliation would treat those apps as deleted.
    reconcileScannedApplications(withAppsOfMissingFolders(apps));
    if (onOrderScanCompleted)
        onOrderScanCompleted();
}

// Keeps the known apps in their present order with freshly scanned data, drops those not scanned
// and appends the new ones. With [A, B, C] known and [C, D, A] scanned, B is removed and the list
// becomes [A, C, D].
void LauncherScanPipeline::reconcileScannedApplications(const QList<AppInfo>& scanned) {
    // Taken before any removal, so the rebuild below starts from the cells as they stood when the
    // scan came in.
    const QList<LauncherItem> previousItems = m_state.items();
    QHash<QString, AppInfo> byPath;
    for (const AppInfo& app : scanned)
        if (!byPath.contains(app.url))
            byPath.insert(app.url, app);

    QList<AppInfo> kept;
    QSet<QString> keptPaths;
    // Runs over its own copy of the list, because removeDeletedApp writes to the state inside the
    // loop.
    for (const AppInfo& app : QList<AppInfo>(m_state.apps())) {
        const auto found = byPath.constFind(app.url);
        if (found == byPath.constEnd()) {
            removeDeletedApp(app);
            continue;
        }
        kept.append(found.value());
        keptPaths.insert(app.url);
    }
    for (const AppInfo& app : scanned)
        if (!keptPaths.contains(app.url)) {
            kept.append(app);
            keptPaths.insert(app.url);
        }
    // Must come before the next two steps, which both read the apps from the state.
    m_state.setApps(kept);
    refreshAppSnapshotsInFolders();
    rebuildItemsWithPersistedOrder(previousItems);
    m_layoutEditor.compact();
    saveOrder();
    onGridRefresh();
}

// Takes the app out of every folder, drops folders left without apps, and blanks its cells instead
// of erasing them. With [A, B, C] and B deleted, the grid is [A, empty, C] until compact runs, so
// C keeps its index up to that point.
void LauncherScanPipeline::removeDeletedApp(const AppInfo& app) {
    QList<FolderInfo> folders = m_state.folders();
    for (FolderInfo& folder : folders)
        folder.apps.removeAll(app);
    folders.removeIf([](const FolderInfo& folder) { return folder.apps.isEmpty(); });
    m_state.setFolders(folders);

    QList<LauncherItem> items = m_state.items();
    for (LauncherItem& item : items)
        if (item.appInfo() && *item.appInfo() == app)
            item = LauncherItem::emptyWithNewToken();
    m_state.setItems(items);
    m_layoutEditor.compact();
}

// Folders hold copies of their apps, and the cells hold copies of the folders, so new app data is
// passed on in two steps. The folders must be stored first, because the second step reads them
// back from the state.
void LauncherScanPipeline::refreshAppSnapshotsInFolders() {
    const auto folders = FolderSnapshotSync::refreshApps(m_state.folders(), m_state.apps());
    if (!folders.didChange)
        return;
    m_state.setFolders(folders.folders);
    const auto items = FolderSnapshotSync::syncIntoItems(m_state.items(), m_state.folders());
    if (!items.didChange)
        return;
    m_state.setItems(items.items);
    onFilteredChanged();
}

// Expects the state to hold the new app list already. A stored layout supplies the folders and is
// combined with `currentItems`; without one, `currentItems` is not used and the grid is built from
// the apps and folders alone.
void LauncherScanPipeline::rebuildItemsWithPersistedOrder(const QList<LauncherItem>& currentItems) {
    const auto order = loadStoredOrder(m_state.apps());
    const ItemBuilder builder(itemsPerPage());
    if (order) {
        m_state.setFolders(order->folders);
        m_state.setItems(builder.rebuildWithPersistedData(currentItems, m_state.apps(), m_state.folders(),
                                                          hiddenPaths(), m_state.currentPage()));
    } else {
        m_state.setItems(builder.rebuildFromScannedApps(m_state.apps(), m_state.folders(), hiddenPaths()));
    }
}

void LauncherScanPipeline::handleFullScan(const QList<AppInfo>& scanned) {
    AppLog::info(QStringLiteral("handleFullScan: apps=%1").arg(scanned.size()));
    QList<AppInfo> apps = withAppsOfMissingFolders(m_displayNames.resolve(scanned));
    // A different size means that apps of missing folders were added at the end, so the list needs
    // sorting again. With 40 scanned and 2 added, 42 differs from 40; equal sizes keep the scan's
    // order.
    if (apps.size() != scanned.size())
        AppNameOrder::sort(apps);
    m_state.setApps(apps);
    // Reading the flag also sets it back to true, so scanApplications(false) affects one result
    // and the next full scan loads the stored order again.
    const bool loadsOrder = std::exchange(m_pendingFullScanLoadsOrder, true);
    if (loadsOrder) {
        loadOrder();
        m_layoutEditor.rebuildItems();
        // New apps were placed into the stored grid: store the result like every other layout change.
        saveOrder();
    } else {
        // The grid after a layout reset: every app in scan order; hidden apps are never cells.
        const QSet<QString> hidden = hiddenPaths();
        QList<LauncherItem> items;
        for (const AppInfo& app : m_state.apps())
            if (!hidden.contains(app.url))
                items.append(LauncherItem::app(app));
        m_state.setItems(items);
        saveOrder();
    }
    if (onFullScanCompleted)
        onFullScanCompleted();
}

// Inserts and updates are rebuilt around an app with its resolved display name, so they must carry
// app info. Other changes pass through untouched, and the batch keeps its order.
void LauncherScanPipeline::applyChanges(const QList<AppChange>& changes) {
    QList<AppChange> resolved;
    resolved.reserve(changes.size());
    for (const AppChange& change : changes) {
        if (change.kind() == AppChange::Kind::Insert)
            resolved.append(AppChange::insert(m_displayNames.resolve(*change.appInfo())));
        else if (change.kind() == AppChange::Kind::Update)
            resolved.append(AppChange::update(m_displayNames.resolve(*change.appInfo())));
        else
            resolved.append(change);
    }
    applyIncrementalChanges(resolved);
}

// Applies removals, then updates, then inserts, whatever their order in the batch. Each step reads
// the lists that the one before wrote: with [A, B] known, removing A and inserting C gives the
// insert step [B] to work on.
void LauncherScanPipeline::applyIncrementalChanges(const QList<AppChange>& changes) {
    if (changes.isEmpty())
        return;
    const auto writeBack = [this](const AppChangeApplier::Lists& lists) {
        m_state.setApps(lists.apps);
        m_state.setFolders(lists.folders);
        m_state.setItems(lists.items);
    };
    const QStringList removed = AppChange::removedPaths(changes);
    if (!removed.isEmpty())
        writeBack(
            AppChangeApplier::applyRemovals(removed, {m_state.apps(), m_state.folders(), m_state.items()}));
    const QList<AppInfo> updates = AppChange::updates(changes);
    if (!updates.isEmpty())
        writeBack(
            AppChangeApplier::applyUpdates(updates, {m_state.apps(), m_state.folders(), m_state.items()}));
    const QList<AppInfo> inserts = AppChange::inserts(changes);
    // Inserts reach the app list only; rebuildItems below finds them cells.
    if (!inserts.isEmpty())
        m_state.setApps(AppChangeApplier::applyInserts(inserts, m_state.apps()));
    m_layoutEditor.rebuildItems();
    // Called in any case, because rebuildItems stops early when the cell ids are unchanged, as
    // they can be after an update.
    onGridRefresh();
    saveOrder();
    m_folderLayoutEditor.pruneEmptyFolders();
    // Comes last, so a listener sees the state after the whole batch and the folder pruning.
    onAppsChanged(AppChange::changedPaths(changes));
}
