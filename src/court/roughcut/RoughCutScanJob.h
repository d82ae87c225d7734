#pragma once

#include "court/roughcut/RoughCutScan.h"

#include <QObject>

#include <atomic>
#include <thread>

// One scan on a worker thread. `finished` comes once, on the main thread (where the job lives),
// handed over by handOffToMainThread, so the event loop keeps turning while the video is decoded.
// Destroying the job cancels the scan and waits for the worker; a result that had not yet
// been delivered is then dropped.
class RoughCutScanJob : public QObject {
    Q_OBJECT
public:
    explicit RoughCutScanJob(RoughCutScanRequest request, QObject* parent = nullptr);
    ~RoughCutScanJob() override;

    void start();
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_running; }

signals:
    void finished(const RoughCutScanOutcome& outcome);

private:
    void deliver(const RoughCutScanOutcome& outcome);

    RoughCutScanRequest m_request;
    std::atomic<bool> m_cancelled{false};
    bool m_running = false;
    std::thread m_worker;
};
