#pragma once

#include <functional>

class QThreadPool;

// Hands a call made on a worker thread to the main thread, in the order handed. The call, with
// everything it captured, passes through a mutex, and the queued call that wakes the main thread
// carries nothing: so the hand-off is ordered for ThreadSanitizer as well, which cannot see the
// locks inside Qt's event queue. A worker may go on working after handing off; what it writes
// later is its own.
//
// Threading: any thread; the call runs on the thread of the application object, later than the
// hand-off, and is destroyed there. Needs the application object.
void handOffToMainThread(std::function<void()> call);

// Starts a task on a thread pool (the global one unless named), ordered for ThreadSanitizer as
// above: Qt's pool hands its tasks to busy threads under a lock that it cannot see either. A
// worker that hands work to the main thread should move its captures into that call, so that
// nothing of them is left to free on the pool thread.
//
// Threading: any thread; the task runs and is destroyed on a thread of the pool.
void handOffToThreadPool(std::function<void()> task, QThreadPool* pool = nullptr);
