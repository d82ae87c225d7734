#include "export/ProductionItemExport.h"

#include "export/DetailedEditTimeMapping.h"
#include "export/ExportFiles.h"
#include "export/ExportOptions.h"
#include "export/ExportPacketCopy.h"
#include "export/FFmpegJobs.h"
#include "export/FFmpegRunner.h"
#include "export/VideoExportJob.h"
#include "platform/media/FFmpegHandles.h"
#include "platform/media/FFmpegInput.h"
#include "platform/media/MediaAsset.h"
#include "storage/OutsideTemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace {

bool cancelled(const ItemExportContext& context)
{
    return context.cancellation && context.cancellation->isCancelled();
}

const ExportOverlayImages& imagesOf(const ItemExportContext& context)
{
    static const StyledExportOverlayImages styled;
    return context.overlayImages ? *context.overlayImages : styled;
}

// The freeze still fitted into the whole frame (keeping its proportions) at output pixels.
QImage fittedStill(const QImage& composite, QSize renderSize)
{
    QImage frame(renderSize, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    const QSize fitted = composite.size().scaled(renderSize, Qt::KeepAspectRatio);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((renderSize.width() - fitted.width()) / 2,
                                   (renderSize.height() - fitted.height()) / 2),
                            fitted),
                      composite);
    return frame;
}

// The badge over each replay slot: placed below the text box (or at the style's position),
// fully shown from the slot's start to its end.
void addBadges(ExportTimeline& timeline, const DetailedEditExportPlan& plan,
               const ItemExportContext& context, QSize renderSize, const PictureRect& picture,
               const std::optional<ExportOverlay>& textBox)
{
    if (plan.replayBadgeSlots.isEmpty())
        return;
    const QImage badge = imagesOf(context).replayBadge(context.options.style, renderSize);
    if (badge.isNull())
        return;
    const double scale = std::min(std::max(renderSize.width() / 1920.0, 0.25), 6.0);
    QPoint anchor;
    if (textBox) {
        anchor = QPoint(textBox->position.x(),
                        textBox->position.y() + textBox->image.height() + int(std::lround(4 * scale)));
    } else {
        const OverlayStyleSettings& style = context.options.style;
        const double x = picture.x + style.horizontalPosition / 100 * picture.width;
        const double y = picture.y + style.verticalPosition / 100 * picture.height;
        anchor = QPoint(int(std::lround(std::min(x, picture.x + picture.width - badge.width()))),
                        int(std::lround(std::min(y, picture.y + picture.height - badge.height()))));
    }
    double total = timelineSeconds(plan.totalTicks);
    for (const DetailedEditReplayBadgeSlot& slot : plan.replayBadgeSlots)
        total = std::max(total, timelineSeconds(slot.startTicks + slot.durationTicks));
    total = std::max(total, 0.001);
    for (const DetailedEditReplayBadgeSlot& slot : plan.replayBadgeSlots) {
        const double start = std::max(timelineSeconds(slot.startTicks), 0.0);
        const double length = timelineSeconds(slot.durationTicks);
        const double end = std::min(start + std::max(length, 0.05), total);
        if (start + 0.01 >= end)
            continue;
        ExportOverlay overlay;
        overlay.image = badge.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        overlay.position = anchor;
        const double fade = 0.0001 * total;
        overlay.opacityKeys = {{0, 0}, {std::max(start - fade, 0.0), 0}, {start, 1}, {end, 1},
                               {std::min(end + fade, total), 0}, {total, 0}};
        timeline.overlays << overlay;
    }
}

// Renders at the source's own rate with the one "highest quality" setting.
bool renderTimeline(const ItemExportContext& context, const ExportTimeline& timeline,
                    QSize renderSize, const MediaAsset& asset, const QString& outputPath)
{
    ExportVideoFormat format;
    format.renderSize = renderSize;
    // A variable-rate video's average lies below the rate of its quicker stretches, which would
    // lose frames there and put the picture up to a frame of its own behind the sound: its base
    // rate is kept when it is a real video rate (phones also write a misleading 90000 or 120).
    const double base = asset.baseFrameRate();
    const bool variable = base > asset.nominalFrameRate() + 0.5 && base <= 60.0;
    format.framesPerSecond = context.framesPerSecond > 0
                                 ? context.framesPerSecond
                                 : exportFramesPerSecond(variable ? base : asset.nominalFrameRate());
    format.crf = kExportHighestQualityCrf;
    format.preset = QString::fromLatin1(kExportX264Preset);
    format.encoderThreads = context.encoderThreads;
    VideoExportJob job({timeline, outputPath, format}, context.cancellation);
    return job.run();
}

