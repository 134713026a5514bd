#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DispatchQueue;

// A recursive file-event stream over a set of folders, built on inotify. Every directory below each
// folder is watched (package internals included); watches follow directories as they are created,
// removed and renamed, so every event carries the item's current absolute path. A folder that does
// not exist, or goes, is awaited through the nearest folder above it that exists: once it is there
// again it is watched, and it and what it holds are reported as created. Events are handed in
// batches to a callback on the given queue, one batch per read from the kernel. The watches are set
// up and the kernel is read on the stream's own thread.
class FileEventStream {
public:
    // Per-event facts, with the values of the platform event streams the watcher was written for.
    enum Flag : quint32 {
        MustScanSubDirs = 0x1, // events were lost (kernel queue overflow): rescan everything
        KernelDropped = 0x4,
        ItemCreated = 0x100,
        ItemRemoved = 0x200,
        ItemInodeMetaMod = 0x400,
        ItemRenamed = 0x800,
        ItemModified = 0x1000,
        ItemIsDir = 0x20000,
    };

    struct Event {
        QString path;
        quint32 flags = 0;

        bool operator==(const Event&) const = default;
    };

    using Callback = std::function<void(const QList<Event>&)>;

    // Watches `folders` and delivers the events that happen from now on. Returns at once: the watch
    // set is built on the stream's thread, and `ready` runs on `queue` when it is complete, before any
    // batch (an event that happens during the set-up, in a directory already watched, comes in the
    // first batches). None when inotify cannot be had.
    static std::unique_ptr<FileEventStream> create(const QStringList& folders, DispatchQueue& queue,
                                                   Callback callback, std::function<void()> ready = {});

    // Stops reading; no batch is queued after it returns (batches already queued still run).
    ~FileEventStream();

    FileEventStream(const FileEventStream&) = delete;
    FileEventStream& operator=(const FileEventStream&) = delete;

    // Number of directories being watched, awaited folders' ancestors not counted (for diagnostics
    // and tests).
    int watchCount() const;

private:
    struct Impl;
    explicit FileEventStream(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};
