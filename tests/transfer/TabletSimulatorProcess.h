#pragma once

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The simulated tablet as a separate process, and the lines it prints. Started with posix_spawn,
// not QProcess: QProcess's vfork-like start makes ThreadSanitizer lose track of this process's
// locks, and it then reports races on everything the peer layer hands to its threads.
class TabletSimulatorProcess {
public:
    static QString programPath();

    // `keyFolder` holds the tablet's key ("key.pem"); a new one when empty.
    explicit TabletSimulatorProcess(QStringList arguments, int timeoutMs = 30000,
                                    const QString& keyFolder = {})
    {
        m_keyFolder = keyFolder.isEmpty() ? TestEnvironment::makeTempFolder(QStringLiteral("tablet"))
                                          : keyFolder;
        arguments << QStringLiteral("--key")
                  << QDir(m_keyFolder).filePath(QStringLiteral("key.pem"))
                  << QStringLiteral("--timeout-ms") << QString::number(timeoutMs);
        std::vector<QByteArray> texts{QFile::encodeName(programPath())};
        for (const QString& argument : std::as_const(arguments))
            texts.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe for the tablet's output";
            return;
        }
        // Standard error stays this process's, so that the tablet's messages show in the log.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (spawned != 0) {
            ::close(output[0]);
            m_pid = 0;
            ADD_FAILURE() << "the tablet simulator did not start";
            return;
        }
        m_output = output[0];
        ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_output, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readOutput(); });
    }
    ~TabletSimulatorProcess()
    {
        m_notifier.reset();
        if (m_output >= 0)
            ::close(m_output);
        if (m_pid > 0 && !hasExited()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    TabletSimulatorProcess(const TabletSimulatorProcess&) = delete;
    TabletSimulatorProcess& operator=(const TabletSimulatorProcess&) = delete;

    // The rest of the first line that starts with `prefix`, waiting for it.
    std::optional<QString> waitForLine(const QString& prefix, int timeoutMs = 10000)
    {
        std::optional<QString> found;
        // The answer is `found`: empty when the wait ran out.
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& line : std::as_const(m_lines)) {
                    if (line.startsWith(prefix)) {
                        found = line.mid(prefix.size());
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    bool waitForExit(int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return hasExited(); }, timeoutMs);
    }
    const QStringList& lines() const { return m_lines; }

private:
    void readOutput()
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got > 0) {
                m_buffer.append(buffer, got);
                continue;
            }
            if (got == 0 || (errno != EINTR && errno != EAGAIN))
                m_notifier->setEnabled(false); // the tablet closed its output
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            m_lines.append(QString::fromUtf8(m_buffer.left(end)));
            m_buffer.remove(0, end + 1);
        }
    }
    bool hasExited()
    {
        if (m_exited || m_pid <= 0)
            return true;
        m_exited = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
        return m_exited;
    }

    pid_t m_pid = 0;
    bool m_exited = false;
    int m_output = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_keyFolder;
    QByteArray m_buffer;
    QStringList m_lines;
};
