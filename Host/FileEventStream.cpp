#include "Host/FileEventStream.h"

#include "Host/Dispatch.h"
#include "Host/HostLog.h"

#include <QDir>
#include <QHash>

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kDirectoryMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                   IN_EXCL_UNLINK;

// What a folder above a missing root is watched for: the next folder on the way to the root being
// made or moved in, and its own removal or move. Added to whatever the folder is already watched for.
constexpr quint32 kAncestorMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// How long a rename's first half waits for its second half before the directory counts as moved out.
constexpr int kMovePairingMilliseconds = 10;

using Event = FileEventStream::Event;

bool isDirectoryEntry(const dirent* entry, const QByteArray& path) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

struct FileEventStream::Impl {
    // One watched directory: its parent's watch and its name there, or for a root (parent -1) its path.
    struct Node {
        int parent = -1;
        QString name;
    };
    using ChildKey = std::pair<int, QString>;

    // The first half of a directory rename, waiting for its second half.
    struct PendingMove {
        quint32 cookie = 0;
        int watch = -1;
    };

    // A root that does not exist (yet, or any more): the nearest folder above it that does is
    // watched, so the root is watched again as soon as it is there.
    struct AwaitedRoot {
        QString root;
        int ancestor = -1; // that folder's watch; -1 when none could be had
    };

    Impl(int inotifyFd, int wakeFd, QStringList roots, DispatchQueue& queue, Callback callback,
         std::function<void()> ready)
        : fd(inotifyFd)
        , wake(wakeFd)
        , roots(std::move(roots))
        , queue(queue)
        , callback(std::move(callback))
        , ready(std::move(ready)) {}

    ~Impl() {
        stopping = true;
        if (reader.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const auto written = write(wake, &one, sizeof one);
            reader.join();
        }
        close(fd);
        close(wake);
    }

    const int fd;
    const int wake;
    const QStringList roots;
    DispatchQueue& queue;
    const Callback callback;
    const std::function<void()> ready;
    std::thread reader;
    // Ends a set-up walk that is still running when the stream goes.
    std::atomic<bool> stopping = false;

    // Owned by the reader thread.
    QHash<int, Node> nodes;
    QHash<ChildKey, int> children;
    QList<AwaitedRoot> awaited;
    std::optional<PendingMove> pendingMove;
    bool reportedWatchLimit = false;
    std::atomic<int> watchCount = 0;

    QString pathOf(int watch) const {
        QStringList parts;
        for (int current = watch; current != -1;) {
            const Node& node = nodes[current];
            parts.prepend(node.name);
            current = node.parent;
        }
        QString path = parts.takeFirst();
        for (const QString& part : std::as_const(parts)) {
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            path += part;
        }
        return path;
    }

    // Adds a watch for the directory `path` (named `name` in the directory of `parent`). Returns the
    // watch and whether it was new, or -1 when the directory cannot be watched.
    std::pair<int, bool> addWatch(int parent, const QString& name, const QString& path) {
        const quint32 mask = parent == -1 ? kDirectoryMask : (kDirectoryMask | IN_DONT_FOLLOW);
        const int watch = inotify_add_watch(fd, QFile::encodeName(path).constData(), mask);
        if (watch < 0) {
            if (errno == ENOSPC && !reportedWatchLimit) {
                reportedWatchLimit = true;
                HostLog::error(
                    QStringLiteral("filewatcher: inotify watch limit reached, not watching path=") +
                    HostLog::redactedPath(path));
            }
            return {-1, false};
        }
        if (nodes.contains(watch))
            return {watch, false};
        nodes.insert(watch, Node{parent, name});
        if (parent != -1)
            children.insert(ChildKey{parent, name}, watch);
        watchCount = int(nodes.size());
        return {watch, true};
    }

