#include "app/ApplicationInstanceGuard.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "platform/UserDefaults.h"

#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Role = ApplicationInstanceGuard::Role;

// Each test gets its own runtime and temporary folders, so the fallback folder made in the
// temporary folder is never the real one.
class ApplicationInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedTemp = qgetenv("TMPDIR");
        runtime = privateFolder(QStringLiteral("runtime"));
        temp = privateFolder(QStringLiteral("tmp"));
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qputenv("TMPDIR", temp.toUtf8());
        data = TestEnvironment::makeTempFolder(QStringLiteral("datos"));
    }

    void TearDown() override
    {
        restore("XDG_RUNTIME_DIR", m_savedRuntime);
        restore("TMPDIR", m_savedTemp);
    }

    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static QString privateFolder(const QString& prefix)
    {
        const QString path = TestEnvironment::makeTempFolder(prefix);
        ::chmod(QFile::encodeName(path).constData(), 0700);
        return path;
    }

    QString runtime;
    QString temp;
    QString data;

private:
    QByteArray m_savedRuntime;
    QByteArray m_savedTemp;
};

TEST_F(ApplicationInstance, OneDataFolderGivesOneNameHoweverItIsReached)
{
    const QString key = ApplicationInstanceGuard::keyOf(data);
    EXPECT_EQ(key.size(), 16);
    const QString link = TestEnvironment::makeTempFolder(QStringLiteral("enlace")) + "/a";
    ASSERT_TRUE(QFile::link(data, link));
    EXPECT_EQ(ApplicationInstanceGuard::keyOf(link), key);
    EXPECT_EQ(ApplicationInstanceGuard::keyOf(data + "/../" + QFileInfo(data).fileName() + "/"),
              key);
    // A folder not made yet keeps its name once it exists.
    const QString later = link + "/Movies/Quillmere";
    const QString before = ApplicationInstanceGuard::keyOf(later);
    ASSERT_TRUE(QDir().mkpath(later));
    EXPECT_EQ(ApplicationInstanceGuard::keyOf(later), before);
    EXPECT_EQ(ApplicationInstanceGuard::keyOf(data + "/Movies/Quillmere"), before);
    EXPECT_NE(ApplicationInstanceGuard::keyOf(data + "/Otra"), before);
}

TEST_F(ApplicationInstance, OnlyAFolderOfThisUserAloneHoldsTheSocket)
{
    const QString own = temp + QStringLiteral("/quillmere-%1").arg(::geteuid());
    EXPECT_EQ(ApplicationInstanceGuard::privateFolder(runtime), runtime);

    // A runtime folder others may enter, a relative one or a link: the private folder in the
    // temporary folder, made for the purpose.
    const QString open = TestEnvironment::makeTempFolder(QStringLiteral("abierta"));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString link = temp + "/enlace";
    ASSERT_TRUE(QFile::link(runtime, link));
    for (const QString& candidate : {open, QStringLiteral("run/user"), link, QString()}) {
        EXPECT_EQ(ApplicationInstanceGuard::privateFolder(candidate), own)
            << candidate.toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    // One found in place that others may enter, or a link put there, is not used.
    ::chmod(QFile::encodeName(own).constData(), 0777);
    EXPECT_EQ(ApplicationInstanceGuard::privateFolder(open), std::nullopt);
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(runtime, own));
    EXPECT_EQ(ApplicationInstanceGuard::privateFolder(open), std::nullopt);
    qputenv("XDG_RUNTIME_DIR", open.toUtf8());
    ApplicationInstanceGuard unguarded(data);
    EXPECT_EQ(unguarded.start(100), Role::unguarded);
}

TEST_F(ApplicationInstance, ALaterGuardOnTheSameFolderHandsOverToTheFirst)
{
    ApplicationInstanceGuard first(data);
    QSignalSpy asked(&first, &ApplicationInstanceGuard::activationRequested);
    ASSERT_EQ(first.start(), Role::primary);
    EXPECT_TRUE(first.socketPath().startsWith(runtime + "/"));
    // The socket is this user's alone.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);

    ApplicationInstanceGuard second(data);
    EXPECT_EQ(second.start(), Role::handedOver);
    EXPECT_EQ(asked.count(), 1);

    // Another data folder is another application.
    ApplicationInstanceGuard elsewhere(data + "/Otra");
    EXPECT_EQ(elsewhere.start(), Role::primary);
    EXPECT_EQ(asked.count(), 1);

    // A stranger's line is not a request.
    QLocalSocket stranger;
    stranger.connectToServer(first.socketPath());
    ASSERT_TRUE(stranger.waitForConnected(1000));
    stranger.write(QByteArray(200, 'x') + "\n");
    stranger.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; },
                                2000));
    EXPECT_EQ(asked.count(), 1);
}

// The lock taken before the application starts is the one start() keeps; a later launch that
// found it taken still hands over.
TEST_F(ApplicationInstance, ALockTakenEarlyIsKeptByStartAndALaterLaunchHandsOver)
{
    ApplicationInstanceGuard first(data);
    QSignalSpy asked(&first, &ApplicationInstanceGuard::activationRequested);
    ASSERT_TRUE(first.takeLock());
    EXPECT_TRUE(first.takeLock());
    ApplicationInstanceGuard second(data);
    EXPECT_FALSE(second.takeLock());
    ASSERT_EQ(first.start(), Role::primary);
    EXPECT_EQ(second.start(), Role::handedOver);
    EXPECT_EQ(asked.count(), 1);

    // Without a private folder there is no lock to take, and the launch runs unguarded.
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    const QString own = temp + QStringLiteral("/quillmere-%1").arg(::geteuid());
    ASSERT_TRUE(QDir().mkpath(own));
    ::chmod(QFile::encodeName(own).constData(), 0777);
    ApplicationInstanceGuard unguarded(data);
    EXPECT_FALSE(unguarded.takeLock());
    EXPECT_EQ(unguarded.start(), Role::unguarded);
}

