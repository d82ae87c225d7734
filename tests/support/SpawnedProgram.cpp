#include "support/SpawnedProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

SpawnedProgram::Result SpawnedProgram::run() const
{
    Result result;
    QTemporaryFile kept;
    if (!kept.open()) {
        result.output = "no file for the program's output";
        return result;
    }
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables = environment;
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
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
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(),
                                    environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.output = QByteArray("cannot start ") + texts.front() + ": " + std::strerror(spawned);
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
