/*
 * Runs blocks on the main event loop, a thread pool or a private worker thread, chosen by the
 * queue's kind. A serial queue's callers put blocks into its two containers under a mutex and
 * signal; its worker moves due ones to the ready list and runs them unlocked. Delayed work of the
 * other kinds goes to the main thread's clock, through a queued call when asked for from another
 * thread. Work items are wrapped as plain blocks, so they take the same paths.
 */
#include "Host/Dispatch.h"

#include "Host/HostLog.h"
#include "Host/MainClock.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>

DispatchWorkItem::DispatchWorkItem(std::function<void()> block)
    : m_block(std::move(block)) {}

std::shared_ptr<DispatchWorkItem> DispatchWorkItem::make(std::function<void()> block) {
    return std::make_shared<DispatchWorkItem>(std::move(block));
}

// The flag is read once, before the block starts: a later cancel does not interrupt it. A second
// call runs the block again.
void DispatchWorkItem::perform() {
    if (!isCancelled() && m_block)
        m_block();
}

namespace {

// The serial queue whose block this thread is running; isCurrent() compares against it. A worker
// sets it once, while inline runs set it and put the old value back.
thread_local const DispatchQueue* t_currentSerialQueue = nullptr;

// False on every thread until the application object exists.
bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The lambda shares ownership, so the item outlives its owner's copy for as long as the block is
// queued.
std::function<void()> performing(const DispatchWorkItemRef& item) {
    return [item] { item->perform(); };
}

} // namespace

// Held by shared pointer so that a delayed inline block, which keeps only a weak one, can tell
// whether the queue still exists.
struct DispatchQueue::Serial {
    using Clock = std::chrono::steady_clock;

    // Guards ready, delayed and stopping.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> ready;
    // Sorted by due time; blocks due at the same moment keep the order they were added in.
    std::multimap<Clock::time_point, std::function<void()>> delayed;
    bool stopping = false;
    std::thread worker;
    // Without a worker thread (none could be made) each block runs on the thread that queues it, one
    // at a time under this lock, as the queue's order asks; delayed blocks wait on the main queue.
    bool hasWorker = false;
    // Recursive because a block may queue more work on its own queue, which then runs nested,
    // before the outer block goes on.
    std::recursive_mutex inlineMutex;

    QString failure;

    void runInline(const DispatchQueue* owner, const std::function<void()>& block) {
        std::lock_guard lock(inlineMutex);
        // The message is cleared before it is logged: if logging queues a block here, the nested
        // call finds it empty and does not log again.
        if (!failure.isEmpty())
            HostLog::error(std::exchange(failure, QString()));
        // Inline runs of different queues can nest on one thread, so the outer queue must be
        // current again afterwards.
        const DispatchQueue* previous = t_currentSerialQueue;
        t_currentSerialQueue = owner;
        block();
        t_currentSerialQueue = previous;
    }

    void run(const DispatchQueue* owner) {
        t_currentSerialQueue = owner;
        std::unique_lock lock(mutex);
        for (;;) {
            const auto now = Clock::now();
            // Due blocks go behind those already in ready. Once stopping is set none are moved, so
            // whatever is left in delayed is dropped.
            while (!delayed.empty() && delayed.begin()->first <= now && !stopping) {
                ready.push_back(std::move(delayed.begin()->second));
                delayed.erase(delayed.begin());
            }
            if (!ready.empty()) {
                auto block = std::move(ready.front());
                ready.pop_front();
                // Unlocked while the block runs, so that it and other threads can queue more work
                // meanwhile.
                lock.unlock();
                block();
                lock.lock();
                continue;
            }
            // Reached only with ready empty, so blocks queued before the stop have run by now.
            if (stopping)
                return;
            // Any wake-up leads back to the top, where the times are read afresh: with a block due
            // in 5 s, adding one due in 1 s signals the worker, which then waits for the earlier
            // one.
            if (delayed.empty())
                wake.wait(lock);
            else
                wake.wait_until(lock, delayed.begin()->first);
        }
    }
};

DispatchQueue::DispatchQueue(QString label)
    : DispatchQueue(Kind::Serial, std::move(label)) {}