// The lock's worker makes the socket: it is this user's alone from then on, a launch that asks
// before start() is answered once start() has run, and a guard that never started takes its
// socket away with it.
TEST_F(ApplicationInstance, TheSocketMadeWithTheLockIsPrivateAndAnswersOnceStarted)
{
    QString socketPath;
    {
        ApplicationInstanceGuard unstarted(data);
        ASSERT_TRUE(unstarted.takeLock());
        socketPath = unstarted.socketPath();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(socketPath).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath));

    ApplicationInstanceGuard first(data);
    QSignalSpy asked(&first, &ApplicationInstanceGuard::activationRequested);
    ASSERT_TRUE(first.takeLock());
    // A later launch whose request waits in the socket until the first has started.
    QLocalSocket early;
    early.connectToServer(first.socketPath());
    ASSERT_TRUE(early.waitForConnected(1000));
    early.write("raise\n");
    ASSERT_TRUE(early.waitForBytesWritten(1000));
    ASSERT_EQ(first.start(), Role::primary);
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.canReadLine(); }, 5000));
    EXPECT_EQ(early.readLine(), QByteArray("ok\n"));
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(ApplicationInstance, WhatAnEndedRunLeftBehindDoesNotStopTheNext)
{
    QString socketPath;
    {
        ApplicationInstanceGuard ended(data);
        ASSERT_EQ(ended.start(), Role::primary);
        socketPath = ended.socketPath();
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    // A file where the socket goes, as a run that was killed leaves one.
    QFile leftOver(socketPath);
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    ApplicationInstanceGuard next(data);
    EXPECT_EQ(next.start(), Role::primary);
    ApplicationInstanceGuard later(data);
    EXPECT_EQ(later.start(), Role::handedOver);
}

TEST_F(ApplicationInstance, AHolderThatDoesNotAnswerIsNotStartedOver)
{
    ApplicationInstanceGuard probe(data);
    QLockFile held(probe.lockPath());
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    ApplicationInstanceGuard blocked(data);
    EXPECT_EQ(blocked.start(300), Role::unanswered);
}

// What the first launch does when a later one asks: its window comes out of the dock, in front.
TEST(ApplicationFront, TheMinimisedWindowComesBackInFront)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QuillmereApp app;
    app.window().showMinimized();
    ASSERT_TRUE(app.window().isMinimized());
    app.bringToFront();
    EXPECT_FALSE(app.window().isMinimized());
    EXPECT_TRUE(app.window().isVisible());
}

// Two real launches on one home: the second leaves at once and the first is told; after the
// first was killed, the next launch takes the folder again.
class TwoLaunches : public ::testing::Test {
protected:
    // The application of this build: build/src/quillmere beside build/tests.
    static QString executable()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath("../src/quillmere");
    }

    void SetUp() override
    {
        if (!QFileInfo(executable()).isExecutable())
            GTEST_SKIP() << "no application built at " << executable().toStdString();
    }

    // Started with posix_spawn, not QProcess, so that these tests also run under
    // ThreadSanitizer (see SpawnedProgram); killed when the test ends. What each launch says is a
    // diagnostic line, written to standard error when the logging rules ask for it.
    static std::unique_ptr<RunningProgram> launch()
    {
        auto process = std::make_unique<RunningProgram>(
            executable(), QStringList{},
            SpawnedProgram::currentEnvironment(
                {}, {"QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=quillmere.diagnostic=true"}),
            RunningProgram::Piped::messages);
        EXPECT_TRUE(process->started());
        return process;
    }

    // The first launch is ready once its socket takes connections (one a killed run left
    // behind refuses them).
    static bool waitForListener(const QString& runtime)
    {
        return QTest::qWaitFor(
            [&] {
                const QFileInfoList sockets = QDir(runtime).entryInfoList(
                    {QStringLiteral("quillmere-*.socket")}, QDir::System | QDir::Files);
                if (sockets.size() != 1)
                    return false;
                QLocalSocket probe;
                probe.connectToServer(sockets.first().filePath());
                return probe.waitForConnected(200);
            },
            20000);
    }

    static bool waitForLine(RunningProgram& process, const QByteArray& text, QByteArray& output)
    {
        return QTest::qWaitFor(
            [&] {
                output += process.takeOutput();
                return output.contains(text);
            },
            20000);
    }
};

TEST_F(TwoLaunches, TheSecondHandsOverToTheFirstAndLeaves)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const QByteArray told = "Otra apertura de Quillmere con la misma carpeta de datos";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::unique_ptr<RunningProgram> first = launch();
        ASSERT_TRUE(waitForListener(runtime));
        const std::unique_ptr<RunningProgram> second = launch();
        ASSERT_TRUE(second->waitForExit(20000));
        EXPECT_TRUE(second->exited());
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_TRUE(second->takeOutput().contains("Quillmere ya está abierto"));
        QByteArray output;
        EXPECT_TRUE(waitForLine(*first, told, output)) << output.toStdString();
        EXPECT_TRUE(first->isRunning());
        // Killed, it leaves its lock and socket behind; the next round starts over them.
        first->kill();
    }
}

} // namespace
