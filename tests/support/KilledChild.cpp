#include "support/KilledChild.h"

#include "platform/UserDefaults.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forks once the settings' writer is idle; the child runs `body`, leaves no core file and exits.
pid_t forkRunning(UserDefaults& settings, const std::function<void()>& body)
{
    settings.sync();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(0);
    }
    return pid;
}

pid_t waitForChild(pid_t pid, int* status)
{
    pid_t ended = -1;
    do {
        ended = ::waitpid(pid, status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended;
}

} // namespace

KilledChild::KilledChild(UserDefaults& settings, const std::function<void()>& body)
    : m_pid(forkRunning(settings, body))
{
}

KilledChild::~KilledChild()
{
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

bool KilledChild::killWhen(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            ::kill(m_pid, SIGKILL);
            return true;
        }
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_reaped = true;
            m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int KilledChild::wait()
{
    if (m_pid <= 0 || m_reaped)
        return m_signal;
    int status = 0;
    const pid_t ended = waitForChild(m_pid, &status);
    m_reaped = true;
    if (ended < 0)
        return m_signal;
    m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return m_signal;
}

void dieWritingPast(rlim_t bytes)
{
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

// The child's status when it may not be followed.
constexpr int kNotFollowed = 97;

enum class FollowedRun { killed, ended, notFollowed };

// One run of the body, killed at its stop number `stop`.
FollowedRun runKilledAtStop(UserDefaults& settings, const std::function<void()>& body, int stop)
{
    const pid_t pid = forkRunning(settings, [&body] {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(kNotFollowed);
        ::raise(SIGSTOP); // until the test follows
        body();
    });
    int status = 0;
    if (pid < 0 || waitForChild(pid, &status) != pid)
        return FollowedRun::notFollowed;
    if (!WIFSTOPPED(status))
        return WIFEXITED(status) && WEXITSTATUS(status) == kNotFollowed ? FollowedRun::notFollowed
                                                                        : FollowedRun::ended;
    // System call stops are told from signals by the bit the option adds; the child goes with
    // the test.
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int stops = 0;
    long passedSignal = 0;
    while (::ptrace(PTRACE_SYSCALL, pid, nullptr, passedSignal) == 0 &&
           waitForChild(pid, &status) == pid && WIFSTOPPED(status)) {
        passedSignal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            passedSignal = WSTOPSIG(status); // the child's own signal goes on to it
            continue;
        }
        if (++stops == stop) {
            ::kill(pid, SIGKILL);
            waitForChild(pid, &status);
            return FollowedRun::killed;
        }
    }
    if (!WIFSTOPPED(status))
        return FollowedRun::ended;
    // The system stopped letting the test follow it.
    ::kill(pid, SIGKILL);
    waitForChild(pid, &status);
    return FollowedRun::notFollowed;
}

} // namespace

int killAtEverySystemCall(UserDefaults& settings, const std::function<void()>& body,
                          const std::function<void(int stop)>& afterKill)
{
    for (int stop = 1;; ++stop) {
        switch (runKilledAtStop(settings, body, stop)) {
        case FollowedRun::notFollowed:
            return -1;
        case FollowedRun::ended:
            return stop - 1;
        case FollowedRun::killed:
            afterKill(stop);
            break;
        }
    }
}
