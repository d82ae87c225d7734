// A library for tests of what a process does as it ends. Opened after the libraries a test opened
// before it and needing only the C library, the loader finalises it after them: its destructor
// tells a worker that the end has reached this point, and holds the end there until the worker
// says it has done what it does there, or for at most two seconds.
//
// Linked only as needed, so that it needs no library but the C one.

#include <time.h>

extern "C" {
__attribute__((visibility("default"))) int qmExitProbeReached = 0;
__attribute__((visibility("default"))) int qmExitProbeWorkerDone = 0;
}

namespace {

__attribute__((destructor)) void holdTheEnd()
{
    __atomic_store_n(&qmExitProbeReached, 1, __ATOMIC_SEQ_CST);
    const timespec oneMs{0, 1000000};
    for (int i = 0; i < 2000 && !__atomic_load_n(&qmExitProbeWorkerDone, __ATOMIC_SEQ_CST); ++i)
        nanosleep(&oneMs, nullptr);
}

} // namespace
