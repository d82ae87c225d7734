#include "export/ExportWorkerThread.h"

#include "platform/ExternalProgram.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Priorities {
    pid_t thread = 0;
    int worker = 0;
    int workerChildThread = 0;
    QByteArray childProgram; // what "nice" printed when run by the worker
    bool onMainThread = true;
};

int niceOf(pid_t thread)
{
    return getpriority(PRIO_PROCESS, id_t(thread));
}

pid_t currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

// The worker, what it starts and the programs it runs are niced for the run; the main thread
// is not, and the worker's thread is gone once the run is over.
TEST(ExportWorkerThread, RunsNicedOnAThreadThatEndsWithTheRun)
{
    const int mainNice = niceOf(currentThreadId());
    Priorities seen;
    std::atomic<bool> done = false;
    QThread* const mainThread = QThread::currentThread();
    startExportWorkerThread([&] {
        seen.thread = currentThreadId();
        seen.onMainThread = QThread::currentThread() == mainThread;
        seen.worker = niceOf(seen.thread);
        std::thread child([&] { seen.workerChildThread = niceOf(currentThreadId()); });
        child.join();
        const ExternalProgramResult program =
            ExternalProgram(QStringLiteral("nice")).run({}, 10000);
        if (program.succeeded())
            seen.childProgram = program.standardOutput.trimmed();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
    // The thread goes on its own, without being waited for.
    const QString task = QStringLiteral("/proc/self/task/%1").arg(seen.thread);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(task); }, 5000));
    waitForExportWorkerThreads();

    const int expected = std::max(mainNice, kExportWorkerNice);
    EXPECT_FALSE(seen.onMainThread);
    EXPECT_NE(seen.thread, currentThreadId());
    EXPECT_EQ(seen.worker, expected);
    EXPECT_EQ(seen.workerChildThread, expected);
    if (!seen.childProgram.isEmpty()) {
        EXPECT_EQ(seen.childProgram.toInt(), expected);
    }
    EXPECT_EQ(niceOf(currentThreadId()), mainNice);
}

// Each run gets a fresh thread; waiting returns once every one has ended.
TEST(ExportWorkerThread, EveryRunHasItsOwnThreadAndWaitingEndsThemAll)
{
    constexpr int kRuns = 3;
    std::atomic<int> finished = 0;
    std::array<pid_t, kRuns> threads{};
    std::atomic<bool> release = false;
    for (int run = 0; run < kRuns; ++run) {
        startExportWorkerThread([&, run] {
            threads[size_t(run)] = currentThreadId();
            release.wait(false);
            ++finished;
        });
    }
    release = true;
    release.notify_all();
    waitForExportWorkerThreads();
    EXPECT_EQ(finished.load(), kRuns);
    EXPECT_NE(threads[0], threads[1]);
    EXPECT_NE(threads[1], threads[2]);
    EXPECT_NE(threads[0], threads[2]);
}

} // namespace