bool renderComposition(const ItemExportContext& context, const ProductionItem& item,
                       const std::optional<OverlayTexts>& texts, const QString& sourcePath,
                       qint64 startMs, qint64 endMs, const QString& outputPath)
{
    const MediaAsset asset = MediaAsset::load(sourcePath);
    if (!asset.isValid())
        return false;
    const QSize renderSize =
        exportFixedRenderSize(context.options.resolution).value_or(asset.naturalSize());
    ExportTimeline timeline;
    timeline.sourcePath = sourcePath;
    timeline.includeAudio = !context.options.mute;
    std::optional<DetailedEditExportPlan> plan;
    if (const auto edit = effectiveDetailedEdit(item, context.legacyDetailedEdit)) {
        plan = DetailedEditExportPlan::build(startMs, endMs, *edit);
        if (!plan)
            return false;
        timeline.pieces = plan->pieces;
    } else {
        timeline.appendPlay(startMs, std::max(endMs, startMs + 1), 1.0,
                            timelineTicksFromMs(std::max<qint64>(endMs - startMs, 1)));
    }
    const PictureRect picture = exportPictureRect(renderSize, asset.naturalSize());
    std::optional<ExportOverlay> textBox;
    if (texts)
        textBox = imagesOf(context).textBox(*texts, context.options.style, renderSize, picture);
    if (textBox)
        timeline.overlays << *textBox;
    if (plan) {
        for (const DetailedEditFreezeOverlaySlot& slot : plan->freezeOverlays) {
            const QImage composite = imagesOf(context).freezeComposite(slot.freeze);
            if (composite.isNull())
                continue;
            ExportOverlay still;
            still.image = fittedStill(composite, renderSize);
            still.startTicks = slot.startTicks;
            still.endTicks = slot.startTicks + slot.durationTicks;
            still.isFreezeStill = true;
            timeline.overlays << still;
        }
        addBadges(timeline, *plan, context, renderSize, picture, textBox);
    }
    return renderTimeline(context, timeline, renderSize, asset, outputPath);
}

bool plainCut(const ItemExportContext& context, const QString& sourcePath, qint64 startMs,
              qint64 endMs, const QString& outputPath)
{
    const MediaAsset asset = MediaAsset::load(sourcePath);
    if (!asset.isValid())
        return false;
    ExportTimeline timeline;
    timeline.sourcePath = sourcePath;
    timeline.includeAudio = !context.options.mute;
    timeline.appendPlay(startMs, std::max(endMs, startMs + 1), 1.0,
                        timelineTicksFromMs(std::max<qint64>(endMs - startMs, 1)));
    return renderTimeline(context, timeline, asset.naturalSize(), asset, outputPath);
}

bool ffmpegCut(const ItemExportContext& context, const QString& sourcePath, qint64 startMs,
               qint64 endMs, const QString& outputPath, FFmpegSeekMode seek)
{
    const std::optional<QSize> size = exportRenderSize(context.options.resolution, sourcePath);
    if (!locateFFmpeg() || !size)
        return false;
    // The ffmpeg program keeps the frames from the cut's time on, the player shows the frame
    // before it: the cut starts where the player's frame starts, and keeps its length.
    const qint64 cutStartMs = exportCutStartMs(sourcePath, startMs);
    return ffmpegTrimAndReencode(sourcePath, cutStartMs, cutStartMs + (endMs - startMs),
                                 outputPath, size->width(), size->height(),
                                 exportBitrateBitsPerSecond(context.options.bitrate),
                                 !context.options.mute, seek, context.cancellation.get());
}

} // namespace

qint64 exportCutStartMs(const QString& sourcePath, qint64 startMs)
{
    MediaError error;
    const std::unique_ptr<FFmpegInput> input = FFmpegInput::open(sourcePath, &error);
    VideoDecoderOptions options;
    options.threadCount = 1;
    if (!input || !input->openDecoder(options, &error))
        return startMs;
    const int64_t limit = input->shownFrameLimit(double(startMs) / 1000.0);
    const FrameHandle frame = makeFrame();
    if (input->seekToKeyFrameAtOrBefore(limit, frame.get()) != 0)
        return startMs;
    double shown = input->frameSeconds(frame.get());
    input->setDecodeLimit(limit);
    while (input->decodeNext(frame.get()) == 0 && FFmpegInput::timestampOf(frame.get()) <= limit)
        shown = input->frameSeconds(frame.get());
    // Whole milliseconds down: frames lie further apart than one, so no earlier frame comes in.
    const qint64 shownMs = qint64(std::floor(shown * 1000.0));
    return shownMs >= 0 && shownMs <= startMs ? shownMs : startMs;
}

int exportFramesPerSecond(double nominalFrameRate)
{
    if (!(nominalFrameRate > 0) || !std::isfinite(nominalFrameRate))
        return 30;
    return std::max(1, int(std::lround(nominalFrameRate)));
}

ExportFrameRate exportFrameRate(double nominalFrameRate)
{
    if (std::isfinite(nominalFrameRate) && nominalFrameRate > 0 && nominalFrameRate < 1000 &&
        std::abs(nominalFrameRate - std::round(nominalFrameRate)) > 0.005) {
        const double thousands = nominalFrameRate * 1001.0 / 1000.0;
        if (std::abs(thousands - std::round(thousands)) < 0.002)
            return {int(std::lround(thousands)) * 1000, 1001};
    }
    return {exportFramesPerSecond(nominalFrameRate), 1};
}

