#include "storage/ProductionDiskSaveQueue.h"

#include "storage/PersistenceManager.h"

ProductionDiskSaveQueue::ProductionDiskSaveQueue(PersistenceManager& store) : m_store(store) {}

ProductionDiskSaveQueue& ProductionDiskSaveQueue::shared()
{
    static ProductionDiskSaveQueue queue(PersistenceManager::shared());
    return queue;
}

QString ProductionDiskSaveQueue::enqueue(const ProductionSnapshot& snapshot,
                                         const QString& requestedPath)
{
    const QString target = m_store.reserveProductionWriteTarget(snapshot.mediaId, requestedPath);
    PersistenceManager* store = &m_store;
    m_queue.submit(
        target,
        [store, snapshot, target] {
            store->writeProductionFile(snapshot, target);
            store->releaseProductionWriteTarget(target);
        },
        [store, target] { store->releaseProductionWriteTarget(target); });
    return target;
}

void ProductionDiskSaveQueue::waitUntilIdle()
{
    m_queue.waitUntilIdle();
}
