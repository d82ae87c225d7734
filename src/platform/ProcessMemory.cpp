#include "platform/ProcessMemory.h"

#include "platform/MainThreadHandOff.h"

#if defined(__GLIBC__)
#include <malloc.h>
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
