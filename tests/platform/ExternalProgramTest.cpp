#include "platform/ExternalProgram.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <csignal>
#include <pthread.h>

using Outcome = ExternalProgramResult::Outcome;

TEST(ExternalProgramTest, LocatesProgramsOnPathAndByAbsolutePath)
{
    const QString sleepPath = ExternalProgram::locate(QStringLiteral("sleep"));
    EXPECT_FALSE(sleepPath.isEmpty());
    EXPECT_EQ(ExternalProgram::locate(sleepPath), sleepPath);
    EXPECT_TRUE(ExternalProgram::locate(QStringLiteral("quillmere-no-such-program")).isEmpty());
    const QString plainFile = TestEnvironment::makeTempFolder() + QStringLiteral("/plain");
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(ExternalProgram::locate(plainFile).isEmpty());
}

TEST(ExternalProgramTest, MissingProgramGivesAClearError)
{
    ExternalProgram program(QStringLiteral("quillmere-no-such-program"));
    EXPECT_FALSE(program.isAvailable());
    const ExternalProgramResult result = program.run({QStringLiteral("--version")});
    EXPECT_EQ(result.outcome, Outcome::notFound);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("quillmere-no-such-program")));
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("was not found")));
}

TEST(ExternalProgramTest, ArgumentsReachTheProgramLiterally)
{
    ExternalProgram echo(QStringLiteral("echo"));
    const QStringList arguments{QStringLiteral("$HOME; rm -rf x"), QStringLiteral("`id` *"),
                                QStringLiteral("a b")};
    const ExternalProgramResult result = echo.run(arguments, 10000);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.standardOutput, QByteArray("$HOME; rm -rf x `id` * a b\n"));
    EXPECT_TRUE(result.errorText.isEmpty());
}

TEST(ExternalProgramTest, FailureReportsExitCodeAndLastErrorLine)
{
    ExternalProgram ls(QStringLiteral("ls"));
    const ExternalProgramResult result =
        ls.run({QStringLiteral("/quillmere-missing-folder")}, 10000);
    EXPECT_EQ(result.outcome, Outcome::finished);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("quillmere-missing-folder")))
        << result.errorText.toStdString();
}

TEST(ExternalProgramTest, LargeOutputOnBothPipesIsDrained)
{
    // dd writes 5 MiB to standard output and its statistics to standard error; an undrained pipe
    // would block it after 64 KiB and the run would time out.
    ExternalProgram dd(QStringLiteral("dd"));
    QByteArray streamed;
    dd.setStandardOutputHandler([&](const QByteArray& chunk) { streamed.append(chunk); });
    const ExternalProgramResult result = dd.run(
        {QStringLiteral("if=/dev/zero"), QStringLiteral("bs=65536"), QStringLiteral("count=80")},
        20000);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.standardOutput.size(), 80 * 65536);
    EXPECT_EQ(streamed.size(), 80 * 65536);
    EXPECT_TRUE(result.standardError.contains("80+0 records out"));
}

TEST(ExternalProgramTest, TimeoutStopsTheProgram)
{
    ExternalProgram sleep(QStringLiteral("sleep"));
    QElapsedTimer clock;
    clock.start();
    const ExternalProgramResult result = sleep.run({QStringLiteral("20")}, 300);
    EXPECT_EQ(result.outcome, Outcome::timedOut);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("300 ms")));
}

TEST(ExternalProgramTest, CancelFromAnotherThreadStopsTheRunAndLaterRuns)
{
    ExternalProgram sleep(QStringLiteral("sleep"));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sleep.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const ExternalProgramResult result = sleep.run({QStringLiteral("20")});
    canceller.join();
    EXPECT_EQ(result.outcome, Outcome::cancelled);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(sleep.run({QStringLiteral("20")}).outcome, Outcome::cancelled);
}

