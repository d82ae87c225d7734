#include "support/KilledChild.h"

#include "platform/UserDefaults.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

KilledChild::KilledChild(UserDefaults& settings, const std::function<void()>& body)
{
    settings.sync();
    std::fflush(stdout);
    std::fflush(stderr);
    m_pid = ::fork();
    if (m_pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(0);
    }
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
    pid_t ended = -1;
    do {
        ended = ::waitpid(m_pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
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
