#pragma once

#include "Host/DesktopEntry.h"
#include "Host/Dispatch.h"
#include "Host/FileEventStream.h"
#include "Platform/AppCatalog/LocalizedAppName.h"
#include "Platform/SystemAppWatcher/AppFileWatcherDelegate.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Bundle;
struct InstalledAppDescriptor;

// Watches the search folders and tells its delegate, at most once per quiet period of 0.2 s, which
// application bundles changed or that the whole catalog must be scanned again. Also holds the bundle
// checks the scanner and the change classifier share; they use no watcher state and run on any thread.
// start, stop, restart and the delegate live on the main thread.
class AppFileWatcher {
public:
    static constexpr int fullRescanThreshold = 50;
    static constexpr std::chrono::milliseconds debounceInterval{200};

    AppFileWatcher();
    ~AppFileWatcher();

    AppFileWatcher(const AppFileWatcher&) = delete;
    AppFileWatcher& operator=(const AppFileWatcher&) = delete;

    AppFileWatcherDelegate* delegate() const { return m_delegate; }
    void setDelegate(AppFileWatcherDelegate* delegate) { m_delegate = delegate; }

    // Does nothing while watching or for an empty list; otherwise records the folders and starts.
    // Returns at once: the watches are set up off the main thread (see isWatchSetReady).
    void start(const QStringList& pathsToWatch);
    // Stops the stream and waits for its queued events; pending paths and an armed delivery survive.
    void stop();
    void restart(const QStringList& pathsToWatch);

    bool isWatching() const { return m_stream != nullptr; }
    // Whether the running stream has every folder watched (known on the main thread a turn after
    // its set-up ends); false while stopped.
    bool isWatchSetReady() const { return m_stream && m_readyGeneration == m_streamGeneration; }
    QStringList watchedPaths() const;

    // The outermost bundle on `path`: all components up to the first that ends in ".app" and is
    // longer than ".app". None when there is no such component.
    static std::optional<QString> canonicalAppBundlePath(const QString& path);
    // The app a changed path belongs to: its outermost bundle, else the path itself when it names a
    // desktop entry ("*.desktop"); none for anything else (mimeinfo.cache, for one).
    static std::optional<QString> changedAppPath(const QString& path);
    // True when `path` is `root`, or begins with `root` followed by "/" (a root that already ends in
    // "/" is used unchanged).
    static bool isPath(const QString& path, const QString& root);
    // Whether `path` lies in one of `folders`, each taken as given and with its links resolved (the
    // form in which discovery names the apps found there).
    static bool isPathInAnyOf(const QString& path, const QStringList& folders);

    // A package folder with a readable Info.plist dictionary and its executable in Contents/MacOS.
    static bool isValidApp(const QString& bundlePath);
    static bool isValidApp(const Bundle& bundle);
    // More than one component of the path ends in ".app".
    static bool isInsideAnotherApp(const QString& bundlePath);
    // The path with symbolic links resolved in the part of it that exists; the rest kept as written.
    static QString resolvingSymlinks(const QString& path);
    // The bundle's, or the desktop entry's, name, icon and location.
    static InstalledAppDescriptor descriptor(const QString& bundlePath);
    static InstalledAppDescriptor descriptor(const Bundle& bundle);
    // The descriptions of many bundles and desktop entries, read side by side on the global pool and
    // given in the order of `paths` (each as the scan describes it); none where nothing is at a path.
    // The languages are taken once, on the calling thread.
    static std::vector<std::optional<InstalledAppDescriptor>> descriptors(const QStringList& paths);
    // The Info.plist keys isValidApp and descriptor read: a bundle opened with only these serves both.
    static const QStringList& describedInfoKeys();
    // The same with the name languages taken once for many bundles.
    static InstalledAppDescriptor descriptor(const Bundle& bundle, const AppNameLanguages& languages);

    // The desktop entry at `path`, with the desktop file ID `id`, when a menu of applications shows
    // it; none otherwise. A file that cannot be read or parsed is logged.
    static std::optional<InstalledAppDescriptor> shownDesktopEntry(const QString& path, const QString& id,
                                                                   bool inSystemFolder,
                                                                   DesktopEntry::Reader& reader);
    // One of the system data folders' applications folders (not the user's, not flatpak's).
    static bool isSystemApplicationsFolder(const QString& folder);
    // The applications folder of the desktop entry at `path`: the first of `folders` that holds it,
    // else the entry's own folder.
    static QString applicationsFolder(const QString& path, const QStringList& folders);
    // The XDG application folders, best first: the user's, the system's, then flatpak's.
    static QStringList desktopApplicationFolders();

private:
    void handleEvents(const QList<FileEventStream::Event>& events);
    void scheduleRescan();
    void performImmediateRefresh();

    QPointer<AppFileWatcherDelegate> m_delegate;
    std::unique_ptr<FileEventStream> m_stream;
    // Which stream the main thread last heard was set up; main thread only.
    quint64 m_streamGeneration = 0;
    quint64 m_readyGeneration = 0;
    // Lets the armed delivery know whether the watcher still exists.
    std::shared_ptr<AppFileWatcher*> m_self;

    mutable std::mutex m_stateLock;
    QSet<QString> m_pendingChangedAppPaths;
    bool m_pendingForceFullScan = false;
    QStringList m_watchedPathsStorage;

    // Touched only on the events queue.
    DispatchWorkItemRef m_rescanWorkItem;
    DispatchQueue m_fsEventsQueue{QStringLiteral("app.filewatcher.fsevents")};
};