std::optional<QSize> exportRenderSize(ExportResolution resolution, const QString& sourcePath)
{
    if (const std::optional<QSize> fixed = exportFixedRenderSize(resolution))
        return fixed;
    const MediaAsset asset = MediaAsset::load(sourcePath);
    if (!asset.isValid() || asset.naturalSize().isEmpty())
        return std::nullopt;
    return asset.naturalSize();
}

bool exportedDurationFits(qint64 measuredMs, qint64 expectedMs)
{
    const qint64 upper = std::max(expectedMs + 5000, qint64(std::trunc(double(expectedMs) * 1.35)));
    const qint64 lower = qint64(std::trunc(double(expectedMs) * 0.45));
    return measuredMs <= upper && (expectedMs < 801 || measuredMs >= lower);
}

namespace {

std::optional<double> positiveSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

} // namespace

std::optional<qint64> measuredExportDurationMs(const QString& path, ExportDurationProbe probe)
{
    const auto byPrograms = [&] {
        return probe == ExportDurationProbe::robust ? probeDurationMs(path)
                                                    : probeFormatDurationMs(path);
    };
    quietFFmpegLog();
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return byPrograms();
    const InputFormatHandle format(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return byPrograms();
    // The program's "format=duration" and "v:0 stream=duration".
    const std::optional<double> container =
        context->duration != AV_NOPTS_VALUE
            ? positiveSeconds(double(context->duration) / AV_TIME_BASE)
            : std::nullopt;
    std::optional<double> picture;
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        const AVStream* stream = context->streams[index];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        if (stream->duration != AV_NOPTS_VALUE)
            picture = positiveSeconds(double(stream->duration) * av_q2d(stream->time_base));
        break;
    }
    if (probe == ExportDurationProbe::containerFirst && container)
        return qint64(std::llround(*container * 1000));
    return durationFromProbesMs(container, picture, path);
}

bool verifyExportedDuration(const QString& path, qint64 expectedMs)
{
    if (!QFileInfo(path).isFile())
        return false;
    const std::optional<qint64> measured = measuredExportDurationMs(path);
    if (measured && exportedDurationFits(*measured, expectedMs))
        return true;
    removeItemQuietly(path);
    return false;
}

qint64 expectedOutputDurationMs(const ItemExportContext& context, const ProductionItem& item,
                                qint64 startMs, qint64 endMs)
{
    if (const auto edit = effectiveDetailedEdit(item, context.legacyDetailedEdit))
        return detailedEditOutputDurationMs(startMs, endMs, *edit);
    return std::max<qint64>(endMs - startMs, 0);
}

bool exportPreparedItem(const ItemExportContext& context, const ProductionItem& item,
                        const std::optional<Mark>& mark, const QString& sourcePath, qint64 startMs,
                        qint64 endMs, const QString& outputPath, bool includeOverlays,
                        bool forceComposition)
{
    const qint64 expected = expectedOutputDurationMs(context, item, startMs, endMs);
    const bool detailed = effectiveDetailedEdit(item, context.legacyDetailedEdit).has_value();
    std::optional<OverlayTexts> texts;
    if (includeOverlays && context.overlayTexts)
        texts = context.overlayTexts(item, mark);
    if (texts && texts->isEmpty())
        texts.reset();
    // Every way writes beside the destination; only a measured, whole file replaces what is
    // there, so a failed or cancelled export leaves an existing file as it was.
    const TemporaryFileBeside stagingFile(outputPath);
    const QString staging = stagingFile.path();
    const auto attempt = [&](auto&& way) {
        const bool written = !cancelled(context) && way() && !cancelled(context) &&
                             verifyExportedDuration(staging, expected) &&
                             moveIntoPlace(staging, outputPath);
        if (!written)
            removeItemQuietly(staging);
        return written;
    };
    const auto composition = [&] {
        return renderComposition(context, item, texts, sourcePath, startMs, endMs, staging);
    };
    if (detailed)
        return attempt(composition);
    // Burnt-in texts are the rendered composition here too, so it is tried once.
    if (texts)
        return attempt(composition);
    // A composition that failed leaves the other ways; the join encodes their file again.
    if (context.composeEveryClip && attempt(composition))
        return true;
    // A clip file of a plain clip at its source's size is its packets, when they allow it.
    if (context.options.mode == ExportMode::clips && context.framesPerSecond == 0 && attempt([&] {
            return copyClipPackets(sourcePath, startMs, endMs, staging,
                                   exportFixedRenderSize(context.options.resolution),
                                   !context.options.mute,
                                   context.cancellation.get()) == PacketCopyResult::copied;
        }))
        return true;
    if (!forceComposition) {
        return attempt([&] {
            return ffmpegCut(context, sourcePath, startMs, endMs, staging, FFmpegSeekMode::hybrid);
        }) || attempt([&] { return plainCut(context, sourcePath, startMs, endMs, staging); });
    }
    return attempt([&] {
        return ffmpegCut(context, sourcePath, startMs, endMs, staging, FFmpegSeekMode::accurate);
    }) || attempt([&] { return plainCut(context, sourcePath, startMs, endMs, staging); }) ||
           attempt(composition);
}
