#pragma once

#include <functional>
#include <memory>

// A single-shot delay that can be cancelled; the screen's delayed saves run through it so tests
// can fire them by hand. Main thread only.
class DiagramModeCoreTimer {
public:
    virtual ~DiagramModeCoreTimer() = default;
    // Replaces any pending run: `action` runs once, `delayMs` from now, unless cancelled.
    virtual void start(int delayMs, std::function<void()> action) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

using DiagramModeCoreTimerFactory = std::function<std::unique_ptr<DiagramModeCoreTimer>()>;

// Timers over QTimer on the main thread's event loop.
DiagramModeCoreTimerFactory diagramModeCoreQtTimers();
