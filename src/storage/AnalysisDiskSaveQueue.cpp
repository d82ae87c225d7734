#include "storage/AnalysisDiskSaveQueue.h"

#include "storage/PersistenceManager.h"

#include <QCoreApplication>
#include <QMetaObject>

AnalysisDiskSaveQueue::AnalysisDiskSaveQueue(PersistenceManager& store)
    : m_store(store), m_worker([this] { drain(); })
{
}

AnalysisDiskSaveQueue::~AnalysisDiskSaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

AnalysisDiskSaveQueue& AnalysisDiskSaveQueue::shared()
{
    static AnalysisDiskSaveQueue queue(PersistenceManager::shared());
    return queue;
}

quint64 AnalysisDiskSaveQueue::setPending(const AnalysisSnapshot& snapshot,
                                          std::optional<HudlXMLFileType> xmlFileType)
{
    quint64 sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        sequence = ++m_submitted;
        m_pending = Job{snapshot, xmlFileType, sequence};
    }
    m_changed.notify_all();
    return sequence;
}

void AnalysisDiskSaveQueue::enqueue(const AnalysisSnapshot& snapshot,
                                    std::optional<HudlXMLFileType> xmlFileType)
{
    setPending(snapshot, xmlFileType);
}

void AnalysisDiskSaveQueue::saveSynchronously(const AnalysisSnapshot& snapshot,
                                              std::optional<HudlXMLFileType> xmlFileType)
{
    if (std::this_thread::get_id() == m_worker.get_id()) {
        m_store.saveAnalysis(snapshot, xmlFileType);
        return;
    }
    const quint64 sequence = setPending(snapshot, xmlFileType);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_written >= sequence; });
}

void AnalysisDiskSaveQueue::drain()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return m_pending.has_value() || m_stopping; });
        if (!m_pending)
            return;
        Job job = std::move(*m_pending);
        m_pending.reset();
        lock.unlock();
        m_store.saveAnalysis(job.snapshot, job.xmlFileType);
        if (didSaveOnMain && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), didSaveOnMain,
                                      Qt::QueuedConnection);
        lock.lock();
        m_written = job.sequence;
        m_changed.notify_all();
    }
}