    // Watches every directory below `path`. With `created` set, also reports what is found as
    // created (a new directory may have filled before its watch existed). With `revisit` set,
    // directories already watched are walked again (after lost events).
    void watchTree(int watch, const QString& path, QList<Event>* created, bool revisit) {
        const QByteArray encoded = QFile::encodeName(path);
        DIR* dir = opendir(encoded.constData());
        if (!dir)
            return;
        while (const dirent* entry = readdir(dir)) {
            if (stopping)
                break;
            const char* raw = entry->d_name;
            if ((raw[0] == '.' && raw[1] == 0) || (raw[0] == '.' && raw[1] == '.' && raw[2] == 0))
                continue;
            const QString name = QFile::decodeName(raw);
            const QString childPath = path + QLatin1Char('/') + name;
            const bool isDir = isDirectoryEntry(entry, encoded + '/' + raw);
            if (created)
                created->append(Event{childPath, ItemCreated | (isDir ? quint32(ItemIsDir) : 0u)});
            if (!isDir)
                continue;
            const auto [child, isNew] = addWatch(watch, name, childPath);
            if (child != -1 && (isNew || revisit))
                watchTree(child, childPath, created, revisit);
        }
        closedir(dir);
    }

    void watchRoots(bool revisit, QList<Event>& events) {
        for (const QString& root : roots) {
            if (isAwaited(root))
                continue;
            const auto [watch, isNew] = addWatch(-1, root, root);
            if (watch == -1)
                await(root, events);
            else if (isNew || revisit)
                watchTree(watch, root, nullptr, revisit);
        }
        if (revisit)
            advanceAwaited([](const AwaitedRoot&) { return true; }, events);
    }

    bool isAwaited(const QString& root) const {
        return std::any_of(awaited.cbegin(), awaited.cend(),
                           [&](const AwaitedRoot& entry) { return entry.root == root; });
    }

    void await(const QString& root, QList<Event>& events) {
        if (!isAwaited(root))
            awaited.append(AwaitedRoot{root, -1});
        advanceAwaited([&](const AwaitedRoot& entry) { return entry.root == root; }, events);
    }

    // Moves each awaited root that `affected` names a step on: watched with what it holds (reported
    // as created) when it exists, else its watch moved to the nearest existing folder above it.
    template <typename Predicate> void advanceAwaited(const Predicate& affected, QList<Event>& events) {
        for (qsizetype i = 0; i < awaited.size();) {
            if (!affected(awaited[i]) || !advance(awaited[i])) {
                ++i;
                continue;
            }
            const QString root = awaited[i].root;
            const auto [watch, isNew] = addWatch(-1, root, root);
            if (watch == -1) {
                ++i;
                continue;
            }
            const AwaitedRoot entry = awaited.takeAt(i);
            releaseAncestor(entry.ancestor);
            events.append(Event{entry.root, ItemCreated | ItemIsDir});
            if (isNew)
                watchTree(watch, entry.root, &events, false);
        }
    }

