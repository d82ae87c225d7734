#include "platform/MainThreadHandOff.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadHandOff, CallsRunOnTheMainThreadInTheOrderHandedOff)
{
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::vector<int> order;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&, worker] {
            for (int call = 0; call < 50; ++call) {
                handOffToMainThread([&, worker, call] {
                    allOnMain = allOnMain && QThread::currentThread() == mainThread;
                    order.push_back(worker * 1000 + call);
                });
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(order.empty()); // never inside the hand-off
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 200; }, 5000));
    EXPECT_TRUE(allOnMain);
    // Each worker's calls in its own order.
    for (int worker = 0; worker < 4; ++worker) {
        int last = -1;
        for (const int entry : order) {
            if (entry / 1000 != worker)
                continue;
            EXPECT_GT(entry % 1000, last);
            last = entry % 1000;
        }
    }
}

// A pool of one thread runs its tasks one after another, in the order started: a task handed to
// that pool must run there, never on the global pool beside it.
TEST(MainThreadHandOff, PoolTasksRunOnceOnAThreadOfTheNamedPool)
{
    QThreadPool single;
    single.setMaxThreadCount(1);
    struct Case {
        QThreadPool* pool;
        QThreadPool* expected;
    };
    for (const Case& test : {Case{nullptr, QThreadPool::globalInstance()}, Case{&single, &single}}) {
        auto ran = std::make_shared<std::atomic<int>>(0);
        auto onPoolThread = std::make_shared<std::atomic<bool>>(true);
        auto order = std::make_shared<std::vector<int>>();
        for (int task = 0; task < 20; ++task) {
            handOffToThreadPool(
                [=] {
                    const bool fromPool = test.expected->contains(QThread::currentThread());
                    onPoolThread->store(onPoolThread->load() && fromPool);
                    if (test.pool)
                        order->push_back(task); // one thread: no lock needed
                    ++*ran;
                },
                test.pool);
        }
        test.expected->waitForDone();
        EXPECT_EQ(ran->load(), 20);
        EXPECT_TRUE(onPoolThread->load());
        if (test.pool) {
            ASSERT_EQ(order->size(), 20u);
            for (int task = 0; task < 20; ++task)
                EXPECT_EQ((*order)[task], task);
        }
    }
}

} // namespace
