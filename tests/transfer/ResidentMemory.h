// How much memory this process holds, now and at its most over a stretch of a test.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

// Under a sanitizer the resident memory holds its shadow and its quarantine of freed blocks too:
// bounds on it hold in the plain build only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kResidentMemoryIsTheProgramsOwn = false;
#else
inline constexpr bool kResidentMemoryIsTheProgramsOwn = true;
#endif

inline qint64 residentBytes()
{
    // Read with stdio, not Qt, so that the sampling thread below touches nothing of Qt's.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? qint64(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

// Samples the resident memory every millisecond on a thread of its own while it lives, so that
// a peak between two turns of the test's loop is seen too.
class PeakResidentMemory {
public:
    PeakResidentMemory()
        : m_thread([this] {
              while (!m_stop) {
                  const qint64 now = residentBytes();
                  qint64 seen = m_peak.load();
                  while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~PeakResidentMemory()
    {
        m_stop = true;
        m_thread.join();
    }
    qint64 peak() const { return m_peak.load(); }

private:
    std::atomic_bool m_stop = false;
    std::atomic<qint64> m_peak = 0;
    std::thread m_thread;
};
