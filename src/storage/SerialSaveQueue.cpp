#include "storage/SerialSaveQueue.h"

#include <algorithm>

SerialSaveQueue::SerialSaveQueue() = default;

SerialSaveQueue::~SerialSaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

quint64 SerialSaveQueue::submit(const QString& key, std::function<void()> run,
                                std::function<void()> dropped)
{
    std::vector<std::function<void()>> replaced;
    quint64 sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!key.isEmpty()) {
            for (Job& job : m_jobs) {
                if (job.key == key && job.dropped)
                    replaced.push_back(std::move(job.dropped));
            }
            std::erase_if(m_jobs, [&](const Job& job) { return job.key == key; });
        }
        sequence = ++m_submitted;
        m_jobs.push_back(Job{key, std::move(run), std::move(dropped), sequence});
        // Started with the first job: the program makes its queues at start, when a thread
        // each would only take time from what the first frame waits for.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_changed.notify_all();
    for (const auto& release : replaced)
        release();
    return sequence;
}

void SerialSaveQueue::waitFor(quint64 sequence)
{
    if (isWorkerThread())
        return;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_finished >= sequence; });
}

void SerialSaveQueue::waitUntilIdle()
{
    quint64 last = 0;
    {
        std::lock_guard lock(m_mutex);
        last = m_submitted;
    }
    waitFor(last);
}

bool SerialSaveQueue::isWorkerThread() const
{
    std::lock_guard lock(m_mutex);
    return m_worker.joinable() && std::this_thread::get_id() == m_worker.get_id();
}

void SerialSaveQueue::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job.run();
        lock.lock();
        m_finished = job.sequence;
        m_changed.notify_all();
    }
}
