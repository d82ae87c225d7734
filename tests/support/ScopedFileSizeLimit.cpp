#include "support/ScopedFileSizeLimit.h"

ScopedFileSizeLimit::ScopedFileSizeLimit(int64_t maximumBytes)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGXFSZ, &ignore, &m_previousAction) != 0)
        return;
    if (getrlimit(RLIMIT_FSIZE, &m_previousLimit) != 0) {
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
        return;
    }
    // Only the soft limit moves, so the old one can be put back without any right.
    rlimit lowered = m_previousLimit;
    lowered.rlim_cur = rlim_t(maximumBytes);
    if (m_previousLimit.rlim_max != RLIM_INFINITY && lowered.rlim_cur > m_previousLimit.rlim_max)
        lowered.rlim_cur = m_previousLimit.rlim_max;
    if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
        return;
    }
    m_active = true;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    if (!m_active)
        return;
    setrlimit(RLIMIT_FSIZE, &m_previousLimit);
    sigaction(SIGXFSZ, &m_previousAction, nullptr);
}
