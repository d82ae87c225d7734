#pragma once

#include <functional>

// Hands a call made on a worker thread to the main thread, in the order handed. The call, with
// everything it captured, passes through a mutex, and the queued call that wakes the main thread
// carries nothing: so the hand-off is ordered for ThreadSanitizer as well, which cannot see the
// locks inside Qt's event queue. A worker may go on working after handing off; what it writes
// later is its own.
//
// Threading: any thread; the call runs on the thread of the application object, later than the
// hand-off, and is destroyed there. Needs the application object.
void handOffToMainThread(std::function<void()> call);
