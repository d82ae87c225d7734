#include "playbook/PlayDiagramCombinedExport.h"

#include "diagram/linked/PlayLinkedClipResolver.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "export/ExportCancellation.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegJobs.h"
#include "export/MontageConcatenation.h"
#include "model/PlaybookExportResolution.h"

#include <QFileInfo>

#include <algorithm>

namespace PlayDiagramCombinedExport {

std::variant<Plan, PlayDiagramExportError>
prepare(const PlaybookDocument& document, const std::optional<PlaybookDocument>& libraryDocument,
        const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
        double playbackSpeed)
{
    using Kind = PlayDiagramExportError::Kind;
    if (play.steps.size() < 2)
        return PlayDiagramExportError::of(Kind::noStepsToExport);
    const PlayLinkedClipSources sources = PlayLinkedClipResolver::gatherSources(store);
    const QList<PlayLinkedClip> clips = PlayLinkedClipResolver::resolveClips(play, sources, store);
    auto clipPlan = PlayDiagramLinkedVideoExporter::prepare(play, store, settings, clips, &sources);
    if (auto* error = std::get_if<PlayDiagramExportError>(&clipPlan))
        return *error;
    // The play handed in stands for itself when neither document holds it (a stored playbook's).
    QList<Play> plays =
        playsOfExportItems(document, libraryDocument, PlayDiagramExportScope::play(play.id),
                           [&play](const QUuid& id) {
                               return id == play.id ? std::optional<Play>(play) : std::nullopt;
                           });
    if (std::none_of(plays.begin(), plays.end(),
                     [](const Play& each) { return each.steps.size() >= 2; }))
        return PlayDiagramExportError::of(Kind::noStepsToExport);
    Plan plan;
    plan.animation.plays = std::move(plays);
    plan.animation.document = document;
    // The playback's own clamp of the speed, so the video lasts what the screen shows.
    plan.animation.transitionSeconds =
        PlayDiagramPlaybackController::transitionSeconds(playbackSpeed);
    plan.animation.outputSize = settings.videoSize();
    plan.animation.bitRate = settings.bitsPerSecond();
    // The animation and the clips are written with one encoder setting (the clips' preset, the
    // join's rate and bit rate), so the join copies both instead of encoding them again.
    plan.animation.encoderPreset = QString::fromLatin1(kExportX264Preset);
    plan.clips = std::get<PlayDiagramLinkedVideoPlan>(std::move(clipPlan));
    plan.clips.clipEncoding = LinkedClipEncoding{
        PlayDiagramLinkedVideoExporter::kJoinFramesPerSecond, plan.clips.bitRate};
    return plan;
}

PlayDiagramVideoExportResult writeVideo(const Plan& plan, const QString& destination,
                                        const Status& status,
                                        const ExportCancellationPtr& cancellation,
                                        const PlayDiagramVideoExportTools& tools)
{
    using Kind = PlayDiagramExportError::Kind;
    const auto report = [&](const QString& text, double fraction) {
        if (status)
            status(text, fraction);
    };
    if (isCancelled(cancellation))
        return {PlayDiagramExportError::of(Kind::exportCancelled)};
    // Removed on every way out, and at the next start when a kill stops the export.
    std::unique_ptr<ExportWorkFolder> folder =
        ExportWorkFolder::createTemporary(kTemporaryFolderPrefix);
    if (!folder)
        return {PlayDiagramExportError::of(Kind::writeFailed)};
    const auto fail = [&](PlayDiagramExportError error) {
        folder.reset();
        return PlayDiagramVideoExportResult{error};
    };

    report(kAnimationText, 0.05);
    PlayDiagramAnimationRequest animation = plan.animation;
    animation.outputPath = folder->filePath(QStringLiteral("animation.mp4"));
    const auto animationProgress = [&](int done, int total) {
        // Held at the stage's end: 0.05 + 0.55 lies a rounding above 0.6.
        report(kAnimationText,
               std::min(0.05 + 0.55 * double(done) / double(std::max(total, 1)), 0.6));
    };
    if (const auto error = PlayDiagramAnimationExporter::exportAnimation(
            animation, animationProgress, cancellation ? cancellation->flag() : nullptr))
        return fail(*error);
    report(kAnimationText, 0.6);

    report(kClipsText, 0.62);
    const QString clipsPath = folder->filePath(QStringLiteral("clips.mp4"));
    const PlayDiagramVideoExportResult clips = PlayDiagramLinkedVideoExporter::writeVideo(
        plan.clips, clipsPath,
        [&](double fraction) {
            report(kClipsText, std::min(0.62 + 0.23 * std::min(fraction, 1.0), 0.85));
        },
        cancellation, tools);
    if (clips.error)
        return fail(*clips.error);

    report(kJoinText, 0.88);
    const QSize frame = plan.animation.outputSize;
    // Without the program the join fails, whether or not the two halves could be copied.
    const std::optional<QString> ffmpeg = tools.locateFFmpeg();
    const bool copied =
        ffmpeg && concatenateMatchingFiles({animation.outputPath, clipsPath}, destination,
                                           plan.clips.includeAudio, frame,
                                           cancellation.get()) == CopyJoinResult::joined;
    const bool joined =
        copied || (ffmpeg && !isCancelled(cancellation) &&
                   ffmpegJoinDiagramAndClips(animation.outputPath, clipsPath, destination,
                                             frame.width(), frame.height(),
                                             plan.animation.bitRate, plan.clips.includeAudio,
                                             cancellation.get()));
    if (!joined && isCancelled(cancellation))
        return fail(PlayDiagramExportError::of(Kind::exportCancelled));
    if (!joined) {
        const qint64 bytes =
            QFileInfo(animation.outputPath).size() + QFileInfo(clipsPath).size();
        const auto problem =
            ffmpeg ? playVideoDestinationProblem(destination, bytes) : std::nullopt;
        return fail(problem.value_or(PlayDiagramExportError::exportFailed(kJoinFailedText)));
    }
    report(kFinishedText, 1.0);
    folder.reset();
    return {std::nullopt, clips.droppedClipCount};
}

} // namespace PlayDiagramCombinedExport

ExportCancellationPtr exportDiagramWithLinkedClips(
    const PlaybookDocument& document, const std::optional<PlaybookDocument>& libraryDocument,
    const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
    double playbackSpeed, const QString& destination, PlayDiagramCombinedExport::Status status,
    PlayDiagramLinkedVideoExporter::Completion done, QObject* context,
    PlayDiagramVideoExportTools tools)
{
    using namespace PlayDiagramCombinedExport;
    auto cancellation = std::make_shared<ExportCancellation>();
    const QPointer<QObject> receiver(context);
    auto prepared = prepare(document, libraryDocument, play, store, settings, playbackSpeed);
    if (auto* error = std::get_if<PlayDiagramExportError>(&prepared)) {
        postToPlayVideoExportContext(receiver, [done, error = *error] { done({error}); });
        return cancellation;
    }
    startPlayVideoExportWork([plan = std::get<Plan>(std::move(prepared)), destination, status, done,
                              receiver, cancellation, tools] {
        const auto report = [&](const QString& text, double fraction) {
            if (status) {
                postToPlayVideoExportContext(receiver,
                                             [status, text, fraction] { status(text, fraction); });
            }
        };
        const PlayDiagramVideoExportResult result =
            writeVideo(plan, destination, report, cancellation, tools);
        postToPlayVideoExportContext(receiver, [done, result] { done(result); });
    });
    return cancellation;
}
