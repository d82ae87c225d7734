#include "storage/AnalysisDiskSaveQueue.h"

#include "model/JsonCoding.h"
#include "platform/MainThreadHandOff.h"
#include "storage/PersistenceManager.h"

#include <QCoreApplication>

AnalysisDiskSaveQueue::AnalysisDiskSaveQueue(PersistenceManager& store) : m_store(store) {}

AnalysisDiskSaveQueue& AnalysisDiskSaveQueue::shared()
{
    static AnalysisDiskSaveQueue queue(PersistenceManager::shared());
    return queue;
}

void AnalysisDiskSaveQueue::setDidSaveOnMain(std::function<void()> action)
{
    std::lock_guard lock(m_callbackMutex);
    m_didSaveOnMain = std::move(action);
}

quint64 AnalysisDiskSaveQueue::submit(const AnalysisSnapshot& snapshot,
                                      std::optional<InstanceXMLFileType> xmlFileType)
{
    // One analysis, one file: an older snapshot of the same media may be skipped.
    return m_queue.submit(uuidText(snapshot.media.id),
                          [this, snapshot, xmlFileType] { write(snapshot, xmlFileType); });
}

void AnalysisDiskSaveQueue::write(const AnalysisSnapshot& snapshot,
                                  std::optional<InstanceXMLFileType> xmlFileType)
{
    m_store.saveAnalysis(snapshot, xmlFileType);
    std::function<void()> callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_didSaveOnMain;
    }
    if (callback && QCoreApplication::instance())
        handOffToMainThread(std::move(callback));
}

void AnalysisDiskSaveQueue::enqueue(const AnalysisSnapshot& snapshot,
                                    std::optional<InstanceXMLFileType> xmlFileType)
{
    submit(snapshot, xmlFileType);
}

void AnalysisDiskSaveQueue::saveSynchronously(const AnalysisSnapshot& snapshot,
                                              std::optional<InstanceXMLFileType> xmlFileType)
{
    if (m_queue.isWorkerThread()) {
        write(snapshot, xmlFileType);
        return;
    }
    m_queue.waitFor(submit(snapshot, xmlFileType));
}

void AnalysisDiskSaveQueue::waitUntilIdle()
{
    m_queue.waitUntilIdle();
}
