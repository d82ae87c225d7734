#include "court/roughcut/RoughCutScanJob.h"

#include "platform/MainThreadHandOff.h"

#include <QPointer>

RoughCutScanJob::RoughCutScanJob(RoughCutScanRequest request, QObject* parent)
    : QObject(parent), m_request(std::move(request))
{
}

RoughCutScanJob::~RoughCutScanJob()
{
    m_cancelled = true;
    if (m_worker.joinable())
        m_worker.join();
}

void RoughCutScanJob::start()
{
    if (m_running || m_worker.joinable())
        return;
    m_running = true;
    // The guard is made and read on the main thread, where the job is destroyed.
    QPointer<RoughCutScanJob> guard(this);
    m_worker = std::thread([this, guard]() mutable {
        RoughCutScanOutcome outcome = scanRoughCut(m_request, &m_cancelled);
        // Runs on the main thread unless the job is destroyed first; the outcome goes with the
        // call, so that nothing of it is left on this thread.
        handOffToMainThread([guard = std::move(guard), outcome = std::move(outcome)] {
            if (guard)
                guard->deliver(outcome);
        });
    });
}

void RoughCutScanJob::deliver(const RoughCutScanOutcome& outcome)
{
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    emit finished(outcome);
}