    // True when the awaited root exists; else its nearest existing ancestor is watched. A folder on
    // the way made before that watch was in place sends no event, so the way is looked at again
    // until it stays the same.
    bool advance(AwaitedRoot& entry) {
        for (;;) {
            const QString folder = nearestExistingFolder(entry.root);
            if (folder == entry.root)
                return true;
            const int watch = folder.isEmpty() ? -1
                                               : inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                                                                   kAncestorMask);
            const int previous = std::exchange(entry.ancestor, watch);
            if (previous != watch)
                releaseAncestor(previous);
            if (nearestExistingFolder(entry.root) == folder)
                return false;
        }
    }

    // `root` when it is a directory, else the nearest directory above it; empty when there is none.
    static QString nearestExistingFolder(const QString& root) {
        QString folder = root;
        for (;;) {
            struct stat info {};
            if (stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
                return folder;
            const QString up = QFileInfo(folder).path();
            if (up == folder)
                return {};
            folder = up;
        }
    }

    // Stops a watch kept for awaited roots alone, once no awaited root needs it.
    void releaseAncestor(int watch) {
        if (watch == -1 || nodes.contains(watch))
            return;
        if (std::any_of(awaited.cbegin(), awaited.cend(),
                        [&](const AwaitedRoot& entry) { return entry.ancestor == watch; }))
            return;
        inotify_rm_watch(fd, watch);
    }

    void forget(int watch) {
        const auto found = nodes.find(watch);
        if (found == nodes.end())
            return;
        const ChildKey key{found->parent, found->name};
        if (children.value(key, -1) == watch)
            children.remove(key);
        nodes.erase(found);
        watchCount = int(nodes.size());
    }

    bool isBelow(int watch, int ancestor) const {
        for (int current = watch; current != -1; current = nodes[current].parent) {
            if (current == ancestor)
                return true;
        }
        return false;
    }

    // A directory moved out of the watched tree: stop watching it and everything below it.
    void unwatchTree(int top) {
        QList<int> below;
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            if (isBelow(it.key(), top))
                below.append(it.key());
        }
        for (int watch : std::as_const(below)) {
            inotify_rm_watch(fd, watch);
            forget(watch);
        }
    }

    void settlePendingMove() {
        if (pendingMove && pendingMove->watch != -1)
            unwatchTree(pendingMove->watch);
        pendingMove.reset();
    }

    void directoryMovedIn(int parent, const QString& name, const QString& path, quint32 cookie) {
        if (pendingMove && pendingMove->cookie == cookie && pendingMove->watch != -1) {
            const int watch = pendingMove->watch;
            pendingMove.reset();
            Node& node = nodes[watch];
            const ChildKey oldKey{node.parent, node.name};
            if (children.value(oldKey, -1) == watch)
                children.remove(oldKey);
            node.parent = parent;
            node.name = name;
            children.insert(ChildKey{parent, name}, watch);
            return;
        }
        settlePendingMove();
        const auto [watch, isNew] = addWatch(parent, name, path);
        if (watch != -1 && isNew)
            watchTree(watch, path, nullptr, false);
    }

    void handle(const inotify_event& raw, QList<Event>& events) {
        if (raw.mask & IN_Q_OVERFLOW) {
            events.append(Event{roots.value(0), MustScanSubDirs | KernelDropped});
            watchRoots(true, events);
            return;
        }
        const auto watchedBy = [&](const AwaitedRoot& entry) { return entry.ancestor == raw.wd; };
        if (raw.mask & IN_IGNORED) {
            const Node node = nodes.value(raw.wd);
            const bool wasRoot = nodes.contains(raw.wd) && node.parent == -1;
            forget(raw.wd);
            if (wasRoot)
                await(node.name, events);
            advanceAwaited(watchedBy, events);
            return;
        }
        // A folder above an awaited root: the next folder on the way was made, or the folder went.
        if (raw.mask & (IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF))
            advanceAwaited(watchedBy, events);
        if (!nodes.contains(raw.wd))
            return;
        const bool isDir = raw.mask & IN_ISDIR;
        const quint32 dirFlag = isDir ? quint32(ItemIsDir) : 0u;
        if (raw.len == 0 || raw.name[0] == 0) {
            // Only a root's own removal or move is news: other directories are reported by their parent.
            // A root moved away is no longer where it is watched for: it is awaited at its path.
            if (nodes[raw.wd].parent == -1 && (raw.mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
                const QString root = pathOf(raw.wd);
                events.append(
                    Event{root, ItemIsDir | ((raw.mask & IN_DELETE_SELF) ? ItemRemoved : ItemRenamed)});
                if (raw.mask & IN_MOVE_SELF) {
                    unwatchTree(raw.wd);
                    await(root, events);
                }
            }
            return;
        }
        if (pendingMove && !(raw.mask & IN_MOVED_TO))
            settlePendingMove();
        const QString name = QFile::decodeName(raw.name);
        const QString path = pathOf(raw.wd) + QLatin1Char('/') + name;
        if (raw.mask & IN_CREATE) {
            events.append(Event{path, ItemCreated | dirFlag});
            if (isDir) {
                const auto [watch, isNew] = addWatch(raw.wd, name, path);
                if (watch != -1 && isNew)
                    watchTree(watch, path, &events, false);
            }
        } else if (raw.mask & IN_DELETE) {
            events.append(Event{path, ItemRemoved | dirFlag});
        } else if (raw.mask & IN_MOVED_FROM) {
            events.append(Event{path, ItemRenamed | dirFlag});
            if (isDir) {
                settlePendingMove();
                pendingMove = PendingMove{raw.cookie, children.value(ChildKey{raw.wd, name}, -1)};
            }
        } else if (raw.mask & IN_MOVED_TO) {
            events.append(Event{path, ItemRenamed | dirFlag});
            if (isDir)
                directoryMovedIn(raw.wd, name, path, raw.cookie);
            else if (pendingMove)
                settlePendingMove();
        } else if (raw.mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
            events.append(Event{path, ItemModified | dirFlag});
        } else if (raw.mask & IN_ATTRIB) {
            events.append(Event{path, ItemInodeMetaMod | dirFlag});
        }
    }

    // Reads what the kernel has and queues it as one batch. False when nothing more can be read now
    // (with `draining`) or ever.
    bool readBatch(bool draining) {
        alignas(inotify_event) char buffer[64 * 1024];
        const ssize_t length = read(fd, buffer, sizeof buffer);
        if (length < 0)
            return !draining && (errno == EAGAIN || errno == EINTR);
        if (length == 0)
            return false;
        QList<Event> events;
        for (ssize_t offset = 0; offset < length;) {
            const auto* raw = reinterpret_cast<const inotify_event*>(buffer + offset);
            handle(*raw, events);
            offset += ssize_t(sizeof(inotify_event) + raw->len);
        }
        if (!events.isEmpty())
            queue.async([callback = callback, events = std::move(events)] { callback(events); });
        return true;
    }

    void run() {
        QList<Event> unused;
        watchRoots(false, unused);
        if (stopping)
            return;
        if (ready)
            queue.async(ready);
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            const int timeout = pendingMove ? kMovePairingMilliseconds : -1;
            const int ready = poll(fds, 2, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return;
            if (fds[1].revents & POLLIN) {
                // Stopping: what the kernel queued before the stop is still delivered.
                while (readBatch(true)) {
                }
                return;
            }
            if (ready == 0) {
                settlePendingMove();
                continue;
            }
            if ((fds[0].revents & POLLIN) && !readBatch(false))
                return;
        }
    }
};

std::unique_ptr<FileEventStream> FileEventStream::create(const QStringList& folders, DispatchQueue& queue,
                                                         Callback callback, std::function<void()> ready) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        close(fd);
        return nullptr;
    }
    QStringList roots;
    for (const QString& folder : folders)
        roots.append(QDir::cleanPath(folder));
    auto impl = std::make_unique<Impl>(fd, wake, roots, queue, std::move(callback), std::move(ready));
    try {
        impl->reader = std::thread([raw = impl.get()] { raw->run(); });
    } catch (const std::system_error& error) {
        HostLog::error(
            QStringLiteral("fileEvents: no reader thread (%1)").arg(QString::fromLocal8Bit(error.what())));
        return nullptr;
    }
    // Named for profiles and debuggers: the set-up walk shows up under it.
    pthread_setname_np(impl->reader.native_handle(), "filewatcher");
    return std::unique_ptr<FileEventStream>(new FileEventStream(std::move(impl)));
}

FileEventStream::FileEventStream(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}

FileEventStream::~FileEventStream() = default;

int FileEventStream::watchCount() const {
    return m_impl->watchCount.load();
}
