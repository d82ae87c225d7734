#include "diagram/mode/DiagramModeStandInExport.h"

#include "diagram/playback/PlayDiagramAnimationExportJob.h"
#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"

#include <QTimer>

#include <algorithm>

DiagramModeStandInExportEngine::DiagramModeStandInExportEngine(DiagramPackagePanels& panels,
                                                               QObject* parent)
    : QObject(parent), m_panels(panels)
{
}

DiagramModeStandInExportEngine::~DiagramModeStandInExportEngine() = default;

QString DiagramModeStandInExportEngine::suggestedFileName(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    QString base = document.name;
    if (configuration.scope.kind == PlayDiagramExportScope::Kind::play) {
        if (const Play* play = document.play(configuration.scope.id))
            base = play->name;
    }
    const QString extension =
        configuration.format == PlayDiagramExportFormat::pdf ? QStringLiteral(".pdf")
                                                             : QStringLiteral(".mp4");
    return PersistenceManager::sanitizedFileName(base) + extension;
}

std::variant<QString, PlayDiagramExportError>
DiagramModeStandInExportEngine::promptExportDestination(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    const bool pdf = configuration.format == PlayDiagramExportFormat::pdf;
    DiagramPackagePanels::Request request;
    request.title = localizedAppString(exportSavePanelTitleKey(configuration.format));
    request.message = localizedAppString(exportSavePanelMessageKey(configuration.format));
    request.confirmTitle = localizedAppString(QStringLiteral("app.guardar"));
    request.proposedFileName = suggestedFileName(configuration, document);
    request.nameFilter = pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("MPEG-4 (*.mp4)");
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("mp4");
    const auto path = m_panels.chooseFileToSave(request);
    if (!path || path->isEmpty())
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    return *path;
}

QList<Play> DiagramModeStandInExportEngine::playsToAnimate(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document,
    const std::optional<PlaybookDocument>& libraryDocument)
{
    if (configuration.scope.kind == PlayDiagramExportScope::Kind::play) {
        if (const Play* play = document.play(configuration.scope.id))
            return {*play};
        if (libraryDocument) {
            if (const Play* play = libraryDocument->play(configuration.scope.id))
                return {*play};
        }
        return {};
    }
    return playsOfExportItems(document, libraryDocument, configuration.scope,
                              [](const QUuid&) { return std::optional<Play>(); });
}

void DiagramModeStandInExportEngine::startPlayDiagramExport(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document,
    const std::optional<PlaybookDocument>& libraryDocument, AppState&, const QString& destination,
    std::function<void(QString, std::optional<double>)> progress,
    std::function<void(std::optional<PlayDiagramExportError>)> done)
{
    if (configuration.format != PlayDiagramExportFormat::animatedDiagram) {
        QTimer::singleShot(0, this, [done] {
            done(PlayDiagramExportError::exportFailed(
                QStringLiteral("diagram.formato.exportacion.no.disponible")));
        });
        return;
    }
    const QList<Play> plays = playsToAnimate(configuration, document, libraryDocument);
    if (plays.isEmpty()) {
        QTimer::singleShot(0, this, [done] {
            done(PlayDiagramExportError::of(PlayDiagramExportError::Kind::noPlaysToExport));
        });
        return;
    }
    PlayDiagramAnimationRequest request;
    request.plays = plays;
    request.document = document;
    request.transitionSeconds = 0.65 / std::max(0.05, configuration.playbackSpeed);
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
                done(error);
            });
    job->start();
}
