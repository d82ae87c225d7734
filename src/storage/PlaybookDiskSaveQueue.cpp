#include "storage/PlaybookDiskSaveQueue.h"

PlaybookDiskSaveQueue::PlaybookDiskSaveQueue(std::function<void()> finished)
    : m_finished(std::move(finished))
{
}

void PlaybookDiskSaveQueue::submit(const QString& fileName, quint64 generation, Write write)
{
    m_queue.submit(fileName, [this, fileName, generation, write = std::move(write)] {
        const auto known = m_lastWritten.constFind(fileName);
        const Outcome outcome =
            write(known == m_lastWritten.constEnd() ? std::nullopt
                                                    : std::optional<PlaybookFileStamp>(*known));
        if (outcome.written && outcome.stamp)
            m_lastWritten.insert(fileName, *outcome.stamp);
        else if (outcome.written)
            m_lastWritten.remove(fileName);
        {
            std::lock_guard lock(m_mutex);
            m_done.push_back({fileName, generation, outcome});
        }
        if (m_finished)
            m_finished();
    });
}

void PlaybookDiskSaveQueue::waitUntilIdle()
{
    m_queue.waitUntilIdle();
}

std::vector<PlaybookDiskSaveQueue::Finished> PlaybookDiskSaveQueue::takeFinished()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_done, {});
}
