#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/HudlXMLFileType.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class PersistenceManager;

// Writes the analysis being marked on one serial worker thread. Only the latest snapshot waiting
// to be written is kept: a burst of saves writes the snapshots in the order they were given, may
// skip ones that were replaced before their turn, and always ends with the last one on disk.
// Failures are reported by PersistenceManager::saveAnalysis as failure alerts, which reach the
// main thread through the notification centre. enqueue and saveSynchronously may be called from
// any thread.
class AnalysisDiskSaveQueue {
public:
    explicit AnalysisDiskSaveQueue(PersistenceManager& store);
    // Writes what is still waiting, then stops the worker.
    ~AnalysisDiskSaveQueue();
    AnalysisDiskSaveQueue(const AnalysisDiskSaveQueue&) = delete;
    AnalysisDiskSaveQueue& operator=(const AnalysisDiskSaveQueue&) = delete;

    static AnalysisDiskSaveQueue& shared();

    // Returns at once; the job holds its own copy of the snapshot.
    void enqueue(const AnalysisSnapshot& snapshot, std::optional<HudlXMLFileType> xmlFileType);
    // Returns when this snapshot (and everything submitted before it) has been written or has
    // failed and been reported. Called on the worker itself it writes directly.
    void saveSynchronously(const AnalysisSnapshot& snapshot,
                           std::optional<HudlXMLFileType> xmlFileType);

    // Run on the main thread after each write; set before the first save.
    std::function<void()> didSaveOnMain;

private:
    struct Job {
        AnalysisSnapshot snapshot;
        std::optional<HudlXMLFileType> xmlFileType;
        quint64 sequence = 0;
    };

    quint64 setPending(const AnalysisSnapshot& snapshot,
                       std::optional<HudlXMLFileType> xmlFileType);
    void drain();

    PersistenceManager& m_store;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_pending;
    quint64 m_submitted = 0;
    quint64 m_written = 0; // every job up to this sequence is written or was replaced
    bool m_stopping = false;
    std::thread m_worker;
};
