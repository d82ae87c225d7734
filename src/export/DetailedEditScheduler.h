#pragma once

#include <functional>
#include <memory>

// The timers of the detailed-edit preview (the start after readiness, the end of a freeze hold,
// the steps of a simulated reverse), behind one small interface so that tests drive them with a
// clock of their own. Main thread only; an action never runs from inside the call that
// scheduled it.
class DetailedEditScheduler {
public:
    // Dropping the task cancels it; a task may be dropped from inside its own action.
    class Task {
    public:
        virtual ~Task() = default;
    };

    virtual ~DetailedEditScheduler() = default;
    // Runs the action once after the delay.
    virtual std::unique_ptr<Task> after(double seconds, std::function<void()> action) = 0;
    // Runs the action at every interval until the task is dropped.
    virtual std::unique_ptr<Task> every(double seconds, std::function<void()> action) = 0;
};

// The scheduler of the application: QTimers on the main thread.
std::unique_ptr<DetailedEditScheduler> makeDetailedEditTimerScheduler();
