#include "platform/ExternalProgram.h"

#include "platform/ProgramSpawn.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qsizetype kKeptErrorBytes = 64 * 1024;
constexpr int kPollMs = 20;

void appendCapped(QByteArray* buffer, const QByteArray& chunk)
{
    buffer->append(chunk);
    if (buffer->size() > kKeptErrorBytes)
        buffer->remove(0, buffer->size() - kKeptErrorBytes);
}

QString lastLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QByteArray trimmed = line->trimmed();
        if (!trimmed.isEmpty())
            return QString::fromUtf8(trimmed);
    }
    return {};
}

// A program started with posix_spawn and its two output pipes, which are read without waiting.
// The child is killed and reaped on every way out. QProcess is not used: its start shares the
// parent's memory with the child the way vfork does, through a bare clone() that
// ThreadSanitizer takes for a fork, after which it stops following the starting thread's locks.
// posix_spawn does the same vfork-like start inside the C library, unseen.
class SpawnedChild {
public:
    enum Channel { output, error };

    SpawnedChild() = default;
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;
    ~SpawnedChild()
    {
        for (int& fd : m_pipes)
            closeFd(fd);
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            reap(0);
        }
    }

    // 0 once the program runs, or the errno of what kept it from starting.
    int start(const QString& executable, const QStringList& arguments, const QString& folder)
    {
        SpawnArguments argv(executable, arguments);

        int outputPipe[2] = {-1, -1};
        int errorPipe[2] = {-1, -1};
        if (::pipe2(outputPipe, O_CLOEXEC) != 0)
            return errno;
        if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
            const int code = errno;
            ::close(outputPipe[0]);
            ::close(outputPipe[1]);
            return code;
        }
        m_pipes[output] = outputPipe[0];
        m_pipes[error] = errorPipe[0];
        for (int fd : m_pipes)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is closed at once: the program reads its end.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
        const QByteArray encodedFolder = QFile::encodeName(folder);
        if (!folder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&actions, encodedFolder.constData());
        // No signal blocked (a worker's mask would keep the terminate out), and a broken pipe
        // ends the program as it ends one started from a shell.
        posix_spawnattr_t attributes;
        initSpawnAttributes(attributes, {SIGPIPE});

        const int code =
            ::posix_spawn(&m_pid, argv.argv()[0], &actions, &attributes, argv.argv(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(outputPipe[1]);
        ::close(errorPipe[1]);
        if (code != 0)
            m_pid = 0;
        return code;
    }

    // Waits up to waitMs for output, then hands over what both pipes hold.
    template <typename Receive> void readOutput(int waitMs, Receive&& receive)
    {
        pollfd fds[2];
        nfds_t count = 0;
        for (int fd : m_pipes) {
            if (fd >= 0)
                fds[count++] = {fd, POLLIN, 0};
        }
        if (waitMs > 0)
            ::poll(count > 0 ? fds : nullptr, count, waitMs);
        for (int channel : {output, error}) {
            char buffer[65536];
            while (m_pipes[channel] >= 0) {
                const ssize_t got = ::read(m_pipes[channel], buffer, sizeof buffer);
                if (got > 0) {
                    receive(Channel(channel), QByteArray(buffer, got));
                } else if (got < 0 && errno == EINTR) {
                    continue;
                } else {
                    // The end, or nothing more for now.
                    if (got == 0 || errno != EAGAIN)
                        closeFd(m_pipes[channel]);
                    break;
                }
            }
        }
    }

    // Whether the program has ended, waiting for it with flags 0, not with WNOHANG.
    bool reap(int flags)
    {
        if (m_ended)
            return true;
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(m_pid, &status, flags)) < 0 && errno == EINTR) {
        }
        if (ended == m_pid) {
            m_ended = true;
            m_crashed = !WIFEXITED(status);
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (ended < 0) {
            // Reaped by someone else: its status is lost.
            m_ended = true;
            m_crashed = true;
        }
        return m_ended;
    }

    void signal(int number) const
    {
        if (!m_ended)
            ::kill(m_pid, number);
    }

    bool crashed() const { return m_crashed; }
    int exitCode() const { return m_exitCode; }

