#include "editor/EditorExport.h"

#include "editor/EditorTimeline.h"
#include "export/ExportOptions.h"
#include "export/ExportTimeline.h"
#include "export/ExportWorkFolder.h"
#include "export/MontageConcatenation.h"
#include "export/ProductionItemExport.h"
#include "export/VideoExportJob.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/MediaAsset.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

EditorExportResult runEditorExport(const EditorExportInput& input,
                                   const ExportCancellationPtr& cancellation,
                                   const std::function<void(double, const QString&)>& progress)
{
    EditorExportResult result;
    const auto report = [&](double value, const QString& text) {
        if (progress)
            progress(value, text);
    };
    const auto cancelled = [&] {
        result.outcome = EditorExportResult::Outcome::cancelled;
        return result;
    };
    const auto failed = [&](const QString& message) {
        result.outcome = EditorExportResult::Outcome::failed;
        result.errorMessage = message;
        return result;
    };
    const qsizetype count = input.sequence.size();
    if (count == 0) {
        result.outcome = EditorExportResult::Outcome::noClips;
        return result;
    }
    report(0.1, localizedAppString(QStringLiteral("editor.export.creando.composicion")));
    const QString folder = QFileInfo(input.outputPath).absolutePath();
    std::unique_ptr<ExportWorkFolder> work = ExportWorkFolder::create(folder);
    if (!work)
        return failed(QStringLiteral("No se puede escribir en ") + folder);

    QStringList pieces;
    std::optional<ExportVideoFormat> format;
    for (qsizetype i = 0; i < count; ++i) {
        if (cancellation->isCancelled())
            return cancelled();
        report(0.1 + 0.7 * double(i) / double(count),
               localizedAppFormat(QStringLiteral("editor.export.procesando.clip.fmt"),
                                  {qint64(i + 1), qint64(count)}));
        const EditorClip& clip = input.sequence[i];
        const auto media = std::find_if(input.mediaPool.begin(), input.mediaPool.end(),
                                        [&](const Media& m) { return m.id == clip.mediaId; });
        if (media == input.mediaPool.end() || !media->videoPath || !media->videoPath->isLocalFile()) {
            ++result.leftOut;
            continue;
        }
        const QString path = media->videoPath->toLocalFile();
        // Only a file's own bytes: a pipe or a device would never end.
        if (!QFileInfo(path).isFile()) {
            ++result.leftOut;
            continue;
        }
        const MediaAsset asset = MediaAsset::load(path);
        if (!asset.isValid() || !asset.naturalSize().isValid() || asset.naturalSize().isEmpty()) {
            ++result.leftOut;
            continue;
        }
        // A clip that ends at or before its start adds nothing; an out point past the file's
        // end is cut there.
        qint64 endMs = clip.tOutMs;
        const double seconds = asset.durationSeconds();
        if (std::isfinite(seconds) && seconds > 0 && seconds * 1000.0 < double(endMs))
            endMs = qint64(std::floor(seconds * 1000.0));
        const qint64 startMs = std::max<qint64>(clip.tInMs, 0);
        if (endMs <= startMs)
            continue;
        if (!format) {
            ExportVideoFormat first;
            first.renderSize = asset.naturalSize();
            first.framesPerSecond = exportFramesPerSecond(asset.nominalFrameRate());
            first.crf = kExportHighestQualityCrf;
            first.preset = QString::fromLatin1(kExportX264Preset);
            format = first;
        }
        ExportTimeline timeline;
        timeline.sourcePath = path;
        timeline.includeAudio = true;
        timeline.appendPlay(startMs, endMs, 1.0, timelineTicksFromMs(endMs - startMs));
        const QString piece = work->filePath(QStringLiteral("piece-%1.mp4").arg(i));
        VideoExportJob job({timeline, piece, *format}, cancellation);
        if (!job.run()) {
            if (cancellation->isCancelled())
                return cancelled();
            ++result.leftOut;
            continue;
        }
        pieces.append(piece);
    }
    if (cancellation->isCancelled())
        return cancelled();
    if (pieces.isEmpty()) {
        result.outcome = EditorExportResult::Outcome::noClips;
        return result;
    }
    report(0.8, localizedAppString(QStringLiteral("editor.export.exportando.video")));
    if (!concatenateMontageFiles(pieces, input.outputPath, true, format->renderSize,
                                 cancellation.get())) {
        if (cancellation->isCancelled())
            return cancelled();
        return failed(QStringLiteral("No se pudo escribir ") + QFileInfo(input.outputPath).fileName());
    }
    result.outcome = EditorExportResult::Outcome::written;
    return result;
}
