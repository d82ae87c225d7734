#include "support/SpawnedProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The texts of a program's arguments and environment, and the pointers posix_spawn takes.
struct SpawnArguments {
    SpawnArguments(const QString& program, const QStringList& arguments,
                   const std::vector<QByteArray>& environment)
        : variables(environment)
    {
        texts.push_back(QFile::encodeName(program));
        for (const QString& argument : arguments)
            texts.push_back(argument.toUtf8());
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        for (QByteArray& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
    char* const* environmentPointers() { return variables.empty() ? environ : envp.data(); }

    std::vector<QByteArray> texts;
    std::vector<QByteArray> variables;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

} // namespace

SpawnedProgram::Result SpawnedProgram::run() const
{
    Result result;
    QTemporaryFile kept;
    if (!kept.open()) {
        result.output = "no file for the program's output";
        return result;
    }
    SpawnArguments spawned(program, arguments, environment);
    const QByteArray keptPath = QFile::encodeName(kept.fileName());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, keptPath.constData(),
                                     O_WRONLY | O_TRUNC, 0);
    if (output == Output::Both)
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int code = posix_spawn(&child, spawned.argv[0], &actions, nullptr, spawned.argv.data(),
                                 spawned.environmentPointers());
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0) {
        result.output =
            QByteArray("cannot start ") + spawned.texts.front() + ": " + std::strerror(code);
        return result;
    }
    result.started = true;
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && clock.elapsed() < timeoutMs)
        QThread::msleep(10);
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (ended == child) {
        result.finished = true;
        result.exited = WIFEXITED(status);
        result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    }
    result.output = kept.readAll();
    return result;
}

std::vector<QByteArray> SpawnedProgram::currentEnvironment(const QList<QByteArray>& removed,
                                                           const QList<QByteArray>& added)
{
    std::vector<QByteArray> variables;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        const QByteArray name = variable.left(variable.indexOf('='));
        bool replaced = removed.contains(name);
        for (const QByteArray& addition : added)
            replaced = replaced || addition.startsWith(name + '=');
        if (!replaced)
            variables.push_back(variable);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

RunningProgram::RunningProgram(const QString& program, const QStringList& arguments,
                               const std::vector<QByteArray>& environment, Piped piped)
{
    int pipe[2] = {-1, -1};
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    SpawnArguments spawned(program, arguments, environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (piped != Piped::messages)
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    if (piped != Piped::output)
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    const int code = posix_spawn(&m_pid, spawned.argv[0], &actions, nullptr, spawned.argv.data(),
                                 spawned.environmentPointers());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (code != 0) {
        m_pid = 0;
        ::close(pipe[0]);
        return;
    }
    m_output = pipe[0];
    ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_output, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readAvailable(); });
}

RunningProgram::~RunningProgram()
{
    kill();
    m_notifier.reset();
    if (m_output >= 0)
        ::close(m_output);
}

void RunningProgram::setOutputHandler(std::function<void(const QByteArray&)> handler)
{
    m_handler = std::move(handler);
}

QByteArray RunningProgram::takeOutput()
{
    readAvailable();
    return std::exchange(m_kept, {});
}

void RunningProgram::readAvailable()
{
    char buffer[65536];
    while (m_output >= 0) {
        const ssize_t got = ::read(m_output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // At its end the pipe stays readable: nothing more is asked of it.
            if (got == 0 && m_notifier)
                m_notifier->setEnabled(false);
            return;
        }
        const QByteArray chunk(buffer, got);
        if (m_handler)
            m_handler(chunk);
        else
            m_kept += chunk;
    }
}

bool RunningProgram::isRunning()
{
    if (!started() || m_ended)
        return false;
    int status = 0;
    const pid_t ended = waitpid(m_pid, &status, WNOHANG);
    if (ended == 0)
        return true;
    m_ended = true;
    m_exited = ended == m_pid && WIFEXITED(status);
    m_exitCode = m_exited ? WEXITSTATUS(status) : -1;
    return false;
}

bool RunningProgram::waitForExit(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !isRunning(); }, timeoutMs);
}

void RunningProgram::kill()
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_ended = true;
}
