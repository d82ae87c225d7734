#include "editor/EditorExport.h"

#include "editor/EditorTimeline.h"
#include "editor/EditorVideoFile.h"
#include "export/ClipsExportRun.h"
#include "export/ExportFiles.h"
#include "export/ExportItemLanes.h"
#include "export/ExportOptions.h"
#include "export/ExportTimeline.h"
#include "export/ExportWorkFolder.h"
#include "export/MontageConcatenation.h"
#include "export/ProductionItemExport.h"
#include "export/VideoExportJob.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What one source file gave its probe.
struct SourceProbe {
    bool readable = false;
    bool picture = false; // false: sound alone
    double seconds = std::nan("");
    QSize uprightSize;
    ExportFrameRate rate;
};

// A movie of sound alone is black at this size.
constexpr QSize kSoundOnlyMovieSize{1920, 1080};

SourceProbe probeSource(const QString& path)
{
    // Gone since the sources were listed, or no file's own bytes, or a file that opens as
    // neither a video nor a sound: left out, as the preview passes over it.
    const EditorVideoFileRead read = editorReadVideoFile(path);
    SourceProbe probe;
    probe.readable = read.opens();
    probe.picture = read.picture;
    probe.seconds = read.durationSeconds;
    probe.uprightSize = read.uprightSize;
    // A variable-rate video keeps its base rate where the average would drop frames, as the
    // clips export does.
    const double base = read.baseFrameRate;
    const bool variable = base > read.nominalFrameRate + 0.5 && base <= 60.0;
    probe.rate = exportFrameRate(variable ? base : read.nominalFrameRate);
    return probe;
}

// One clip of the sequence as the movie takes it.
struct ResolvedClip {
    enum class State { leftOut, empty, pastVideoEnd, ready };
    State state = State::leftOut;
    QString path;
    qint64 startMs = 0;
    qint64 endMs = 0;
    const SourceProbe* probe = nullptr;
};

std::optional<Media> poolMedia(const EditorClip& clip, const QList<Media>& pool)
{
    const auto media = std::find_if(pool.begin(), pool.end(),
                                    [&](const Media& m) { return m.id == clip.mediaId; });
    return media == pool.end() ? std::nullopt : std::optional<Media>(*media);
}

std::optional<QString> localSourcePath(const EditorClip& clip, const QList<Media>& pool)
{
    const std::optional<Media> media = poolMedia(clip, pool);
    return media ? editorVideoFileOf(*media) : std::nullopt;
}

// Each distinct source probed once, side by side.
QHash<QString, SourceProbe> probeSources(const QStringList& paths)
{
    QList<SourceProbe> probes(paths.size());
    ExportItemLaneSteps steps;
    steps.work = [&](int index) { probes[index] = probeSource(paths[index]); };
    runExportItemLanes(int(paths.size()), 4, steps);
    QHash<QString, SourceProbe> byPath;
    for (qsizetype i = 0; i < paths.size(); ++i)
        byPath.insert(paths[i], probes[i]);
    return byPath;
}

QList<ResolvedClip> resolveClips(const EditorExportInput& input,
                                 const QHash<QString, SourceProbe>& probes)
{
    QList<ResolvedClip> resolved;
    for (const EditorClip& clip : input.sequence) {
        ResolvedClip entry;
        const std::optional<QString> path = localSourcePath(clip, input.mediaPool);
        const auto probe = path ? probes.constFind(*path) : probes.constEnd();
        if (probe != probes.constEnd() && probe->readable) {
            // A clip that ends at or before its start adds nothing, one that starts at or after
            // the file's end has nothing to show; an out point past the file's end is cut there.
            qint64 endMs = clip.tOutMs;
            const double seconds = probe->seconds;
            const bool lengthKnown = std::isfinite(seconds) && seconds > 0;
            if (lengthKnown && seconds * 1000.0 < double(endMs))
                endMs = qint64(std::floor(seconds * 1000.0));
            entry.startMs = std::max<qint64>(clip.tInMs, 0);
            entry.endMs = endMs;
            entry.path = *path;
            entry.probe = &*probe;
            if (endMs > entry.startMs)
                entry.state = ResolvedClip::State::ready;
            else if (lengthKnown && double(entry.startMs) >= seconds * 1000.0 &&
                     clip.tOutMs > clip.tInMs)
                entry.state = ResolvedClip::State::pastVideoEnd;
            else
                entry.state = ResolvedClip::State::empty;
        }
        resolved.append(entry);
    }
    return resolved;
}

