#include "platform/MainThreadHandOff.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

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

} // namespace
