#include "playbook/PlayDiagramExportRunner.h"

#include "diagram/mode/DiagramModeStandInExport.h"
#include "diagram/playback/PlayDiagramAnimationExportJob.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "export/ExportCancellation.h"
#include "playbook/PlayDiagramCombinedExport.h"
#include "playbook/PlayDiagramLinkedVideoExporter.h"
#include "playbook/PlayDiagramPDFWriter.h"
#include "storage/PersistenceManager.h"

#include <QTimer>

#include <algorithm>

namespace {

std::optional<Play> playIn(const PlaybookDocument& document, const QUuid& playId)
{
    for (const Play& play : document.plays) {
        if (play.id == playId)
            return play;
    }
    return std::nullopt;
}

} // namespace

double forwardedExportFraction(double fraction)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    return 0.05 + 0.9 * std::clamp(fraction, 0.0, 1.0);
}

PlaybookPlaySearch playbookPlaySearch(PersistenceManager& store)
{
    return [&store](const QUuid& playId) -> std::optional<Play> {
        if (const auto found = store.findPlaybookContainingPlay(playId))
            return found->second;
        return std::nullopt;
    };
}

std::optional<Play> findExportedPlay(const PlayDiagramExportScope& scope,
                                     const PlaybookDocument& document,
                                     const std::optional<PlaybookDocument>& libraryDocument,
                                     const PlaybookPlaySearch& searchStore)
{
    if (scope.kind != PlayDiagramExportScope::Kind::play)
        return std::nullopt;
    if (libraryDocument) {
        if (auto play = playIn(*libraryDocument, scope.id))
            return play;
    }
    if (auto play = playIn(document, scope.id))
        return play;
    return searchStore ? searchStore(scope.id) : std::nullopt;
}

std::variant<PlayDiagramAnimationRequest, PlayDiagramExportError>
playDiagramAnimationRequest(const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document,
                            const std::optional<PlaybookDocument>& libraryDocument,
                            const PlaybookPlaySearch& searchStore, const QString& destination)
{
    PlayDiagramAnimationRequest request;
    request.plays = playsOfExportItems(document, libraryDocument, configuration.scope, searchStore);
    if (std::none_of(request.plays.begin(), request.plays.end(),
                     [](const Play& play) { return play.steps.size() >= 2; }))
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport);
    request.document = document;
    // The playback's own clamp of the speed, so the video lasts what the screen shows.
    request.transitionSeconds =
        PlayDiagramPlaybackController::transitionSeconds(configuration.playbackSpeed);
    request.outputSize = configuration.videoSettings.videoSize();
    request.bitRate = configuration.videoSettings.bitsPerSecond();
    request.outputPath = destination;
    // Flat drawn shapes on white need little of the encoder's search: at a fixed bit rate this
    // preset keeps the picture (still High profile) at about half the encoding time of the
    // other video exports' one.
    request.encoderPreset = QStringLiteral("superfast");
    return request;
}

PlayDiagramExportRunner::PlayDiagramExportRunner(DiagramPackagePanels& panels,
                                                 PersistenceManager& store, QObject* parent)
    : QObject(parent), m_panels(panels), m_store(store)
{
}

PlayDiagramExportRunner::~PlayDiagramExportRunner()
{
    cancelPlayDiagramExport();
}

std::variant<QString, PlayDiagramExportError> PlayDiagramExportRunner::promptExportDestination(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    return promptExportDestinationWith(m_panels, configuration, document);
}

void PlayDiagramExportRunner::startPlayDiagramExport(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document,
    const std::optional<PlaybookDocument>& libraryDocument, AppState& appState,
    const QString& destination, std::function<void(QString, std::optional<double>)> progress,
    std::function<void(DiagramExportRunResult)> done)
{
    cancelPlayDiagramExport();
    m_context = std::make_unique<QObject>();
    m_cancellation = std::make_shared<ExportCancellation>();
    const Run run{configuration, document, libraryDocument, destination,
                  current(std::move(progress)), current(std::move(done))};
    switch (configuration.format) {
    case PlayDiagramExportFormat::pdf:
        runPDF(run);
        return;
    case PlayDiagramExportFormat::animatedDiagram:
        runAnimation(run);
        return;
    case PlayDiagramExportFormat::animatedPlusVideo:
        runCombined(run, appState);
        return;
    case PlayDiagramExportFormat::linkedVideo:
        runLinkedVideo(run, appState);
        return;
    }
}

void PlayDiagramExportRunner::cancelPlayDiagramExport()
{
    if (m_cancellation)
        m_cancellation->cancel();
    // Deleting a job cancels it; it reports nothing more.
    delete m_animationJob.data();
    delete m_pdfJob.data();
    m_context.reset();
    m_cancellation.reset();
}

void PlayDiagramExportRunner::finish(const Done& done, const DiagramExportRunResult& result)
{
    // The context may be the receiver of the call that brought the result here.
    if (m_context)
        m_context.release()->deleteLater();
    m_cancellation.reset();
    if (done)
        done(result);
}

PlayDiagramExportRunner::Progress PlayDiagramExportRunner::current(Progress progress) const
{
    // Reports of an export that ended or was cancelled go nowhere.
    return [context = QPointer<QObject>(m_context.get()), this,
            progress = std::move(progress)](QString caption, std::optional<double> fraction) {
        if (progress && context && context == m_context.get())
            progress(caption, fraction);
    };
}

PlayDiagramExportRunner::Done PlayDiagramExportRunner::current(Done done)
{
    return [context = QPointer<QObject>(m_context.get()), this,
            done = std::move(done)](DiagramExportRunResult result) {
        if (context && context == m_context.get())
            finish(done, result);
    };
}