// The movie takes the first exported picture's upright size and rate.
ExportVideoFormat movieFormat(const QList<ResolvedClip>& clips)
{
    ExportVideoFormat format;
    format.renderSize = kSoundOnlyMovieSize;
    const auto first = std::find_if(clips.begin(), clips.end(), [](const ResolvedClip& clip) {
        return clip.state == ResolvedClip::State::ready && clip.probe->picture;
    });
    if (first != clips.end()) {
        format.renderSize = first->probe->uprightSize;
        format.framesPerSecond = first->probe->rate.numerator;
        format.frameRateDenominator = first->probe->rate.denominator;
    }
    format.crf = kExportHighestQualityCrf;
    format.preset = QString::fromLatin1(kExportX264Preset);
    return format;
}

// The bytes a piece may take at the engine's quality (a tenth of a byte a pixel: busy pictures),
// for telling a full disk.
qint64 expectedPieceBytes(const ResolvedClip& clip, const ExportVideoFormat& format)
{
    const double pixelsPerSecond =
        double(format.renderSize.width()) * format.renderSize.height() * format.frameRate();
    return qint64(double(clip.endMs - clip.startMs) / 1000.0 * pixelsPerSecond * 0.1) + (1 << 20);
}

// The pieces rendered side by side and handed to the join in sequence order as they complete.
class EditorMovieRun {
public:
    EditorMovieRun(const EditorExportInput& input, const ExportCancellationPtr& cancellation,
                   const std::function<void(double, const QString&)>& progress)
        : m_input(input), m_cancellation(cancellation), m_progress(progress)
    {
    }

    EditorExportResult run()
    {
        const qsizetype count = m_input.sequence.size();
        if (count == 0)
            return finish(EditorExportResult::Outcome::noClips);
        report(0.1, localizedAppString(QStringLiteral("editor.export.creando.composicion")));
        m_folder = QFileInfo(m_input.outputPath).absolutePath();
        m_work = ExportWorkFolder::create(m_folder);
        if (!m_work)
            return failed(exportFolderIssueMessage({ExportFolderProblem::notWritable, m_folder}));
        m_probes = probeSources(sourcePaths());
        m_clips = resolveClips(m_input, m_probes);
        m_format = movieFormat(m_clips);
        const int lanes = exportItemLanes();
        m_format.encoderThreads = exportEncoderThreads(lanes);
        m_stream = std::make_unique<MontageJoinStream>(m_folder, true, m_format.renderSize,
                                                       m_cancellation.get());
        renderPieces(lanes);
        namePastVideoEnd();
        if (isCancelled())
            return finish(EditorExportResult::Outcome::cancelled);
        if (m_folderIssue)
            return failed(exportFolderIssueMessage(*m_folderIssue));
        if (m_unwritten)
            return failed(unwrittenMessage());
        // A movie of none of its clips is no movie: the failure says which were left out, those
        // without their video file and those past its end.
        if (m_written.isEmpty() && (m_result.leftOut > 0 || !m_result.pastVideoEnd.isEmpty()))
            return failed(withPastVideoEndItems(missingVideosMessage(), m_result.pastVideoEnd));
        if (m_written.isEmpty())
            return finish(EditorExportResult::Outcome::noClips);
        report(0.8, localizedAppString(QStringLiteral("editor.export.exportando.video")));
        return join();
    }

private:
    bool isCancelled() const { return m_cancellation->isCancelled(); }

    void report(double value, const QString& text)
    {
        if (m_progress)
            m_progress(value, text);
    }

    EditorExportResult finish(EditorExportResult::Outcome outcome)
    {
        m_result.outcome = outcome;
        return m_result;
    }

    EditorExportResult failed(const QString& message)
    {
        m_result.errorMessage = message;
        return finish(EditorExportResult::Outcome::failed);
    }

    QStringList sourcePaths() const
    {
        QStringList paths;
        for (const EditorClip& clip : m_input.sequence) {
            if (const std::optional<QString> path = localSourcePath(clip, m_input.mediaPool))
                paths.append(*path);
        }
        paths.removeDuplicates();
        return paths;
    }

    void renderPieces(int lanes)
    {
        const int count = int(m_clips.size());
        std::vector<Piece> pieces{static_cast<size_t>(count)};
        std::vector<bool> done(size_t(count), false);
        int handed = 0;
        ExportItemLaneSteps steps;
        steps.mayTake = [&](int index) {
            if (isCancelled() || m_folderIssue || m_unwritten)
                return false;
            report(0.1 + 0.7 * double(index) / double(count),
                   localizedAppFormat(QStringLiteral("editor.export.procesando.clip.fmt"),
                                      {qint64(index + 1), qint64(count)}));
            return true;
        };
        steps.work = [&](int index) { pieces[size_t(index)] = renderPiece(index); };
        steps.finished = [&](int index) {
            done[size_t(index)] = true;
            const Piece& piece = pieces[size_t(index)];
            m_result.leftOut += piece.leftOut ? 1 : 0;
            if (!m_folderIssue)
                m_folderIssue = piece.folderIssue;
            m_unwritten = m_unwritten || piece.unwritten;
            for (; handed < count && done[size_t(handed)]; ++handed) {
                const QString& path = pieces[size_t(handed)].path;
                if (!path.isEmpty()) {
                    m_stream->append(path);
                    m_written.append(path);
                }
            }
        };
        runExportItemLanes(count, lanes, steps);
    }