DispatchQueue::DispatchQueue(Kind kind, QString label)
    : m_kind(kind)
    , m_label(std::move(label)) {
    if (m_kind != Kind::Serial)
        return;
    // Made before the thread, which reads m_serial as soon as it starts.
    m_serial = std::make_shared<Serial>();
    try {
        m_serial->worker = std::thread([this] { m_serial->run(this); });
    } catch (const std::system_error& error) {
        // Out of memory for a stack, or of threads: the queue still runs its blocks, inline. The log
        // line waits for the first block, since the queue may be the log's own, still being made.
        m_serial->failure =
            QStringLiteral("dispatch: no thread for %1 (%2); its blocks run where they are queued")
                .arg(m_label, QString::fromLocal8Bit(error.what()));
        return;
    }
    m_serial->hasWorker = true;
    // Thread names are limited to 15 bytes; the tail of the label is the telling part.
    const QByteArray name = m_label.toUtf8().right(15);
    pthread_setname_np(m_serial->worker.native_handle(), name.constData());
}

DispatchQueue::~DispatchQueue() {
    if (!m_serial || !m_serial->hasWorker)
        return;
    {
        // Set under the mutex, so that the worker cannot miss the signal between testing the flag
        // and going to sleep.
        std::lock_guard lock(m_serial->mutex);
        m_serial->stopping = true;
    }
    m_serial->wake.notify_all();
    if (m_serial->worker.get_id() == std::this_thread::get_id())
        m_serial->worker.detach();
    else
        m_serial->worker.join();
}

DispatchQueue& DispatchQueue::main() {
    static DispatchQueue queue(Kind::Main, QStringLiteral("com.apple.main-thread"));
    return queue;
}

DispatchQueue& DispatchQueue::global() {
    static DispatchQueue queue(Kind::Global, QStringLiteral("global"));
    return queue;
}

// An atomic counter hands out the indices, so none is taken twice and faster threads take more.
// The caller works too, so the call finishes even when no helper gets to start.
void DispatchQueue::concurrentPerform(std::size_t iterations, const std::function<void(std::size_t)>& block) {
    struct Shared {
        std::function<void(std::size_t)> block;
        std::size_t iterations = 0;
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable done;
        int running = 0;

        void runIndices() {
            for (std::size_t i = next.fetch_add(1); i < iterations; i = next.fetch_add(1))
                block(i);
        }
    };
    // Also keeps iterations - 1 below from wrapping round.
    if (iterations == 0)
        return;
    // The pool's threads may start after this call returned: they hold the shared state themselves.
    const auto shared = std::make_shared<Shared>();
    shared->block = block;
    shared->iterations = iterations;
    // Never destroyed: its idle threads end by themselves, and none may be joined after main returns.
    static QThreadPool* const pool = new QThreadPool;
    // The caller takes a share itself: with 8 pool threads, 4 iterations start 3 helpers and 100
    // start 8.
    const std::size_t helpers =
        std::min<std::size_t>(iterations - 1, std::size_t(std::max(0, pool->maxThreadCount())));
    for (std::size_t i = 0; i < helpers; ++i)
        pool->start([shared] {
            {
                // Testing for work and counting oneself in are one step under the mutex. A helper
                // arriving after the indices ran out leaves without touching the block, whose
                // captures may be gone by then.
                std::lock_guard lock(shared->mutex);
                if (shared->next.load() >= shared->iterations)
                    return;
                ++shared->running;
            }
            shared->runIndices();
            std::lock_guard lock(shared->mutex);
            if (--shared->running == 0)
                shared->done.notify_all();
        });
    shared->runIndices();
    std::unique_lock lock(shared->mutex);
    // All indices are taken by now, so no further helper can count itself in and running can only
    // fall.
    shared->done.wait(lock, [&] { return shared->running == 0; });
}

void DispatchQueue::async(std::function<void()> block) {
    switch (m_kind) {
    case Kind::Main:
        // Queued even when called on the main thread, so the block does not run inside this call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
        return;
    case Kind::Global:
        QThreadPool::globalInstance()->start(std::move(block));
        return;
    case Kind::Serial: {
        if (!m_serial->hasWorker) {
            m_serial->runInline(this, block);
            return;
        }
        {
            std::lock_guard lock(m_serial->mutex);
            m_serial->ready.push_back(std::move(block));
        }
        m_serial->wake.notify_one();
        return;
    }
    }
}

void DispatchQueue::async(const DispatchWorkItemRef& item) {
    async(performing(item));
}

