#include "playbook/PlayDiagramLinkedVideoExporter.h"

#include "diagram/linked/PlayLinkedClipResolver.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "export/ExportCancellation.h"
#include "export/ExportFiles.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegJobs.h"
#include "export/MontageConcatenation.h"
#include "export/ProductionItemExport.h"
#include "playbook/LinkedClipCaptionLines.h"
#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

PlayDiagramExportError cancelledError()
{
    return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
}

// Writes one clip into the folder; the file's path when it was written and has its length.
std::optional<QString> runClipJob(const PlayDiagramLinkedClipJob& job,
                                  const PlayDiagramLinkedVideoPlan& plan, const QString& folder,
                                  const ExportCancellationPtr& cancellation,
                                  const PlayDiagramVideoExportTools& tools)
{
    const PlayLinkedClip& clip = job.clip;
    if (!clip.videoURL || isCancelled(cancellation))
        return std::nullopt;
    const QString source = clip.videoURL->toLocalFile();
    const qint64 startMs = clip.startMs;
    const qint64 endMs =
        std::max(startMs + PlayDiagramLinkedVideoExporter::minimumClipMs, clip.endMs);
    const qint64 expectedMs = std::max<qint64>(endMs - startMs, 0);
    const QString output = QDir(folder).filePath(QStringLiteral("clip_%1.mp4").arg(job.index));
    QFile::remove(output);
    const double width = plan.frameSize.width();
    const double height = plan.frameSize.height();
    if (tools.exportClipWithCaption(source, startMs, endMs, output, job.caption, plan.style,
                                    plan.includeAudio, width, height, cancellation,
                                    plan.clipEncoding) &&
        verifyExportedDuration(output, expectedMs))
        return output;
    // Only a clip without caption may fall back to the program's cut: it would lose the caption.
    if (job.caption || isCancelled(cancellation))
        return std::nullopt;
    const std::optional<QString> ffmpeg = tools.locateFFmpeg();
    if (!ffmpeg)
        return std::nullopt;
    if (ffmpegTrimAndReencode(source, startMs, endMs, output, width, height,
                              PlayDiagramLinkedVideoExporter::fallbackBitRate, plan.includeAudio,
                              FFmpegSeekMode::accurate, cancellation.get()) &&
        verifyExportedDuration(output, expectedMs))
        return output;
    return std::nullopt;
}

// Runs the jobs, at most two at a time, the lowest index not yet started next; the written
// files in clip order. Each running job has a cancellation of its own (one cancellation stops
// one program), and this thread hands the export's cancel on to them.
QStringList runClipStage(const PlayDiagramLinkedVideoPlan& plan, const QString& folder,
                         const PlayDiagramLinkedVideoExporter::Progress& progress,
                         const ExportCancellationPtr& cancellation,
                         const PlayDiagramVideoExportTools& tools)
{
    const qsizetype total = plan.jobs.size();
    const qsizetype workers =
        std::min<qsizetype>(PlayDiagramLinkedVideoExporter::maxConcurrentJobs, total);
    std::vector<std::optional<QString>> written(static_cast<size_t>(total));
    std::vector<ExportCancellationPtr> running(static_cast<size_t>(workers));
    std::mutex mutex;
    std::condition_variable workerEnded;
    qsizetype nextJob = 0;
    qsizetype finished = 0;
    qsizetype activeWorkers = workers;
    const auto worker = [&](size_t slot) {
        for (;;) {
            qsizetype index = 0;
            ExportCancellationPtr jobCancellation = std::make_shared<ExportCancellation>();
            {
                const std::lock_guard lock(mutex);
                if (nextJob >= total || isCancelled(cancellation))
                    break;
                index = nextJob++;
                running[slot] = jobCancellation;
            }
            std::optional<QString> file =
                runClipJob(plan.jobs[index], plan, folder, jobCancellation, tools);
            const std::lock_guard lock(mutex);
            running[slot].reset();
            written[size_t(index)] = std::move(file);
            ++finished;
            if (progress)
                progress(std::min(double(finished) / double(std::max<qsizetype>(total, 1)), 0.9));
        }
        const std::lock_guard lock(mutex);
        --activeWorkers;
        workerEnded.notify_all();
    };
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < workers; ++i)
        threads.emplace_back(worker, size_t(i));
    {
        std::unique_lock lock(mutex);
        while (activeWorkers > 0) {
            workerEnded.wait_for(lock, std::chrono::milliseconds(50));
            if (isCancelled(cancellation)) {
                for (const ExportCancellationPtr& job : running) {
                    if (job)
                        job->cancel();
                }
            }
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    QStringList parts;
    for (const std::optional<QString>& file : written) {
        if (file)
            parts << *file;
    }
    return parts;
}

qint64 totalBytes(const QStringList& paths)
{
    qint64 bytes = 0;
    for (const QString& path : paths)
        bytes += QFileInfo(path).size();
    return bytes;
}

PlayDiagramVideoExportResult joinParts(const PlayDiagramLinkedVideoPlan& plan,
                                       const QStringList& parts, const QString& destination,
                                       const ExportCancellationPtr& cancellation,
                                       const PlayDiagramVideoExportTools& tools)
{
    if (parts.size() == 1) {
        // Copied beside the destination and renamed over it: the folder may be on another disk.
        if (copyFileIntoPlace(parts.first(), destination))
            return {};
        return {playVideoDestinationProblem(destination, totalBytes(parts))
                    .value_or(PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed))};
    }
    const FFmpegReencodeSettings frame{double(plan.frameSize.width()),
                                       double(plan.frameSize.height()), plan.bitRate};
    // Without the program every join fails alike, whether or not these parts could be copied.
    const std::optional<QString> ffmpeg = tools.locateFFmpeg();
    if (ffmpeg && plan.clipEncoding) {
        const CopyJoinResult copied = concatenateMatchingFiles(
            parts, destination, plan.includeAudio, plan.frameSize, cancellation.get());
        if (copied == CopyJoinResult::joined)
            return {};
        if (isCancelled(cancellation))
            return {cancelledError()};
    }
    if (ffmpeg && ffmpegConcatList(parts, destination, plan.includeAudio, frame, cancellation.get()))
        return {};
    if (isCancelled(cancellation))
        return {cancelledError()};
    const auto problem = ffmpeg ? playVideoDestinationProblem(destination, totalBytes(parts))
                                : std::nullopt;
    return {problem.value_or(
        PlayDiagramExportError::exportFailed(PlayDiagramLinkedVideoExporter::kJoinFailedText))};
}

} // namespace

