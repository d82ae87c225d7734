#pragma once

#include <functional>

// Runs the work of one export run on a thread of its own, lowered to nice 10 for that thread's
// whole life: the decode, compose and encode threads it starts and the ffmpeg programs it runs
// inherit the value, so a busy machine serves the window (and the progress sheet) first. The
// thread ends with the work, so the lowered value never outlives the run (Linux lets an
// unprivileged process lower a thread's priority but not raise it back).
//
// Threading: start from the main thread. The application waits for running workers when its
// object is destroyed (their runs are cancelled at quit), as it waits for its pool.
void startExportWorkerThread(std::function<void()> work);

// Blocks until every worker started so far has ended. Main thread.
void waitForExportWorkerThreads();

// The nice value a worker runs at.
inline constexpr int kExportWorkerNice = 10;