    // What rendering one clip gave: its piece, or none (a clip that adds nothing, one left out,
    // or the folder that took no piece).
    struct Piece {
        QString path;
        bool leftOut = false;
        std::optional<ExportFolderIssue> folderIssue;
        bool unwritten = false; // the folder took it no further, for another reason
    };

    Piece renderPiece(int index) const
    {
        const ResolvedClip& clip = m_clips[index];
        Piece piece;
        if (clip.state != ResolvedClip::State::ready) {
            piece.leftOut = clip.state == ResolvedClip::State::leftOut;
            return piece;
        }
        ExportTimeline timeline;
        timeline.sourcePath = clip.path;
        timeline.includeAudio = true;
        timeline.blackPicture = !clip.probe->picture;
        timeline.appendPlay(clip.startMs, clip.endMs, 1.0,
                            timelineTicksFromMs(clip.endMs - clip.startMs));
        const QString path = m_work->filePath(QStringLiteral("piece-%1.mp4").arg(index));
        VideoExportJob job({timeline, path, m_format}, m_cancellation);
        if (job.run()) {
            piece.path = path;
        } else if (!isCancelled()) {
            // A damaged source is left out; a piece that could not be written stops the movie,
            // naming the folder when it takes no more.
            piece.folderIssue =
                exportFolderIssueAfterFailure(m_folder, expectedPieceBytes(clip, m_format));
            piece.unwritten = !piece.folderIssue && job.error() &&
                              job.error()->kind == MediaErrorKind::writeFailed;
            piece.leftOut = !piece.folderIssue && !piece.unwritten;
        }
        return piece;
    }

    void namePastVideoEnd()
    {
        for (qsizetype i = 0; i < m_clips.size(); ++i) {
            if (m_clips[i].state == ResolvedClip::State::pastVideoEnd)
                m_result.pastVideoEnd << editorClipName(
                    int(i + 1), poolMedia(m_input.sequence[i], m_input.mediaPool));
        }
    }

    QString missingVideosMessage() const
    {
        if (m_result.leftOut == 0)
            return {};
        return localizedAppFormat(QStringLiteral("editor.export.omitidos.sin.video.fmt"),
                                  {qint64(m_result.leftOut)});
    }

    QString unwrittenMessage() const
    {
        return localizedAppFormat(QStringLiteral("editor.export.no.se.pudo.escribir.fmt"),
                                  {QFileInfo(m_input.outputPath).fileName()});
    }

    EditorExportResult join()
    {
        const bool joined =
            m_stream->finish(m_input.outputPath) ||
            (!isCancelled() && concatenateMontageFiles(m_written, m_input.outputPath, true,
                                                       m_format.renderSize, m_cancellation.get()));
        m_stream.reset();
        if (isCancelled())
            return finish(EditorExportResult::Outcome::cancelled);
        if (!joined) {
            qint64 bytes = 0;
            for (const QString& piece : m_written)
                bytes += QFileInfo(piece).size();
            if (const auto issue = exportFolderIssueAfterFailure(m_folder, bytes))
                return failed(exportFolderIssueMessage(*issue));
            return failed(unwrittenMessage());
        }
        return finish(EditorExportResult::Outcome::written);
    }

    const EditorExportInput& m_input;
    const ExportCancellationPtr& m_cancellation;
    const std::function<void(double, const QString&)>& m_progress;
    QString m_folder;
    std::unique_ptr<ExportWorkFolder> m_work; // the pieces; removed on every way out
    QHash<QString, SourceProbe> m_probes;
    QList<ResolvedClip> m_clips;
    ExportVideoFormat m_format;
    std::unique_ptr<MontageJoinStream> m_stream; // ends before the pieces' folder goes
    QStringList m_written; // in sequence order
    std::optional<ExportFolderIssue> m_folderIssue;
    bool m_unwritten = false;
    EditorExportResult m_result;
};

} // namespace

EditorExportResult runEditorExport(const EditorExportInput& input,
                                   const ExportCancellationPtr& cancellation,
                                   const std::function<void(double, const QString&)>& progress)
{
    EditorMovieRun run(input, cancellation, progress);
    return run.run();
}