void PlayDiagramExportRunner::report(const Progress& progress, const QString& caption,
                                     double fraction) const
{
    if (progress)
        progress(caption, fraction);
}

void PlayDiagramExportRunner::runAnimation(const Run& run)
{
    report(run.progress, kPlayDiagramAnimationProgressText, 0.05);
    auto request = playDiagramAnimationRequest(run.configuration, run.document,
                                               run.libraryDocument, playbookPlaySearch(m_store),
                                               run.destination);
    if (auto* error = std::get_if<PlayDiagramExportError>(&request)) {
        // Reported on the next turn, as every writer's outcome is.
        QTimer::singleShot(0, m_context.get(), [done = run.done, error = *error] {
            done(DiagramExportRunResult::ended(error));
        });
        return;
    }
    // A play of one step has no transition: the video leaves it out, and the result says so.
    const QList<Play>& plays = std::get<PlayDiagramAnimationRequest>(request).plays;
    const int skipped = int(std::count_if(plays.begin(), plays.end(),
                                          [](const Play& play) { return play.steps.size() < 2; }));
    auto* job = new PlayDiagramAnimationExportJob(
        std::get<PlayDiagramAnimationRequest>(std::move(request)), m_context.get());
    m_animationJob = job;
    connect(job, &PlayDiagramAnimationExportJob::progressChanged, m_context.get(),
            [progress = run.progress](double fraction) {
                if (progress)
                    progress(kPlayDiagramAnimationProgressText, forwardedExportFraction(fraction));
            });
    connect(job, &PlayDiagramAnimationExportJob::finished, m_context.get(),
            [job, progress = run.progress, done = run.done,
             skipped](std::optional<PlayDiagramExportError> error) {
                job->deleteLater();
                if (!error && progress)
                    progress(kPlayDiagramAnimationProgressText, forwardedExportFraction(1.0));
                DiagramExportRunResult result = DiagramExportRunResult::of(error);
                if (!error)
                    result.skippedPlayCount = skipped;
                done(result);
            });
    job->start();
}

std::optional<Play> PlayDiagramExportRunner::clipFormatPlay(const Run& run)
{
    std::optional<Play> play = findExportedPlay(run.configuration.scope, run.document,
                                                run.libraryDocument, playbookPlaySearch(m_store));
    if (!play) {
        QTimer::singleShot(0, m_context.get(), [done = run.done] {
            done(DiagramExportRunResult::ended(
                PlayDiagramExportError::of(PlayDiagramExportError::Kind::noLinkedClips)));
        });
    }
    return play;
}

void PlayDiagramExportRunner::runCombined(const Run& run, AppState& appState)
{
    const std::optional<Play> play = clipFormatPlay(run);
    if (!play)
        return;
    QObject* context = m_context.get();
    m_cancellation = exportDiagramWithLinkedClips(
        run.document, run.libraryDocument, *play, appState, run.configuration.videoSettings,
        run.configuration.playbackSpeed, run.destination,
        [progress = run.progress](const QString& text, double fraction) {
            if (progress)
                progress(text, fraction);
        },
        [done = run.done](PlayDiagramVideoExportResult result) {
            done(DiagramExportRunResult::of(result.error, result.droppedClipCount));
        },
        context, m_tools);
}

void PlayDiagramExportRunner::runLinkedVideo(const Run& run, AppState& appState)
{
    const std::optional<Play> play = clipFormatPlay(run);
    if (!play)
        return;
    report(run.progress, kPlayDiagramLinkedClipsProgressText, 0.05);
    m_cancellation = PlayDiagramLinkedVideoExporter::exportLinkedVideo(
        *play, appState, run.configuration.videoSettings, std::nullopt, run.destination,
        [progress = run.progress](double fraction) {
            if (progress)
                progress(kPlayDiagramLinkedClipsProgressText, forwardedExportFraction(fraction));
        },
        [done = run.done](PlayDiagramVideoExportResult result) {
            done(DiagramExportRunResult::of(result.error, result.droppedClipCount));
        },
        m_context.get(), m_tools);
}

PlayDiagramExportError playDiagramExportErrorOf(const PlayDiagramPDFExportError& error)
{
    switch (error.kind) {
    case PlayDiagramPDFExportError::Kind::noPlaysToExport:
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::noPlaysToExport);
    case PlayDiagramPDFExportError::Kind::writeFailed:
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed);
    case PlayDiagramPDFExportError::Kind::cannotCreatePDF:
        break;
    }
    return PlayDiagramExportError::exportFailed(error.errorDescription());
}

void PlayDiagramExportRunner::runPDF(const Run& run)
{
    report(run.progress, kPlayDiagramPDFProgressText, 0.1);
    auto* job = new PlayDiagramPDFExportJob(run.configuration, run.document, run.libraryDocument,
                                            run.destination, playbookPlaySearch(m_store),
                                            m_context.get());
    m_pdfJob = job;
    // The pages move the bar on from the first report.
    connect(job, &PlayDiagramPDFExportJob::progressChanged, m_context.get(),
            [progress = run.progress](double fraction) {
                if (progress)
                    progress(kPlayDiagramPDFProgressText,
                             0.1 + 0.85 * std::clamp(fraction, 0.0, 1.0));
            });
    connect(job, &PlayDiagramPDFExportJob::finished, m_context.get(), [job, done = run.done] {
        job->deleteLater();
        if (job->state() == PlayDiagramPDFExportJob::State::finished)
            done(DiagramExportRunResult::written());
        else if (job->state() == PlayDiagramPDFExportJob::State::cancelled)
            done(DiagramExportRunResult::ended(
                PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled)));
        else
            done(DiagramExportRunResult::ended(playDiagramExportErrorOf(
                job->error().value_or(PlayDiagramPDFExportError{}))));
    });
    job->start();
}
