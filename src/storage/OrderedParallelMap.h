#pragma once

#include "platform/MainThreadHandOff.h"

#include <QList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// `function` applied to every item, on the calling thread and up to `helpers` workers of the
// global pool, the results in the items' order. Each thread takes the next item not yet taken,
// so the call never waits for a worker that has not started (a busy pool leaves all of the work
// to the caller). For many small reads of files, where each waits on the file system more than
// it computes. `function` must be safe to run on several threads at once.
template <typename Item, typename Function>
auto orderedParallelMap(const QList<Item>& items, Function function, int helpers = 5)
    -> QList<std::invoke_result_t<Function&, const Item&>>
{
    using Result = std::invoke_result_t<Function&, const Item&>;
    struct Job {
        Job(const QList<Item>& items, Function function)
            : items(items), function(std::move(function)), results(items.size())
        {
        }
        QList<Item> items;
        Function function;
        QList<Result> results;
        std::atomic<qsizetype> next{0};
        qsizetype finished = 0;
        std::exception_ptr failure;
        std::mutex mutex;
        std::condition_variable allFinished;

        // Returns once no item is left to take. What `function` throws on a worker is thrown to
        // the caller, as it would have been without workers.
        void work()
        {
            for (qsizetype i = next++; i < items.size(); i = next++) {
                std::optional<Result> result;
                std::exception_ptr thrown;
                try {
                    result = function(items.at(i));
                } catch (...) {
                    thrown = std::current_exception();
                }
                std::lock_guard lock(mutex);
                if (result)
                    results[i] = std::move(*result);
                else if (!failure)
                    failure = thrown;
                if (++finished == items.size())
                    allFinished.notify_all();
            }
        }
    };
    auto job = std::make_shared<Job>(items, std::move(function));
    // One helper for every few dozen items: starting a thread costs more than a few reads.
    const int wanted = std::min<qsizetype>({helpers, QThread::idealThreadCount() - 1,
                                            items.size() / 32});
    // Handed over as every task of ours is, so that the thread sanitizer sees the job published
    // before a worker reads it (the pool's own lock is invisible to it).
    for (int i = 0; i < wanted; ++i)
        handOffToThreadPool([job] { job->work(); });
    job->work();
    std::unique_lock lock(job->mutex);
    job->allFinished.wait(lock, [&] { return job->finished == job->items.size(); });
    if (job->failure)
        std::rethrow_exception(job->failure);
    return std::move(job->results);
}