private:
    static void closeFd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    pid_t m_pid = 0;
    int m_pipes[2] = {-1, -1};
    bool m_ended = false;
    bool m_crashed = false;
    int m_exitCode = -1;
};

} // namespace

QStringList ExternalProgram::fallbackFolders()
{
    return {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
            QStringLiteral("/opt/homebrew/bin")};
}

QString ExternalProgram::locate(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(u'/')) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, fallbackFolders());
}

ExternalProgram::ExternalProgram(const QString& nameOrPath)
    : m_name(QFileInfo(nameOrPath).fileName()), m_executablePath(locate(nameOrPath))
{
}

ExternalProgramResult ExternalProgram::run(const QStringList& arguments, int timeoutMs)
{
    using Outcome = ExternalProgramResult::Outcome;
    ExternalProgramResult result;
    if (!isAvailable()) {
        result.outcome = Outcome::notFound;
        result.errorText = QStringLiteral("The program %1 was not found (searched PATH and %2)")
                               .arg(m_name, fallbackFolders().join(QStringLiteral(", ")));
        return result;
    }
    if (m_cancelled) {
        result.outcome = Outcome::cancelled;
        result.errorText = QStringLiteral("%1 was cancelled").arg(m_name);
        return result;
    }

    SpawnedChild child;
    if (const int code = child.start(m_executablePath, arguments, m_workingDirectory)) {
        result.outcome = Outcome::failedToStart;
        result.errorText =
            QStringLiteral("%1 could not be started: %2").arg(m_name, qt_error_string(code));
        return result;
    }

    // Both pipes are read while the program runs, so it never stalls on a full one.
    const auto collect = [&](int waitMs) {
        child.readOutput(waitMs, [&](SpawnedChild::Channel channel, const QByteArray& chunk) {
            if (channel == SpawnedChild::error) {
                appendCapped(&result.standardError, chunk);
                return;
            }
            if (m_keepsStandardOutput)
                result.standardOutput.append(chunk);
            if (m_outputHandler)
                m_outputHandler(chunk);
        });
    };

    QElapsedTimer clock;
    clock.start();
    result.outcome = Outcome::finished;
    for (;;) {
        collect(kPollMs);
        if (child.reap(WNOHANG))
            break;
        if (m_cancelled) {
            result.outcome = Outcome::cancelled;
            break;
        }
        if (timeoutMs > 0 && clock.elapsed() >= timeoutMs) {
            result.outcome = Outcome::timedOut;
            break;
        }
    }
    if (result.outcome != Outcome::finished) {
        // Asked to stop first; killed if it is still there after the grace period.
        child.signal(SIGTERM);
        QElapsedTimer grace;
        grace.start();
        while (!child.reap(WNOHANG) && grace.elapsed() < m_gracePeriodMs)
            collect(kPollMs);
        if (!child.reap(WNOHANG)) {
            child.signal(SIGKILL);
            child.reap(0);
        }
    }
    // What it wrote before it ended; a child of its own that keeps the pipe is not waited for.
    collect(0);

    switch (result.outcome) {
    case Outcome::cancelled:
        result.errorText = QStringLiteral("%1 was cancelled").arg(m_name);
        return result;
    case Outcome::timedOut:
        result.errorText =
            QStringLiteral("%1 did not finish within %2 ms").arg(m_name).arg(timeoutMs);
        return result;
    default:
        break;
    }
    if (child.crashed()) {
        result.outcome = Outcome::crashed;
        const QString line = lastLine(result.standardError);
        result.errorText = line.isEmpty() ? QStringLiteral("%1 crashed").arg(m_name) : line;
        return result;
    }
    result.exitCode = child.exitCode();
    if (result.exitCode != 0) {
        const QString line = lastLine(result.standardError);
        result.errorText =
            line.isEmpty()
                ? QStringLiteral("%1 exited with code %2").arg(m_name).arg(result.exitCode)
                : line;
    }
    return result;
}
