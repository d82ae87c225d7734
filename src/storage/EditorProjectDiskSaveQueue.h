#pragma once

#include "model/EditorProjectSnapshot.h"
#include "storage/SerialSaveQueue.h"

class PersistenceManager;

// Writes editor projects on one serial worker thread: the editor hands over every edit, and per
// project only the latest waiting snapshot is written (its file name is chosen there too, since
// choosing it reads the files of the folder). Failures are reported by the store as failure
// alerts. All functions may be called from any thread.
class EditorProjectDiskSaveQueue {
public:
    explicit EditorProjectDiskSaveQueue(PersistenceManager& store);
    // Writes what is still waiting, then stops the worker.
    ~EditorProjectDiskSaveQueue() = default;
    EditorProjectDiskSaveQueue(const EditorProjectDiskSaveQueue&) = delete;
    EditorProjectDiskSaveQueue& operator=(const EditorProjectDiskSaveQueue&) = delete;

    void enqueue(const EditorProjectSnapshot& project);
    // Returns when every submitted project is on disk (or its failure reported).
    void waitUntilIdle();

private:
    PersistenceManager& m_store;
    // Last member: its worker stops (after writing what waits) before the store reference goes.
    SerialSaveQueue m_queue;
};
