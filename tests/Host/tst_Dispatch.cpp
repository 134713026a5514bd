/*
 * Exercises serial queues with a thread of their own, the main queue, the global pool and the
 * parallel loop, with real time and with a clock moved by hand. Blocks queued on a serial queue
 * run in order, so an empty sync serves as a barrier after which their results can be read.
 * Main-queue blocks need the event loop to turn, which the QTRY macros do, or a manual clock to
 * advance. While such a clock exists it drives the delayed main-queue work, so each case lets it
 * go out of scope at the end.
 */
#include "Host/Dispatch.h"
#include "Support/LogText.h"
#include "Support/ManualClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

// The process's mapped address space now (VmSize).
qint64 virtualMemoryBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmSize:   204800 kB". Cutting the 7 characters of the label and
        // taking the first word gives 204800, and times 1024 that is 209715200 bytes.
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace

using namespace std::chrono_literals;

class tst_Dispatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Under an address-space limit no thread stack can be mapped: the queue is made anyway, says so,
    // and runs its blocks where they are queued, in order, its delayed ones on the main queue. First of
    // the cases, before any thread ended and left its stack for the next one to reuse.
    void aQueueWithoutAThreadRunsItsBlocksInline() {
        // The log may already hold such lines, so the check below compares with the count from
        // before.
        const qsizetype before = logLines(QStringLiteral("dispatch: no thread for test.nothread")).size();
        std::unique_ptr<DispatchQueue> queue;
        {
            rlimit saved{};
            QVERIFY(::getrlimit(RLIMIT_AS, &saved) == 0);
            rlimit tight = saved;
            // One MiB above the present use leaves room for small allocations but not for a usual
            // thread stack of several MiB.
            tight.rlim_cur = rlim_t(virtualMemoryBytes() + (rlim_t(1) << 20));
            QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
            // An exception must not leave the case here, as the tight limit would stay in force
            // for the rest of the run. A failed construction shows up as a null queue just below.
            try {
                queue = std::make_unique<DispatchQueue>(QStringLiteral("test.nothread"));
            } catch (...) {
            }
            ::setrlimit(RLIMIT_AS, &saved);
        }
        QVERIFY(queue);

        std::vector<int> order;
        // With no thread the block runs before async returns, and the nested sync runs inside it,
        // which gives the order 1, 2, 3 without any waiting.
        queue->async([&] {
            QVERIFY(queue->isCurrent());
            order.push_back(1);
            queue->sync([&] { order.push_back(2); });
        });
        queue->sync([&] { order.push_back(3); });
        QCOMPARE(order, (std::vector<int>{1, 2, 3}));
        // The queue counts as current just while one of its blocks runs, even though the same
        // thread runs them.
        QVERIFY(!queue->isCurrent());
        QCOMPARE(logLines(QStringLiteral("dispatch: no thread for test.nothread")).size(), before + 1);

        // The delayed block goes to the main queue, so this clock decides when it is due: not at
        // 49 ms, but at 50.
        ManualClock clock;
        queue->asyncAfter(std::chrono::milliseconds(50), [&] { order.push_back(4); });
        clock.advance(std::chrono::milliseconds(49));
        QCOMPARE(order.size(), size_t(3));
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(order.back(), 4);
    }

    void serialQueueRunsBlocksInOrderOnOneThread() {
        DispatchQueue queue(QStringLiteral("test.serial"));
        std::vector<int> order;
        std::set<std::thread::id> threads;
        for (int i = 0; i < 500; ++i)
            queue.async([&, i] {
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
            });
        // The queue is first in, first out, so this returns after the 500 blocks. From here on the
        // vector and the set can be read without a lock.
        queue.sync([] {});
        QCOMPARE(order.size(), size_t(500));
        for (int i = 0; i < 500; ++i)
            QCOMPARE(order[size_t(i)], i);
        QCOMPARE(threads.size(), size_t(1));
        QVERIFY(*threads.begin() != std::this_thread::get_id());
    }

    void syncFromManyThreadsSeesEveryEarlierBlock() {
        DispatchQueue queue(QStringLiteral("test.sync"));
        std::atomic<int> counter = 0;
        std::vector<std::thread> posters;
        for (int t = 0; t < 8; ++t)
            posters.emplace_back([&] {
                for (int i = 0; i < 100; ++i)
                    queue.async([&] { ++counter; });
                // A thread's own 100 blocks were queued before its sync and must have run by then.
                // Blocks of other threads may be counted too, hence at least 100 and not exactly.
                int seen = 0;
                queue.sync([&] { seen = counter.load(); });
                QVERIFY(seen >= 100);
            });
        for (auto& t : posters)
            t.join();
        queue.sync([] {});
        QCOMPARE(counter.load(), 800);
    }

    void syncOnItsOwnQueueRunsInline() {
        DispatchQueue queue(QStringLiteral("test.reentrant"));
        bool inner = false;
        queue.sync([&] {
            QVERIFY(queue.isCurrent());
            // Waiting for its own thread would block the queue forever, so a sync from inside has
            // to run on the spot.
            queue.sync([&] { inner = true; });
        });
        QVERIFY(inner);
        QVERIFY(!queue.isCurrent());
    }

    void delayedBlocksRunByDeadlineNotByQueueOrder() {
        DispatchQueue queue(QStringLiteral("test.delayed"));
        // The test thread polls the vector while the queue's thread writes to it, so both take the
        // lock.
        std::mutex m;
        std::vector<int> order;
        // Queued first but due last: the expected order follows the deadlines, with the undelayed
        // block ahead of both.
        queue.asyncAfter(300ms, [&] {
            std::lock_guard l(m);
            order.push_back(2);
        });
        queue.asyncAfter(50ms, [&] {
            std::lock_guard l(m);
            order.push_back(1);
        });
        queue.async([&] {
            std::lock_guard l(m);
            order.push_back(0);
        });
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     std::lock_guard l(m);
                                     return order.size() == 3;
                                 }()),
                                 10000);
        QCOMPARE(order, (std::vector<int>{0, 1, 2}));
    }

    void cancelledWorkItemNeverRuns() {
        DispatchQueue queue(QStringLiteral("test.cancel"));
        std::atomic<bool> ranCancelled = false;
        std::atomic<bool> ranKept = false;
        auto cancelled = DispatchWorkItem::make([&] { ranCancelled = true; });
        auto kept = DispatchWorkItem::make([&] { ranKept = true; });
        queue.asyncAfter(100ms, cancelled);
        // The kept item is due 50 ms after the cancelled one. Once it has run, the cancelled one's
        // time has passed and its absence means something.
        queue.asyncAfter(150ms, kept);
        cancelled->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(ranKept.load(), 10000);
        QVERIFY(!ranCancelled.load());
    }

    void mainQueueRunsOnTheMainThreadOnALaterTurn() {
        bool ran = false;
        bool onMain = false;
        DispatchQueue::main().async([&] {
            ran = true;
            onMain = QThread::currentThread() == qApp->thread();
        });
        // Even when called on the main thread, async does not run the block at once but leaves it
        // to a later turn of the event loop.
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
        QVERIFY(onMain);
    }

    void backgroundHandsResultBackToMain() {
        DispatchQueue queue(QStringLiteral("test.handback"));
        std::atomic<bool> delivered = false;
        bool deliveredOnMain = false;
        queue.async([&] {
            DispatchQueue::main().asyncAfter(20ms, [&] {
                deliveredOnMain = DispatchQueue::main().isCurrent();
                delivered = true;
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(delivered.load(), 10000);
        QVERIFY(deliveredOnMain);
    }

    // Every index runs once, on more than one thread, and the call returns only after the last. The
    // blocks here wait on work of the global pool, as Qt's drawing does for large fills: filling
    // every global thread with such waiting blocks would never end.
    void concurrentPerformRunsEveryIndexOnceBesideTheGlobalPool() {
        constexpr std::size_t count = 2000;
        std::vector<std::atomic<int>> runs(count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        DispatchQueue::concurrentPerform(count, [&](std::size_t i) {
            std::atomic<bool> helped = false;
            DispatchQueue::global().async([&] { helped = true; });
            // Occupies this thread until a global pool thread has run the helper block.
            while (!helped.load())
                std::this_thread::yield();
            ++runs[i];
            // The set needs the lock as several threads insert into it. The counters are atomic
            // and do without.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t i = 0; i < count; ++i)
            QCOMPARE(runs[i].load(), 1);
        // A machine with one core cannot be expected to bring in a second thread.
        if (QThread::idealThreadCount() > 1)
            QVERIFY(threads.size() > 1);

        int single = 0;
        // Adds index + 1, so the sum is 1 only if index 0 ran, and ran once.
        DispatchQueue::concurrentPerform(1, [&](std::size_t i) { single += int(i) + 1; });
        QCOMPARE(single, 1);
        DispatchQueue::concurrentPerform(0, [](std::size_t) { QFAIL("no index to run"); });
    }

    void destructionRunsQueuedBlocksAndDropsFutureOnes() {
        std::atomic<int> immediate = 0;
        std::atomic<bool> future = false;
        {
            // The inner scope ends the queue while the counters it writes to are still alive. Its
            // destructor waits for the 50 queued blocks but not for the one due in an hour.
            DispatchQueue queue(QStringLiteral("test.teardown"));
            for (int i = 0; i < 50; ++i)
                queue.async([&] { ++immediate; });
            queue.asyncAfter(1h, [&] { future = true; });
        }
        QCOMPARE(immediate.load(), 50);
        QVERIFY(!future.load());
    }

    void ownedBlocksKeepTheQueueOrderAndGoWithTheirOwner() {
        std::vector<int> order;
        auto kept = std::make_unique<QObject>();
        auto gone = std::make_unique<QObject>();
        DispatchQueue& main = DispatchQueue::main();
        main.async([&] { order.push_back(0); });
        main.async(kept.get(), [&] { order.push_back(1); });
        main.async(gone.get(), [&] { order.push_back(-1); });
        main.async([&] { order.push_back(2); });
        main.async(kept.get(), DispatchWorkItem::make([&] { order.push_back(3); }));
        main.asyncAfter(0ms, gone.get(), [&] { order.push_back(-2); });
        // The owner goes before the event loop has turned, so its two blocks, -1 and -2, are still
        // waiting and must be dropped. The others keep one common order, with or without an owner.
        gone.reset();
        QTRY_COMPARE(order.size(), size_t(4));
        QCOMPARE(order, (std::vector<int>{0, 1, 2, 3}));
    }

    void manualClockRunsWhatFallsDueInDueOrder() {
        ManualClock clock;
        // Creating the clock is enough to make it the current one.
        QCOMPARE(&MainClock::current(), &clock);
        // Which block ran, at which time in milliseconds.
        std::vector<std::pair<int, qint64>> ran;
        auto elapsedMs = [&] {
            return qint64(
                std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
                    .count());
        };
        // The id is captured by value, because the parameter is gone by the time the block runs.
        auto record = [&](int id) { return [&, id] { ran.emplace_back(id, elapsedMs()); }; };
        auto gone = std::make_unique<QObject>();
        QObject owner;
        DispatchQueue& main = DispatchQueue::main();
        main.asyncAfter(300ms, record(3));
        main.asyncAfter(100ms, &owner, record(1));
        main.asyncAfter(100ms, record(2));
        main.asyncAfter(50ms, gone.get(), record(-1));
        const auto cancelled = DispatchWorkItem::make(record(-2));
        main.asyncAfter(60ms, cancelled);
        cancelled->cancel();
        // Queues more work while the clock is advancing. This block runs at 200, so its follow-ups
        // are due at 200 and 350.
        main.asyncAfter(200ms, [&] {
            ran.emplace_back(4, elapsedMs());
            main.asyncAfter(0ms, record(5));
            main.asyncAfter(150ms, record(6));
        });
        gone.reset();

        // Turning the event loop does not move the manual clock, so nothing falls due from this.
        QCoreApplication::processEvents();
        clock.advance(99ms);
        QVERIFY(ran.empty());
        clock.advance(1ms);
        // Two blocks due at the same time run in the order they were queued.
        QCOMPARE(ran, (decltype(ran){{1, 100}, {2, 100}}));
        clock.advance(200ms);
        // The single step from 100 to 300 stops at each due time: the blocks see 200 and then 300,
        // not the end of the step. Block 5, added on the way, still runs before block 3.
        QCOMPARE(ran, (decltype(ran){{1, 100}, {2, 100}, {4, 200}, {5, 200}, {3, 300}}));
        QCOMPARE(elapsedMs(), 300);
        // Block 6, due at 350, is left. The cancelled and the ownerless block no longer count.
        QCOMPARE(clock.pendingCount(), 1);
        clock.advance(50ms);
        QCOMPARE(ran.back(), (std::pair<int, qint64>{6, 350}));
        QCOMPARE(clock.pendingCount(), 0);
    }

    void manualClockTimesWorkQueuedFromOtherThreadsAndTheGlobalPool() {
        // Held in an optional so that it can be destroyed in the middle of the case.
        std::optional<ManualClock> clock(std::in_place);
        DispatchQueue queue(QStringLiteral("test.manual"));
        std::atomic<bool> fromWorker = false;
        std::atomic<bool> onPool = false;
        queue.sync([&] { DispatchQueue::main().asyncAfter(200ms, [&] { fromWorker = true; }); });
        DispatchQueue::global().asyncAfter(200ms, [&] { onPool = !DispatchQueue::main().isCurrent(); });
        // The worker's block reaches the clock on the main loop's next turn.
        QTRY_COMPARE(clock->pendingCount(), 2);
        clock->advance(199ms);
        QVERIFY(!fromWorker.load());
        clock->advance(1ms);
        // The main-queue block has run by the time advance returns. The other one is handed to a
        // pool thread and has to be waited for.
        QVERIFY(fromWorker.load());
        QTRY_VERIFY(onPool.load());

        clock.reset();
        bool real = false;
        // With the manual clock gone another one is in charge again, and the delayed block runs
        // with no one advancing the time.
        QVERIFY(dynamic_cast<ManualClock*>(&MainClock::current()) == nullptr);
        DispatchQueue::main().asyncAfter(1ms, [&] { real = true; });
        QTRY_VERIFY(real);
    }
};

// The guiless main creates a QCoreApplication, whose event loop the main queue relies on, and
// needs no display.
QTEST_GUILESS_MAIN(tst_Dispatch)
#include "tst_Dispatch.moc"
