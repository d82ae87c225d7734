#pragma once

#include "storage/PlaybookRuntimeCache.h"
#include "storage/SerialSaveQueue.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// Writes playbook files on one serial worker thread for the store, so that encoding and writing a
// large library never holds the main thread. Writes run in the order they were handed over; per
// file only the latest waiting one is written (an older one still waiting is skipped). What each
// write gave is kept until the store takes it on the main thread.
class PlaybookDiskSaveQueue {
public:
    struct Outcome {
        bool written = false;
        // The file as written; nothing when it could not be looked at afterwards.
        std::optional<PlaybookFileStamp> stamp;
    };
    struct Finished {
        QString fileName;
        quint64 generation = 0;
        Outcome outcome;
    };
    // Runs on the worker; `lastWritten` is the file as this queue last wrote it.
    using Write = std::function<Outcome(const std::optional<PlaybookFileStamp>& lastWritten)>;

    // `finished` runs on the worker after each write (to ask the main thread to take it).
    explicit PlaybookDiskSaveQueue(std::function<void()> finished);
    // Writes what is still waiting, then stops the worker.
    ~PlaybookDiskSaveQueue() = default;
    PlaybookDiskSaveQueue(const PlaybookDiskSaveQueue&) = delete;
    PlaybookDiskSaveQueue& operator=(const PlaybookDiskSaveQueue&) = delete;

    void submit(const QString& fileName, quint64 generation, Write write);
    // Returns when every submitted write has run or was replaced.
    void waitUntilIdle();
    // The writes finished since the last call, in order.
    std::vector<Finished> takeFinished();

private:
    std::function<void()> m_finished;
    std::mutex m_mutex;
    std::vector<Finished> m_done;
    // Touched by the worker only.
    QHash<QString, PlaybookFileStamp> m_lastWritten;
    // Last member: its worker stops (after writing what waits) before the members above go.
    SerialSaveQueue m_queue;
};
