#include "platform/ExternalProgram.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
