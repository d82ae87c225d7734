#include "court/assistant/RoughCutGeneration.h"

#include "court/assistant/RoughCutMarkingHost.h"
#include "court/roughcut/RoughCutScanJob.h"
#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"

#include <QCoreApplication>

RoughCutGeneration::RoughCutGeneration(AppState& store, std::shared_ptr<RoughCutMarkingHost> host,
                                       const QUuid& mediaId, RoughCutScanRequest request)
    : QObject(QCoreApplication::instance()), m_store(&store), m_host(std::move(host)),
      m_mediaId(mediaId), m_job(new RoughCutScanJob(std::move(request), this))
{
    connect(m_job, &RoughCutScanJob::finished, this, &RoughCutGeneration::finish);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, m_job, &RoughCutScanJob::cancel);
    m_job->start();
}

RoughCutGeneration::~RoughCutGeneration() = default;

QString RoughCutGeneration::failureStatus(const RoughCutScanFailure& failure)
{
    if (failure.mediaError)
        diagnosticLog(QStringLiteral("⚠️ IA rough cut: ") + failure.mediaError->message);
    return failure.description();
}

RoughCutRunEnd RoughCutGeneration::applyRoughCutResult(AppState& store, RoughCutMarkingHost* host,
                                                       const QUuid& scannedMediaId,
                                                       const RoughCutScanResult& result)
{
    // The report is a diagnostic: debug builds print it, release builds form nothing.
#ifndef NDEBUG
    diagnosticLog(QStringLiteral("IA rough cut: ") + result.report);
#endif
    // Marks belong to the video that was scanned; another one current gets none.
    if (store.currentMedia() && store.currentMedia()->id != scannedMediaId)
        return {localizedAppString(QStringLiteral("court.rough.video.cambiado")), 0};
    const int count = store.applyIaSegmentMarks(result.boundariesMs, result.durationMs);
    if (count == 0) {
        return {localizedAppString(result.boundariesMs.isEmpty()
                                       ? QStringLiteral("court.rough.cortes.insuficientes")
                                       : QStringLiteral("court.rough.cortes.duracion.minima")),
                0};
    }
    store.setIsIAROIEditingOnMainViewer(false);
    if (host) {
        host->setGeneratedClipCount(std::max(count, 0));
        host->setShowNextStep(true);
    }
    return {localizedAppFormat(QStringLiteral("court.rough.cortes.listo.fmt"), {count}), count};
}

void RoughCutGeneration::finish(const RoughCutScanOutcome& outcome)
{
    RoughCutRunEnd end;
    if (const auto* failure = std::get_if<RoughCutScanFailure>(&outcome))
        end.status = failureStatus(*failure);
    else if (m_store)
        end = applyRoughCutResult(*m_store, m_host.get(), m_mediaId,
                                  std::get<RoughCutScanResult>(outcome));
    emit ended(end);
    deleteLater();
}
