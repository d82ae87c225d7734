#pragma once

#include <functional>

#include <sys/resource.h>
#include <sys/types.h>

class UserDefaults;

// A test of what a kill leaves runs the write in a forked child and ends it in the middle: by
// the write's own passing of a file size limit (dieWritingPast), or from here once the write is
// seen under way (killWhen). A child that starts threads fails under ThreadSanitizer, which
// refuses new threads after a fork of a threaded process: such a test skips there.
//
// The child has no other thread: a lock that one of them held at the fork (Qt's environment
// lock, taken by a settings write) stays taken in the child for good. The settings' writer is
// let finish first; the test's other threads are to be idle.
class KilledChild {
public:
    // Forks once `settings` has no write under way; the child runs `body` and exits.
    KilledChild(UserDefaults& settings, const std::function<void()>& body);
    ~KilledChild(); // a child still running is killed and reaped
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Kills the child as soon as `condition` holds, polled; false when the child ended first or
    // the condition did not come within the time.
    bool killWhen(const std::function<bool()>& condition, int timeoutMs = 60000);
    // Waits for the child's end: the signal that ended it, 0 when it exited by itself.
    int wait();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_signal = 0;
};

// In the child: the system ends the process at the write that passes this size, a kill in
// mid-write at a known place.
void dieWritingPast(rlim_t bytes);

// A kill at every moment of a piece of work: `body` runs in a forked child (as above) that the
// test follows through its system calls, and the child is killed (SIGKILL) at the first stop
// (a call's entry or its return), run again and killed at the second, and so on, until a run
// ends before the kill comes. `afterKill` runs after each kill, with the stop's number. Returns
// how many kills there were; -1 when the system lets no process follow its child.
int killAtEverySystemCall(UserDefaults& settings, const std::function<void()>& body,
                          const std::function<void(int stop)>& afterKill);

// Whether a test's child may start threads (see above).
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kForkedChildrenMayStartThreads = false;
#else
inline constexpr bool kForkedChildrenMayStartThreads = true;
#endif
