#include "export/ClipsExportRun.h"

#include "export/ExportFileNaming.h"
#include "export/ExportFiles.h"
#include "export/ExportItemLanes.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <vector>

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

namespace {

// What became of one item; gathered in item order once the lanes are done.
struct ItemOutcome {
    bool written = false;
    QString outputPath;
    std::optional<ExportRelinkRequest> relink;
    std::optional<ExportFolderIssue> folderIssue;
    std::optional<QString> pastVideoEnd; // the item's name
};

// Writes one item under its numbered name. The name is taken (the file made empty) in one step,
// so nothing found at it is ever replaced; a failed item gives its reserved name back, and a
// failed write asks whether the folder is to blame.
ItemOutcome exportOneItem(const ClipsExportRunInput& input, const ItemExportContext& context,
                          const ProductionItem& item, int number, std::mutex& slideLock)
{
    ItemOutcome outcome;
    std::optional<Mark> mark;
    // Held until the item is written over its name or its name is given back.
    ReservedExportFile reserved;
    if (item.kind != ProductionItemKind::clip) {
        reserved = reserveUniqueExportFile(
            input.destinationFolder, exportFileBaseName(number, titleFor(input, item, mark)));
        outcome.outputPath = reserved.path;
        // The slide writer draws with one animation writer: one slide at a time.
        const std::lock_guard slides(slideLock);
        outcome.written = !outcome.outputPath.isEmpty() && input.exportSlide &&
                          input.exportSlide(item, outcome.outputPath, number);
    } else {
        const ResolveResult resolved = resolveExportSegment(item, input.sources);
        if (resolved.failure) {
            if (resolved.failure->kind == ResolveFailure::Kind::videoNotFound) {
                outcome.relink =
                    ExportRelinkRequest{resolved.failure->mediaId, resolved.failure->videoFilename,
                                        resolved.failure->originalPath};
            }
            // Nothing of it lies in its video: no file, and the result names it.
            if (resolved.failure->kind == ResolveFailure::Kind::pastVideoEnd)
                outcome.pastVideoEnd =
                    exportItemName(number, titleFor(input, item, resolved.failure->mark));
            return outcome;
        }
        const ResolvedSegment& segment = *resolved.segment;
        if (!QFileInfo(segment.sourcePath).isFile())
            return outcome;
        mark = segment.mark;
        reserved = reserveUniqueExportFile(
            input.destinationFolder, exportFileBaseName(number, titleFor(input, item, mark)));
        outcome.outputPath = reserved.path;
        outcome.written =
            !outcome.outputPath.isEmpty() &&
            exportPreparedItem(context, item, mark, segment.sourcePath, segment.startMs,
                               segment.endMs, outcome.outputPath, true, true);
    }
    if (outcome.written)
        return outcome;
    if (!outcome.outputPath.isEmpty())
        removeItemQuietly(outcome.outputPath);
    if (!input.context.cancellation || !input.context.cancellation->isCancelled()) {
        outcome.folderIssue = exportFolderIssueAfterFailure(
            input.destinationFolder, expectedExportBytes(input.context, item, input.sources));
    }
    return outcome;
}

} // namespace

ClipsExportRunResult runClipsExport(const ClipsExportRunInput& input,
                                    const std::function<void(double)>& progress)
{
    ClipsExportRunResult result;
    QList<ProductionItem> items = input.items;
    sortProductionItemsByPosition(items);
    const int count = int(items.size());
    result.total = count;
    const double denominator = std::max(count, 1);
    const auto cancelled = [&] {
        return input.context.cancellation && input.context.cancellation->isCancelled();
    };
    result.folderIssue = probeExportFolder(input.destinationFolder);
    if (result.folderIssue) {
        result.outcome = ExportRunOutcome::failed;
        return result;
    }

    // The bar shows the items done; the lanes' steps report one at a time.
    std::mutex slideLock;
    int done = 0;
    bool stopped = false;    // cancelled before an item was taken
    bool folderLost = false; // a failure the folder is to blame for: no further item is taken
    std::vector<ItemOutcome> outcomes(static_cast<size_t>(count));
    const auto report = [&](double value) {
        result.progress = value;
        if (progress)
            progress(value);
    };
    // The lanes share the machine's cores between their encoders.
    const int lanes = input.lanes > 0 ? input.lanes : exportItemLanes();
    ItemExportContext context = input.context;
    if (context.encoderThreads == 0)
        context.encoderThreads = exportEncoderThreads(lanes);
    ExportItemLaneSteps steps;
    steps.mayTake = [&](int) {
        if (folderLost)
            return false;
        stopped = cancelled();
        report(std::min(done / denominator, 1.0));
        return !stopped;
    };
    // What a crashed export left in the destination goes before this one writes there.
    clearExportLeftovers(input.destinationFolder);
    steps.work = [&](int index) {
        outcomes[size_t(index)] =
            exportOneItem(input, context, items.at(index), index + 1, slideLock);
    };
    steps.finished = [&](int index) {
        ++done;
        if (outcomes[size_t(index)].written)
            report(done / denominator);
        folderLost = folderLost || outcomes[size_t(index)].folderIssue.has_value();
    };
    runExportItemLanes(count, lanes, steps);

    for (const ItemOutcome& outcome : outcomes) {
        if (outcome.relink)
            result.relinkRequests << *outcome.relink;
        if (outcome.written) {
            ++result.written;
            result.writtenFiles << outcome.outputPath;
        }
        if (outcome.folderIssue && !result.folderIssue)
            result.folderIssue = outcome.folderIssue;
        if (outcome.pastVideoEnd)
            result.pastVideoEnd << *outcome.pastVideoEnd;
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
        result.progress = 1.0;
        if (progress)
            progress(1.0);
    }
    return result;
}

namespace {

QString clipsExportOutcomeMessage(const ClipsExportRunResult& result)
{
    if (result.folderIssue)
        return exportFolderIssueMessage(*result.folderIssue);
    switch (result.outcome) {
    case ExportRunOutcome::cancelled:
        return localizedAppString(QStringLiteral("production.export.resultado.cancelada"));
    case ExportRunOutcome::nothingExported:
    case ExportRunOutcome::failed:
        return localizedAppString(
            QStringLiteral("production.export.no.se.pudo.exportar.ningun.clip"));
    case ExportRunOutcome::completed:
        return localizedAppString(QStringLiteral("app.exportacion.finalizada"));
    case ExportRunOutcome::partial:
        break;
    }
    return localizedAppFormat("production.export.resultado.parcial.fmt",
                              {qint64(result.written), qint64(result.total)});
}

} // namespace

QString clipsExportStatusMessage(const ClipsExportRunResult& result)
{
    return withPastVideoEndItems(clipsExportOutcomeMessage(result), result.pastVideoEnd);
}

QString exportItemName(int number, const QString& title)
{
    return localizedAppFormat(QStringLiteral("production.export.clip.citado.fmt"),
                              {QStringLiteral("%1 %2").arg(number).arg(title)});
}

QString withPastVideoEndItems(const QString& message, const QStringList& names)
{
    if (names.isEmpty())
        return message;
    const QString sentence =
        localizedAppFormat(QStringLiteral("production.export.omitidos.fuera.del.video.fmt"),
                           {qint64(names.size()), names.join(QStringLiteral(", "))});
    return message.isEmpty() ? sentence : message + QLatin1Char(' ') + sentence;
}
