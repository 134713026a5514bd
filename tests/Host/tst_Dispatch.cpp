#include "Host/Dispatch.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

class tst_Dispatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serialQueueRunsBlocksInOrderOnOneThread() {
        DispatchQueue queue(QStringLiteral("test.serial"));
        std::vector<int> order;
        std::set<std::thread::id> threads;
        for (int i = 0; i < 500; ++i)
            queue.async([&, i] {
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
            });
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
            queue.sync([&] { inner = true; });
        });
        QVERIFY(inner);
        QVERIFY(!queue.isCurrent());
    }

    void delayedBlocksRunByDeadlineNotByQueueOrder() {
        DispatchQueue queue(QStringLiteral("test.delayed"));
        std::mutex m;
        std::vector<int> order;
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

    void destructionRunsQueuedBlocksAndDropsFutureOnes() {
        std::atomic<int> immediate = 0;
        std::atomic<bool> future = false;
        {
            DispatchQueue queue(QStringLiteral("test.teardown"));
            for (int i = 0; i < 50; ++i)
                queue.async([&] { ++immediate; });
            queue.asyncAfter(1h, [&] { future = true; });
        }
        QCOMPARE(immediate.load(), 50);
        QVERIFY(!future.load());
    }
};

QTEST_GUILESS_MAIN(tst_Dispatch)
#include "tst_Dispatch.moc"
