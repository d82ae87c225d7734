#include "platform/ProcessMemory.h"

#include "platform/MainThreadHandOff.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Enough for the main thread and the workers that run at once (a load or save, the players'
// and the export's threads) not to wait on each other's allocations.
constexpr int kAllocatorArenas = 2;

} // namespace

void limitAllocatorArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kAllocatorArenas);
#endif
}

void returnFreedMemoryInBackground()
{
#if defined(__GLIBC__)
    handOffToThreadPool([] { malloc_trim(0); });
#endif
}

void populateForWriting(const void* address, qsizetype size)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    if (!address || size <= 0)
        return;
    const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
    const auto start = quintptr(address) & ~(pageSize - 1);
    const auto end = quintptr(address) + quintptr(size);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(address);
    Q_UNUSED(size);
#endif
}
