#pragma once

#include "model/ProductionSnapshot.h"
#include "storage/SerialSaveQueue.h"

#include <QString>

class PersistenceManager;

// Writes productions on one serial worker thread, so that encoding and writing a large
// production never stalls the main thread. The file is chosen when the snapshot is handed over
// (a name that another document holds is passed over and the choice is reserved until the write
// is done); per file only the latest waiting snapshot is written, in submission order. Failures
// are reported by the store as failure alerts. All functions may be called from any thread.
class ProductionDiskSaveQueue {
public:
    explicit ProductionDiskSaveQueue(PersistenceManager& store);
    // Writes what is still waiting, then stops the worker.
    ~ProductionDiskSaveQueue() = default;
    ProductionDiskSaveQueue(const ProductionDiskSaveQueue&) = delete;
    ProductionDiskSaveQueue& operator=(const ProductionDiskSaveQueue&) = delete;

    static ProductionDiskSaveQueue& shared();

    // Returns at once with the file that will hold the snapshot: `requestedPath`, or the first
    // free numbered name beside it when another document holds that one.
    QString enqueue(const ProductionSnapshot& snapshot, const QString& requestedPath);
    // Returns when every submitted snapshot is on disk (or its failure reported).
    void waitUntilIdle();

private:
    PersistenceManager& m_store;
    // Last member: its worker stops (after writing what waits) before the store reference goes.
    SerialSaveQueue m_queue;
};
