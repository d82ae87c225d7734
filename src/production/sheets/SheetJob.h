#pragma once

#include "platform/MainThreadHandOff.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

// Work a sheet starts off the main thread (reading files, walking folders) whose result it
// takes back on the main thread. Cancelling, or destroying the handle, drops the result: the
// work sees the flag and may stop early, and its completion never runs. One handle runs one job
// at a time; starting another cancels the one before.
//
// Threading: start, cancel and the destructor on the main thread; `work` on a pool thread with
// the cancellation flag; `done` on the main thread, only while `context` lives and the job was
// not cancelled.
class SheetJob {
public:
    SheetJob() = default;
    SheetJob(const SheetJob&) = delete;
    SheetJob& operator=(const SheetJob&) = delete;
    ~SheetJob() { cancel(); }

    template <typename Result>
    void start(QObject* context, std::function<Result(const std::atomic_bool& cancelled)> work,
               std::function<void(Result)> done)
    {
        cancel();
        auto flag = std::make_shared<std::atomic_bool>(false);
        m_cancelled = flag;
        m_running = true;
        QPointer<QObject> guard(context);
        handOffToThreadPool(
            [flag, guard, work = std::move(work), done = std::move(done), this]() mutable {
                auto result = std::make_shared<Result>(work(*flag));
                handOffToMainThread([flag = std::move(flag), guard = std::move(guard),
                                     result = std::move(result), done = std::move(done), this] {
                    if (flag->load() || !guard)
                        return;
                    m_running = false;
                    done(std::move(*result));
                });
            });
    }

    void cancel()
    {
        if (m_cancelled)
            m_cancelled->store(true);
        m_cancelled.reset();
        m_running = false;
    }

    // Started and neither finished nor cancelled.
    bool isRunning() const { return m_running; }

private:
    std::shared_ptr<std::atomic_bool> m_cancelled;
    bool m_running = false;
};
