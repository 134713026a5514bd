#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DispatchQueue;

// A recursive file-event stream over a set of folders, built on inotify. Every directory below each
// folder is watched (package internals included); watches follow directories as they are created,
// removed and renamed, so every event carries the item's current absolute path. Events are handed in
// batches to a callback on the given queue, one batch per read from the kernel.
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

    // Watches `folders` (missing ones are skipped) and starts delivering events that happen from now
    // on. The watch set is complete when this returns. None when inotify cannot be had.
    static std::unique_ptr<FileEventStream> create(const QStringList& folders, DispatchQueue& queue,
                                                   Callback callback);

    // Stops reading; no batch is queued after it returns (batches already queued still run).
    ~FileEventStream();

    FileEventStream(const FileEventStream&) = delete;
    FileEventStream& operator=(const FileEventStream&) = delete;

    // Number of directories being watched (for diagnostics and tests).
    int watchCount() const;

private:
    struct Impl;
    explicit FileEventStream(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};
