#include "storage/SerialSaveQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <vector>

namespace {

int threadsOfThisProcess()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = tasks ? readdir(tasks) : nullptr)
        count += entry->d_name[0] != '.';
    if (tasks)
        closedir(tasks);
    return count;
}

// The program makes its queues at start: a queue's worker comes with its first job, and a queue
// that never had one ends without waiting for any.
TEST(SerialSaveQueue, TheWorkerStartsWithTheFirstJobAndRunsJobsInOrder)
{
    const int before = threadsOfThisProcess();
    std::vector<int> ran;
    bool onWorker = false;
    {
        SerialSaveQueue queue;
        // At most as many: another test's idle pool thread may end meanwhile.
        EXPECT_LE(threadsOfThisProcess(), before);
        EXPECT_FALSE(queue.isWorkerThread());
        queue.waitUntilIdle();
        quint64 last = 0;
        for (int i = 0; i < 5; ++i) {
            last = queue.submit(QString(), [&, i, &queue = queue] {
                ran.push_back(i);
                onWorker = queue.isWorkerThread();
                // Waiting on the worker itself returns at once.
                queue.waitUntilIdle();
            });
        }
        queue.waitFor(last);
        EXPECT_FALSE(queue.isWorkerThread());
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(onWorker);
    const int afterwards = threadsOfThisProcess();
    {
        SerialSaveQueue unused;
        EXPECT_LE(threadsOfThisProcess(), afterwards);
    }
}

TEST(SerialSaveQueue, DestructionRunsWhatIsWaiting)
{
    std::atomic<int> ran = 0;
    {
        SerialSaveQueue queue;
        for (int i = 0; i < 20; ++i)
            queue.submit(QStringLiteral("k%1").arg(i), [&] { ++ran; });
    }
    EXPECT_EQ(ran, 20);
}

} // namespace
