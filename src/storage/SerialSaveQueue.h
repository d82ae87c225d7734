#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread (started with the first job) that runs save jobs one at a time, in the order
// they were submitted. A job carries the key of the document it writes: a new job replaces the jobs
// of the same key that have not started yet, so only older snapshots of one document are ever
// skipped. Jobs of other keys are never dropped. submit and the waits may be called from any
// thread.
class SerialSaveQueue {
public:
    SerialSaveQueue();
    // Runs what is still waiting, then stops the worker.
    ~SerialSaveQueue();
    SerialSaveQueue(const SerialSaveQueue&) = delete;
    SerialSaveQueue& operator=(const SerialSaveQueue&) = delete;

    // `dropped` runs (on the submitting thread) for a job replaced before its turn. Returns the
    // job's sequence number for waitFor.
    quint64 submit(const QString& key, std::function<void()> run,
                   std::function<void()> dropped = {});
    // Returns when the job of that sequence and every earlier one has run or was replaced. On
    // the worker itself it returns at once (waiting there would wait for itself).
    void waitFor(quint64 sequence);
    // Returns when everything submitted so far has run.
    void waitUntilIdle();
    bool isWorkerThread() const;

private:
    struct Job {
        QString key;
        std::function<void()> run;
        std::function<void()> dropped;
        quint64 sequence = 0;
    };

    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    quint64 m_submitted = 0;
    quint64 m_finished = 0; // every job up to this sequence has run or was replaced
    bool m_stopping = false;
    std::thread m_worker;
};
