#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QObject;

// A block that can be cancelled before it runs. Queues hold it by shared pointer; the owner keeps a
// copy to cancel it (coalescing deferred work cancels the pending item and queues a new one).
class DispatchWorkItem {
public:
    explicit DispatchWorkItem(std::function<void()> block);

    static std::shared_ptr<DispatchWorkItem> make(std::function<void()> block);

    // Runs the block unless the item was cancelled.
    void perform();
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

private:
    std::function<void()> m_block;
    std::atomic<bool> m_cancelled{false};
};

using DispatchWorkItemRef = std::shared_ptr<DispatchWorkItem>;

// Queues of work: the main queue (the Qt event loop of the main thread), named serial queues (one
// worker thread each, blocks run one at a time in the order queued) and the global concurrent pool.
// A serial queue whose thread cannot be made (no memory for its stack) says so in the log and runs
// each block on the thread that queues it, still one at a time; its delayed blocks wait on the main
// queue.
//
// Work bound to an owner: on the main thread, async(context, ...) and asyncAfter(delay, context, ...)
// tie a main-queue block to a main-thread object and drop it when the object is destroyed first, the
// way QMetaObject::invokeMethod(context, ...) and QTimer::singleShot(ms, context, ...) do. The block
// needs no guard of its own:
//
//     DispatchQueue::main().asyncAfter(100ms, this, [this] { runFilter(); });
//
// Time: delayed work of the main and global queues waits on MainClock::current() (Host/MainClock.h),
// the real clock unless a test installs another. A test moves time with the manual clock from
// tests/Support/ManualClock.h, constructed before the work is scheduled:
//
//     ManualClock clock;                 // installed until it goes out of scope
//     watcher.noteChange();              // asyncAfter(200ms, ...) waits on the manual clock
//     clock.advance(199ms);              // nothing due: nothing runs
//     clock.advance(1ms);                // runs the block now, on this thread, in due order
//
// Blocks queued with async() (the next turn of the main loop) do not wait on the clock; the test lets
// the event loop run for them as it would without the manual clock. Serial queues keep their own
// steady-clock timers on their worker threads.
class DispatchQueue {
public:
    using Duration = std::chrono::nanoseconds;

    // A serial queue with its own worker thread.
    explicit DispatchQueue(QString label);
    // Runs the blocks already queued, drops delayed ones that are not yet due, and joins the worker.
    ~DispatchQueue();

    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    // The main thread's queue; blocks run on a later turn of the Qt event loop. Needs a
    // QCoreApplication.
    static DispatchQueue& main();
    // The concurrent pool (QThreadPool's global instance); no order between blocks.
    static DispatchQueue& global();

    // Runs `block` once for every index below `iterations`, spread over the calling thread and a pool
    // of threads of its own, and returns when all have run. The blocks may run at the same time: each
    // must touch only what is its own. The pool is not the global one, which Qt's own work (drawing
    // large fills, for one) waits on: a block that waits for such work never holds its thread.
    static void concurrentPerform(std::size_t iterations, const std::function<void(std::size_t)>& block);

    const QString& label() const { return m_label; }

    // Blocks queued with async() run in the order queued; on the main queue, on a later turn of the
    // event loop, owned blocks and others alike.
    void async(std::function<void()> block);
    void async(const DispatchWorkItemRef& item);
    void asyncAfter(Duration delay, std::function<void()> block);
    void asyncAfter(Duration delay, const DispatchWorkItemRef& item);

    // Main queue only, called on the main thread with a main-thread `context`: dropped when the
    // context is destroyed before the block runs. A null context owns nothing.
    void async(const QObject* context, std::function<void()> block);
    void async(const QObject* context, const DispatchWorkItemRef& item);
    void asyncAfter(Duration delay, const QObject* context, std::function<void()> block);
    void asyncAfter(Duration delay, const QObject* context, const DispatchWorkItemRef& item);

    // Runs the block on the queue and waits for it. Called from the queue itself, it runs at once
    // instead of deadlocking.
    void sync(const std::function<void()>& block);

    // True when the calling thread is running a block of this queue (for the main queue: is the
    // main thread).
    bool isCurrent() const;

private:
    enum class Kind { Main, Global, Serial };
    struct Serial;
    DispatchQueue(Kind kind, QString label);
    bool isOwnedWorkAllowed(const QObject* context) const;

    Kind m_kind;
    QString m_label;
    std::shared_ptr<Serial> m_serial;
};