TEST(ExternalProgramTest, ProgramIgnoringTerminateIsKilledAfterTheGracePeriod)
{
    // The subject program is a shell that ignores SIGTERM; the runner itself never uses a shell.
    ExternalProgram shell(QStringLiteral("sh"));
    shell.setGracePeriodMs(300);
    QElapsedTimer clock;
    clock.start();
    const ExternalProgramResult result = shell.run(
        {QStringLiteral("-c"), QStringLiteral("trap '' TERM; while :; do sleep 0.05; done")}, 200);
    EXPECT_EQ(result.outcome, Outcome::timedOut);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(ExternalProgramTest, AStoppedProgramIsAskedToEndBeforeItIsKilled)
{
    // The run's thread blocks the terminate signal, as threads that start others may: the
    // program gets it all the same.
    ExternalProgramResult result;
    qint64 elapsedMs = 0;
    std::thread runner([&] {
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
        ExternalProgram shell(QStringLiteral("sh"));
        shell.setGracePeriodMs(10000);
        QElapsedTimer clock;
        clock.start();
        result = shell.run(
            {QStringLiteral("-c"), QStringLiteral("trap 'echo stopped; exit 0' TERM; echo ready; "
                                                  "while :; do sleep 0.05; done")},
            500);
        elapsedMs = clock.elapsed();
    });
    runner.join();
    EXPECT_EQ(result.outcome, Outcome::timedOut);
    EXPECT_EQ(result.standardOutput, QByteArray("ready\nstopped\n"));
    EXPECT_LT(elapsedMs, 5000);
}

TEST(ExternalProgramTest, TheProgramRunsInTheGivenFolderWithItsInputAtItsEnd)
{
    const QString folder = QFileInfo(TestEnvironment::makeTempFolder()).canonicalFilePath();
    ExternalProgram pwd(QStringLiteral("pwd"));
    pwd.setWorkingDirectory(folder);
    const ExternalProgramResult inFolder = pwd.run({}, 10000);
    ASSERT_TRUE(inFolder.succeeded()) << inFolder.errorText.toStdString();
    EXPECT_EQ(inFolder.standardOutput, QFile::encodeName(folder) + '\n');

    ExternalProgram cat(QStringLiteral("cat"));
    const ExternalProgramResult read = cat.run({}, 10000);
    EXPECT_TRUE(read.succeeded()) << read.errorText.toStdString();
    EXPECT_TRUE(read.standardOutput.isEmpty());

    pwd.setWorkingDirectory(folder + QStringLiteral("/missing"));
    const ExternalProgramResult missing = pwd.run({}, 10000);
    EXPECT_EQ(missing.outcome, Outcome::failedToStart);
    EXPECT_TRUE(missing.errorText.contains(QStringLiteral("pwd could not be started")))
        << missing.errorText.toStdString();
}

TEST(ExternalProgramTest, AProgramEndedByASignalCrashed)
{
    ExternalProgram shell(QStringLiteral("sh"));
    const ExternalProgramResult result =
        shell.run({QStringLiteral("-c"), QStringLiteral("echo dying >&2; kill -KILL $$")}, 10000);
    EXPECT_EQ(result.outcome, Outcome::crashed);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.errorText, QStringLiteral("dying"));
}

TEST(ExternalProgramTest, ABrokenPipeEndsTheProgramThoughThisProcessIgnoresIt)
{
    // A shell cannot undo a signal ignored when it started: without the reset, yes would be told
    // of the broken pipe by an error and say so.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGPIPE, &ignore, &previous);
    ExternalProgram shell(QStringLiteral("sh"));
    const ExternalProgramResult result =
        shell.run({QStringLiteral("-c"), QStringLiteral("yes | head -c 2")}, 10000);
    sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
    EXPECT_EQ(result.standardOutput, QByteArray("y\n"));
    EXPECT_TRUE(result.standardError.isEmpty()) << result.standardError.toStdString();
}

// After a run, the thread that started the program goes on with a thread that lived through the
// run and with one started after it, handing a count to both under a lock. ThreadSanitizer judges
// it: a start that it takes for a fork stops it at the new thread (others ran during the start),
// or makes it lose this thread's locks and report the count.
TEST(ExternalProgramTest, TheStartingThreadGoesOnWithThreadsAndLocksAfterARun)
{
    std::mutex mutex;
    std::condition_variable wake;
    bool running = true;
    int handed = 0;
    std::thread bystander([&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return !running; });
        ++handed;
    });
    ExternalProgram echo(QStringLiteral("echo"));
    ASSERT_TRUE(echo.run({QStringLiteral("x")}, 10000).succeeded());
    std::thread worker([&] {
        const std::lock_guard lock(mutex);
        ++handed;
    });
    {
        const std::lock_guard lock(mutex);
        running = false;
        ++handed;
    }
    wake.notify_all();
    worker.join();
    bystander.join();
    EXPECT_EQ(handed, 3);
}
