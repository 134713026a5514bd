/*
 * Turns file system events into delayed calls to the delegate. Batches arrive on the events queue,
 * where handleEvents sorts them into changed app paths or a demand for a full scan and merges them
 * into the pending state under m_stateLock. Each batch re-arms one delayed work item on the main
 * queue, which empties that state and calls the delegate. Blocks sent to the main queue hold only
 * a weak reference to m_self, so they do nothing once the watcher is gone.
 */
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Host/DesktopEntry.h"

namespace {

using Flag = FileEventStream::Flag;

// Structural flags on a folder lead to a full scan, while a content change only marks the app that
// the path belongs to.
constexpr quint32 kStructuralChange = Flag::ItemCreated | Flag::ItemRemoved | Flag::ItemRenamed;
constexpr quint32 kContentChange = kStructuralChange | Flag::ItemModified;

} // namespace

AppFileWatcher::AppFileWatcher()
    : m_self(std::make_shared<AppFileWatcher*>(this)) {}

// Stopping comes first because event batches use the raw `this`. Dropping m_self then disarms
// deliveries still waiting on the main queue, where this destructor runs too, so none can be
// halfway through.
AppFileWatcher::~AppFileWatcher() {
    stop();
    m_self.reset();
}

void AppFileWatcher::start(const QStringList& pathsToWatch) {
    if (m_stream || pathsToWatch.isEmpty())
        return;
    {
        std::lock_guard lock(m_stateLock);
        m_watchedPathsStorage = pathsToWatch;
    }
    // The stream's batches run on the events queue; stop() drains that queue before the stream and
    // this watcher go away, so the raw pointer never dangles.
    const quint64 generation = ++m_streamGeneration;
    m_stream = FileEventStream::create(
        pathsToWatch, m_fsEventsQueue,
        [this](const QList<FileEventStream::Event>& events) { handleEvents(events); },
        [weak = std::weak_ptr(m_self), generation] {
            DispatchQueue::main().async([weak, generation] {
                if (const auto self = weak.lock())
                    (*self)->m_readyGeneration = generation;
            });
        });
}

void AppFileWatcher::stop() {
    if (!m_stream)
        return;
    // Moving the stream out makes isWatching() false before teardown begins. The empty sync then
    // waits behind batches already queued, so none is still using this watcher when stop()
    // returns.
    std::unique_ptr<FileEventStream> stream = std::move(m_stream);
    stream.reset();
    m_fsEventsQueue.sync([] {});
}

void AppFileWatcher::restart(const QStringList& pathsToWatch) {
    stop();
    start(pathsToWatch);
}

QStringList AppFileWatcher::watchedPaths() const {
    std::lock_guard lock(m_stateLock);
    return m_watchedPathsStorage;
}

std::optional<QString> AppFileWatcher::canonicalAppBundlePath(const QString& path) {
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString result = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    // Rebuilding from the parts also collapses doubled slashes: "/Apps//A.app/Contents/B.app"
    // gives "/Apps/A.app", as the first match wins.
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components[i];
        if (i > 0)
            result += QLatin1Char('/');
        result += component;
        if (component.size() > 4 && component.endsWith(QLatin1String(".app")))
            return result;
    }
    return std::nullopt;
}

std::optional<QString> AppFileWatcher::changedAppPath(const QString& path) {
    if (std::optional<QString> bundle = canonicalAppBundlePath(path))
        return bundle;
    if (DesktopEntry::isDesktopEntryPath(path))
        return path;
    return std::nullopt;
}

bool AppFileWatcher::isPath(const QString& path, const QString& root) {
    if (path == root)
        return true;
    // The added slash keeps "/opt/app" from matching "/opt/apps/x".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

bool AppFileWatcher::isPathInAnyOf(const QString& path, const QStringList& folders) {
    return std::any_of(folders.cbegin(), folders.cend(), [&](const QString& folder) {
        // Links are resolved, at the cost of file system calls, only when the path does not match
        // the folder as given.
        return isPath(path, folder) || isPath(path, resolvingSymlinks(folder));
    });
}

void AppFileWatcher::handleEvents(const QList<FileEventStream::Event>& events) {
    // Works on a copy of the folders, so the lock is not held while the events are sorted.
    const QStringList roots = watchedPaths();
    QSet<QString> batch;
    bool forceFullScan = false;
    for (const FileEventStream::Event& event : events) {
        // Lost events: nothing short of a full scan can tell what changed.
        if (event.flags & Flag::MustScanSubDirs) {
            forceFullScan = true;
            break;
        }
        // A folder that appears, vanishes or is renamed can take many apps with it. This covers a
        // bundle's own folder and folders inside it, so such events end in a full scan, not in the
        // per-app set.
        if ((event.flags & Flag::ItemIsDir) && (event.flags & kStructuralChange) &&
            std::any_of(roots.cbegin(), roots.cend(),
                        [&](const QString& root) { return isPath(event.path, root); })) {
            forceFullScan = true;
            break;
        }
        const std::optional<QString> bundle = changedAppPath(event.path);
        if (bundle && (event.flags & kContentChange))
            batch.insert(*bundle);
    }
    if (!batch.isEmpty() || forceFullScan) {
        std::lock_guard lock(m_stateLock);
        // Merged, not assigned: several batches may arrive before one delivery, and a full scan
        // once asked for must stay asked for.
        m_pendingForceFullScan = m_pendingForceFullScan || forceFullScan;
        m_pendingChangedAppPaths.unite(batch);
    }
    scheduleRescan();
}

// Each batch restarts the wait, even one that added nothing: batches at 0 and 150 ms give one
// delivery at about 350 ms.
void AppFileWatcher::scheduleRescan() {
    if (m_rescanWorkItem)
        m_rescanWorkItem->cancel();
    m_rescanWorkItem = DispatchWorkItem::make([weak = std::weak_ptr(m_self)] {
        if (const auto self = weak.lock())
            (*self)->performImmediateRefresh();
    });
    DispatchQueue::main().asyncAfter(debounceInterval, m_rescanWorkItem);
}

void AppFileWatcher::performImmediateRefresh() {
    std::unique_lock lock(m_stateLock);
    // The limit itself still goes out as single paths: 50 are delivered, 51 become a full scan.
    // The full scan covers the collected paths, so they are dropped.
    if (m_pendingForceFullScan || m_pendingChangedAppPaths.size() > fullRescanThreshold) {
        m_pendingForceFullScan = false;
        m_pendingChangedAppPaths.clear();
        // Unlocked before the delegate runs, because it may call watchedPaths(), which takes the
        // same non-recursive mutex and would deadlock.
        lock.unlock();
        if (m_delegate)
            m_delegate->fileWatcherDidRequestFullRescan();
        return;
    }
    // Leaves an empty set behind, so changes arriving during the delivery gather for the next one.
    // The paths are taken even when no delegate is set.
    const QSet<QString> paths = std::exchange(m_pendingChangedAppPaths, {});
    lock.unlock();
    if (!paths.isEmpty() && m_delegate)
        m_delegate->fileWatcherDidDetectChangedAppPaths(paths);
}
