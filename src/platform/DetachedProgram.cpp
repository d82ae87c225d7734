#include "platform/DetachedProgram.h"

#include "platform/ProgramSpawn.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

DetachedProgramStart startDetachedProgram(const QString& executable, const QStringList& arguments)
{
    SpawnArguments argv(executable, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // No signal blocked or ignored that a worker's mask or ours would pass on.
    posix_spawnattr_t attributes;
    initSpawnAttributes(attributes, {SIGPIPE, SIGHUP}, POSIX_SPAWN_SETSID);
    DetachedProgramStart start;
    start.error =
        ::posix_spawn(&start.pid, argv.argv()[0], &actions, &attributes, argv.argv(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (start.error != 0)
        start.pid = 0;
    return start;
}

std::optional<int> detachedProgramEnded(pid_t pid)
{
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(pid, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return std::nullopt;
    if (reaped < 0) // reaped elsewhere: it ended, and how is not known
        return 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
