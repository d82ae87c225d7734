#include "export/ClipsExportRun.h"

#include "export/ExportFileNaming.h"
#include "export/ExportFiles.h"
#include "export/ExportOptions.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString titleFor(const ClipsExportRunInput& input, const ProductionItem& item,
                 const std::optional<Mark>& mark)
{
    if (input.itemTitle)
        return input.itemTitle(item, mark);
    return item.titleOverride.value_or(QString());
}

constexpr qint64 kSoundBitsPerSecond = 192000;
constexpr qint64 kSlideFallbackMs = 5000;

} // namespace

qint64 expectedExportBytes(const ItemExportContext& context, const ProductionItem& item,
                           const ClipExportSources& sources)
{
    qint64 durationMs = item.staticDurationMs.value_or(kSlideFallbackMs);
    if (item.kind == ProductionItemKind::clip) {
        const ResolveResult resolved = resolveExportSegment(item, sources);
        if (!resolved.segment)
            return 0;
        durationMs = expectedOutputDurationMs(context, item, resolved.segment->startMs,
                                              resolved.segment->endMs);
    }
    const qint64 bitsPerSecond = exportBitrateBitsPerSecond(context.options.bitrate) +
                                 (context.options.mute ? 0 : kSoundBitsPerSecond);
    return bitsPerSecond / 8 * std::max<qint64>(durationMs, 0) / 1000;
}

ClipsExportRunResult runClipsExport(const ClipsExportRunInput& input,
                                    const std::function<void(double)>& progress)
{
    ClipsExportRunResult result;
    QList<ProductionItem> items = input.items;
    sortProductionItemsByPosition(items);
    const int count = int(items.size());
    result.total = count;
    const double denominator = std::max(count, 1);
    const auto report = [&](double value) {
        result.progress = value;
        if (progress)
            progress(value);
    };
    const auto cancelled = [&] {
        return input.context.cancellation && input.context.cancellation->isCancelled();
    };
    result.folderIssue = probeExportFolder(input.destinationFolder);
    if (result.folderIssue) {
        result.outcome = ExportRunOutcome::failed;
        return result;
    }
    bool stopped = false;
    for (int i = 0; i < count; ++i) {
        if (cancelled()) {
            report(std::min(i / denominator, 1.0));
            stopped = true;
            break;
        }
        report(i / denominator);
        const ProductionItem& item = items[i];
        std::optional<Mark> mark;
        bool written = false;
        // The name is taken (the file made empty) in one step, so nothing found at it is ever
        // replaced; a failed item gives its reserved name back.
        QString outputPath;
        if (item.kind != ProductionItemKind::clip) {
            outputPath = reserveUniqueExportFile(
                input.destinationFolder, exportFileBaseName(i + 1, titleFor(input, item, mark)));
            written = !outputPath.isEmpty() && input.exportSlide &&
                      input.exportSlide(item, outputPath, i + 1);
        } else {
            const ResolveResult resolved = resolveExportSegment(item, input.sources);
            if (resolved.failure) {
                if (resolved.failure->kind == ResolveFailure::Kind::videoNotFound) {
                    result.relinkRequests << ExportRelinkRequest{resolved.failure->mediaId,
                                                                 resolved.failure->videoFilename,
                                                                 resolved.failure->originalPath};
                }
                continue;
            }
            const ResolvedSegment& segment = *resolved.segment;
            if (!QFileInfo(segment.sourcePath).isFile())
                continue;
            mark = segment.mark;
            outputPath = reserveUniqueExportFile(
                input.destinationFolder, exportFileBaseName(i + 1, titleFor(input, item, mark)));
            written = !outputPath.isEmpty() &&
                      exportPreparedItem(input.context, item, mark, segment.sourcePath,
                                         segment.startMs, segment.endMs, outputPath, true, true);
        }
        if (written) {
            ++result.written;
            result.writtenFiles << outputPath;
            report((i + 1) / denominator);
            continue;
        }
        if (!outputPath.isEmpty())
            removeItemQuietly(outputPath);
        if (cancelled())
            continue;
        result.folderIssue = exportFolderIssueAfterFailure(
            input.destinationFolder, expectedExportBytes(input.context, item, input.sources));
        if (result.folderIssue)
            break;
    }
    if (result.folderIssue) {
        result.outcome = ExportRunOutcome::failed;
    } else if (stopped || cancelled()) {
        result.outcome = ExportRunOutcome::cancelled;
    } else if (result.written == 0) {
        result.outcome = ExportRunOutcome::nothingExported;
    } else {
        result.outcome =
            result.written >= count ? ExportRunOutcome::completed : ExportRunOutcome::partial;
        result.completionFolder = input.destinationFolder;
        report(1.0);
    }
    return result;
}

QString clipsExportStatusMessage(const ClipsExportRunResult& result)
{
    if (result.folderIssue)
        return exportFolderIssueMessage(*result.folderIssue);
    switch (result.outcome) {
    case ExportRunOutcome::cancelled:
        return QStringLiteral("Exportación cancelada.");
    case ExportRunOutcome::nothingExported:
    case ExportRunOutcome::failed:
        return QStringLiteral("No se pudo exportar ningún clip.");
    case ExportRunOutcome::completed:
        return QStringLiteral("Exportación finalizada.");
    case ExportRunOutcome::partial:
        break;
    }
    return QStringLiteral("Exportación parcial: %1 de %2 clips.")
        .arg(result.written)
        .arg(result.total);
}
