#include "diagram/mode/DiagramModeStandInExport.h"

#include "diagram/playback/PlayDiagramAnimationExportJob.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "platform/Localization.h"

#include <QTimer>


DiagramModeStandInExportEngine::DiagramModeStandInExportEngine(DiagramPackagePanels& panels,
                                                               QObject* parent)
    : QObject(parent), m_panels(panels)
{
}

DiagramModeStandInExportEngine::~DiagramModeStandInExportEngine() = default;

DiagramPackagePanels::Request exportDestinationRequest(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    const bool pdf = configuration.format == PlayDiagramExportFormat::pdf;
    DiagramPackagePanels::Request request;
    request.title = localizedAppString(exportSavePanelTitleKey(configuration.format));
    request.message = localizedAppString(exportSavePanelMessageKey(configuration.format));
    request.confirmTitle = localizedAppString(QStringLiteral("app.guardar"));
    request.proposedFileName =
        suggestedExportFileName(document, configuration.scope, configuration.format);
    request.nameFilter = pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("MPEG-4 (*.mp4)");
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("mp4");
    return request;
}

std::variant<QString, PlayDiagramExportError>
promptExportDestinationWith(DiagramPackagePanels& panels,
                            const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document)
{
    const auto path = panels.chooseFileToSave(exportDestinationRequest(configuration, document));
    if (!path || path->isEmpty())
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    return *path;
}

std::variant<QString, PlayDiagramExportError>
DiagramModeStandInExportEngine::promptExportDestination(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    return promptExportDestinationWith(m_panels, configuration, document);
}

void DiagramModeStandInExportEngine::startPlayDiagramExport(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document,
    const std::optional<PlaybookDocument>& libraryDocument, AppState&, const QString& destination,
    std::function<void(QString, std::optional<double>)> progress,
    std::function<void(DiagramExportRunResult)> done)
{
    if (configuration.format != PlayDiagramExportFormat::animatedDiagram) {
        QTimer::singleShot(0, this, [done] {
            done(DiagramExportRunResult::ended(PlayDiagramExportError::exportFailed(
                QStringLiteral("diagram.formato.exportacion.no.disponible"))));
        });
        return;
    }
    const QList<Play> plays =
        playsForExportScope(document, libraryDocument, configuration.scope, {});
    if (plays.isEmpty()) {
        QTimer::singleShot(0, this, [done] {
            done(DiagramExportRunResult::ended(
                PlayDiagramExportError::of(PlayDiagramExportError::Kind::noPlaysToExport)));
        });
        return;
    }
    PlayDiagramAnimationRequest request;
    request.plays = plays;
    request.document = document;
    request.transitionSeconds =
        PlayDiagramPlaybackController::transitionSeconds(configuration.playbackSpeed);
    request.outputSize = configuration.videoSettings.videoSize();
    request.bitRate = configuration.videoSettings.bitsPerSecond();
    request.outputPath = destination;
    auto* job = new PlayDiagramAnimationExportJob(request, this);
    m_job = job;
    const QString caption = QStringLiteral("Generando animación del diagrama…");
    progress(caption, 0.05);
    connect(job, &PlayDiagramAnimationExportJob::progressChanged, this,
            [progress, caption](double fraction) { progress(caption, 0.05 + 0.9 * fraction); });
    connect(job, &PlayDiagramAnimationExportJob::finished, this,
            [job, done](std::optional<PlayDiagramExportError> error) {
                job->deleteLater();
                done(DiagramExportRunResult::of(error));
            });
    job->start();
}

void DiagramModeStandInExportEngine::cancelPlayDiagramExport()
{
    // Deleting the job cancels it; it reports nothing more.
    delete m_job.data();
}
