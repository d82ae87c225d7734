#include "court/roughcut/RoughCutScanJob.h"

#include <QMetaObject>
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
    m_worker = std::thread([this] {
        const RoughCutScanOutcome outcome = scanRoughCut(m_request, &m_cancelled);
        // Queued: runs on the job's thread unless the job is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, outcome] { deliver(outcome); }, Qt::QueuedConnection);
    });
}

void RoughCutScanJob::deliver(const RoughCutScanOutcome& outcome)
{
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    emit finished(outcome);
}
