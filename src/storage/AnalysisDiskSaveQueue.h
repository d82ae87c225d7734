#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/InstanceXMLFileType.h"
#include "storage/SerialSaveQueue.h"

#include <functional>
#include <mutex>
#include <optional>

class PersistenceManager;

// Writes analyses on one serial worker thread through PersistenceManager::saveAnalysis. Every
// submitted snapshot is written, in submission order; a snapshot still waiting when a newer one
// of the same analysis arrives is skipped, never one of another analysis. Failures are reported
// by saveAnalysis as failure alerts, which reach the main thread through the notification
// centre. All functions may be called from any thread.
class AnalysisDiskSaveQueue {
public:
    explicit AnalysisDiskSaveQueue(PersistenceManager& store);
    // Writes what is still waiting, then stops the worker.
    ~AnalysisDiskSaveQueue() = default;
    AnalysisDiskSaveQueue(const AnalysisDiskSaveQueue&) = delete;
    AnalysisDiskSaveQueue& operator=(const AnalysisDiskSaveQueue&) = delete;

    static AnalysisDiskSaveQueue& shared();

    // Returns at once; the job holds its own copy of the snapshot.
    void enqueue(const AnalysisSnapshot& snapshot, std::optional<InstanceXMLFileType> xmlFileType);
    // Returns when this snapshot and everything submitted before it have been written or have
    // failed and been reported. Called on the worker itself it writes directly.
    void saveSynchronously(const AnalysisSnapshot& snapshot,
                           std::optional<InstanceXMLFileType> xmlFileType);
    // Returns when every submitted snapshot is on disk (or its failure reported).
    void waitUntilIdle();

    // Run on the main thread after each write. Set and cleared under the queue's lock, so the
    // worker never sees half an assignment.
    void setDidSaveOnMain(std::function<void()> action);

private:
    quint64 submit(const AnalysisSnapshot& snapshot, std::optional<InstanceXMLFileType> xmlFileType);
    void write(const AnalysisSnapshot& snapshot, std::optional<InstanceXMLFileType> xmlFileType);

    PersistenceManager& m_store;
    std::mutex m_callbackMutex;
    std::function<void()> m_didSaveOnMain;
    // Last member: its worker stops (after writing what waits) before the members above go.
    SerialSaveQueue m_queue;
};
