#pragma once

#include "production/addclips/ProductionAddClipsSession.h"

#include <functional>

// The session's search debounce fired by hand: the tests decide when 140 ms have passed.
class ManualAddClipsDebounce : public AddClipsSearchDebounce {
public:
    void start(int milliseconds, std::function<void()> call) override
    {
        lastDelay = milliseconds;
        pending = std::move(call);
        ++starts;
    }
    void cancel() override { pending = nullptr; }
    bool isPending() const override { return bool(pending); }
    void fire()
    {
        auto call = std::move(pending);
        pending = nullptr;
        if (call)
            call();
    }
    std::function<void()> pending;
    int lastDelay = 0;
    int starts = 0;
};