void DispatchQueue::asyncAfter(Duration delay, std::function<void()> block) {
    if (m_kind == Kind::Serial && !m_serial->hasWorker) {
        // Without an application there is no event loop to wait on, so the block runs now,
        // whatever the delay.
        if (!QCoreApplication::instance()) {
            m_serial->runInline(this, block);
            return;
        }
        // Dropped with the queue, as a worker's delayed blocks are.
        block = [owner = this, serial = std::weak_ptr(m_serial), block = std::move(block)] {
            if (const std::shared_ptr<Serial> alive = serial.lock())
                alive->runInline(owner, block);
        };
    } else if (m_kind == Kind::Serial) {
        {
            std::lock_guard lock(m_serial->mutex);
            // The due time is fixed here, so time the worker spends on other blocks counts towards
            // the delay.
            m_serial->delayed.emplace(Serial::Clock::now() + delay, std::move(block));
        }
        m_serial->wake.notify_one();
        return;
    }
    // The main clock measures the delay; the global pool is handed the block when it is due.
    if (m_kind == Kind::Global)
        block = [block = std::move(block)]() mutable {
            QThreadPool::globalInstance()->start(std::move(block));
        };
    if (onMainThread()) {
        MainClock::current().schedule(delay, nullptr, std::move(block));
        return;
    }
    // From another thread the delay starts only when the main loop reaches this call, so a busy
    // main thread adds to it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [delay, block = std::move(block)]() mutable {
            MainClock::current().schedule(delay, nullptr, std::move(block));
        },
        Qt::QueuedConnection);
}

void DispatchQueue::asyncAfter(Duration delay, const DispatchWorkItemRef& item) {
    asyncAfter(delay, performing(item));
}

void DispatchQueue::async(const QObject* context, std::function<void()> block) {
    Q_ASSERT(isOwnedWorkAllowed(context));
    // Queued calls to a receiver are dropped with it; all of the main thread's posted calls keep one
    // order whatever their receiver.
    QObject* receiver = context ? const_cast<QObject*>(context) : QCoreApplication::instance();
    QMetaObject::invokeMethod(receiver, std::move(block), Qt::QueuedConnection);
}

void DispatchQueue::async(const QObject* context, const DispatchWorkItemRef& item) {
    async(context, performing(item));
}

void DispatchQueue::asyncAfter(Duration delay, const QObject* context, std::function<void()> block) {
    Q_ASSERT(isOwnedWorkAllowed(context));
    MainClock::current().schedule(delay, context, std::move(block));
}

void DispatchQueue::asyncAfter(Duration delay, const QObject* context, const DispatchWorkItemRef& item) {
    asyncAfter(delay, context, performing(item));
}

// A queued call runs on its receiver's thread, so a context living on another thread would take
// the block off the main one.
bool DispatchQueue::isOwnedWorkAllowed(const QObject* context) const {
    return m_kind == Kind::Main && onMainThread() &&
           (!context || context->thread() == QThread::currentThread());
}

void DispatchQueue::sync(const std::function<void()>& block) {
    // Must come first: waiting for one's own thread to take up the block would never end.
    if (isCurrent()) {
        block();
        return;
    }
    switch (m_kind) {
    case Kind::Main:
        QMetaObject::invokeMethod(QCoreApplication::instance(), block, Qt::BlockingQueuedConnection);
        return;
    case Kind::Global:
        // The pool promises no order, so the calling thread can run the block itself.
        block();
        return;
    case Kind::Serial: {
        if (!m_serial->hasWorker) {
            m_serial->runInline(this, block);
            return;
        }
        std::mutex doneMutex;
        std::condition_variable doneSignal;
        bool done = false;
        // Capturing by reference works because this frame stays until done is set.
        async([&] {
            block();
            // Signalled with the lock held, so the waiter cannot return and destroy doneSignal
            // while it is still in use.
            std::lock_guard lock(doneMutex);
            done = true;
            doneSignal.notify_one();
        });
        std::unique_lock lock(doneMutex);
        doneSignal.wait(lock, [&] { return done; });
        return;
    }
    }
}

bool DispatchQueue::isCurrent() const {
    switch (m_kind) {
    case Kind::Main:
        return onMainThread();
    case Kind::Global:
        // True on every thread of the pool, whichever block it is running.
        return QThreadPool::globalInstance()->contains(QThread::currentThread());
    case Kind::Serial:
        return t_currentSerialQueue == this;
    }
    return false;
}