namespace PlayDiagramLinkedVideoExporter {

std::variant<PlayDiagramLinkedVideoPlan, PlayDiagramExportError>
prepare(const Play& play, AppState& store, const PlayDiagramVideoExportSettings& settings,
        const std::optional<QList<PlayLinkedClip>>& clips, const PlayLinkedClipSources* sources)
{
    // The files are read once per export, for the clips and for every caption.
    std::optional<PlayLinkedClipSources> gathered;
    if (!sources) {
        gathered = PlayLinkedClipResolver::gatherSources(store);
        sources = &*gathered;
    }
    const QList<PlayLinkedClip> all =
        clips ? *clips : PlayLinkedClipResolver::resolveClips(play, *sources, store);
    PlayDiagramLinkedVideoPlan plan;
    plan.style = store.overlayStyleSettings();
    plan.frameSize = settings.videoSize();
    plan.bitRate = settings.bitsPerSecond();
    plan.includeAudio = !settings.mute;
    for (const PlayLinkedClip& clip : all) {
        if (!clip.isPlayable())
            continue;
        const PlayLinkedClipExportContext context =
            PlayLinkedClipResolver::exportContext(clip.link, *sources);
        plan.jobs.append({int(plan.jobs.size()), clip,
                          linkedClipCaptionLines(context, clip.link.note, plan.style)});
    }
    if (plan.jobs.isEmpty())
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::noLinkedClips);
    if (plan.jobs.size() >= 2)
        plan.clipEncoding = LinkedClipEncoding{kJoinFramesPerSecond, plan.bitRate};
    return plan;
}

PlayDiagramVideoExportResult writeVideo(const PlayDiagramLinkedVideoPlan& plan,
                                        const QString& destination, const Progress& progress,
                                        const ExportCancellationPtr& cancellation,
                                        const PlayDiagramVideoExportTools& tools)
{
    if (isCancelled(cancellation))
        return {cancelledError()};
    // Removed on every way out, and at the next start when a kill stops the export.
    std::unique_ptr<ExportWorkFolder> folder =
        ExportWorkFolder::createTemporary(kTemporaryFolderPrefix);
    if (!folder)
        return {PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed)};
    const QStringList parts = runClipStage(plan, folder->path(), progress, cancellation, tools);
    PlayDiagramVideoExportResult result;
    if (isCancelled(cancellation))
        result.error = cancelledError();
    else if (parts.isEmpty())
        result.error = PlayDiagramExportError::exportFailed(kNoClipExportedText);
    else
        result = joinParts(plan, parts, destination, cancellation, tools);
    folder.reset();
    if (result.error)
        return result;
    result.droppedClipCount = int(plan.jobs.size() - parts.size());
    if (progress)
        progress(1.0);
    return result;
}

ExportCancellationPtr exportLinkedVideo(const Play& play, AppState& store,
                                        const PlayDiagramVideoExportSettings& settings,
                                        const std::optional<QList<PlayLinkedClip>>& clips,
                                        const QString& destination, Progress progress,
                                        Completion done, QObject* context,
                                        PlayDiagramVideoExportTools tools)
{
    auto cancellation = std::make_shared<ExportCancellation>();
    const QPointer<QObject> receiver(context);
    auto prepared = prepare(play, store, settings, clips);
    if (auto* error = std::get_if<PlayDiagramExportError>(&prepared)) {
        postToPlayVideoExportContext(receiver, [done, error = *error] { done({error}); });
        return cancellation;
    }
    startPlayVideoExportWork([plan = std::get<PlayDiagramLinkedVideoPlan>(std::move(prepared)),
                              destination, progress, done, receiver, cancellation, tools] {
        const auto report = [&](double fraction) {
            if (progress)
                postToPlayVideoExportContext(receiver,
                                             [progress, fraction] { progress(fraction); });
        };
        const PlayDiagramVideoExportResult result =
            writeVideo(plan, destination, report, cancellation, tools);
        postToPlayVideoExportContext(receiver, [done, result] { done(result); });
    });
    return cancellation;
}

} // namespace PlayDiagramLinkedVideoExporter
