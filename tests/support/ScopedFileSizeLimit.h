#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

// A full disk without the super-user's help: while one lives, this process can write no file past
// the given size (its writes fail with EFBIG, as on a full disk, instead of stopping the process
// with SIGXFSZ). The limit binds every thread of the process, so a test makes its inputs first and
// keeps the limit around the one write that must fail; it is restored when the scope ends.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(int64_t maximumBytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set (the test should then fail or skip).
    bool isActive() const { return m_active; }

private:
    rlimit m_previousLimit{};
    struct sigaction m_previousAction{};
    bool m_active = false;
};
