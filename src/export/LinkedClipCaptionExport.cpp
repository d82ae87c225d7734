#include "export/LinkedClipCaptionExport.h"

#include "export/ExportOptions.h"
#include "export/ExportOverlayImages.h"
#include "export/ProductionItemExport.h"
#include "export/VideoExportJob.h"
#include "platform/media/MediaAsset.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

bool exportLinkedClipWithCaption(const QString& videoPath, qint64 startMs, qint64 endMs,
                                 const QString& outputPath,
                                 const std::optional<LinkedClipCaption>& caption,
                                 const OverlayStyleSettings& settings, bool withAudio,
                                 double renderWidth, double renderHeight,
                                 const ExportCancellationPtr& cancellation,
                                 const std::optional<LinkedClipEncoding>& encoding)
{
    if (!QFileInfo(videoPath).isFile())
        return false;
    const MediaAsset asset = MediaAsset::load(videoPath);
    if (!asset.isValid() || asset.naturalSize().isEmpty())
        return false;
    if (!(renderWidth >= 2) || !(renderHeight >= 2) || !std::isfinite(renderWidth) ||
        !std::isfinite(renderHeight))
        return false;
    const QSize renderSize(int(std::lround(renderWidth)), int(std::lround(renderHeight)));

    ExportTimeline timeline;
    timeline.sourcePath = videoPath;
    timeline.includeAudio = withAudio && asset.hasAudio();
    const qint64 lengthMs = std::max<qint64>(endMs - startMs, 1);
    timeline.appendPlay(startMs, startMs + lengthMs, 1.0, timelineTicksFromMs(lengthMs));
    if (caption) {
        const OverlayTexts texts{caption->categoryText, caption->descriptorsText,
                                 caption->noteText};
        const PictureRect picture = exportPictureRect(renderSize, asset.naturalSize());
        // A box that cannot be drawn leaves the clip without it.
        if (const auto box =
                StyledExportOverlayImages().textBox(texts, settings, renderSize, picture))
            timeline.overlays << *box;
    }

    ExportVideoFormat format;
    format.renderSize = renderSize;
    format.framesPerSecond = exportFramesPerSecond(asset.nominalFrameRate());
    format.crf = kExportHighestQualityCrf;
    if (encoding) {
        format.framesPerSecond = encoding->framesPerSecond;
        format.bitRate = encoding->bitRate;
    }
    format.preset = QString::fromLatin1(kExportX264Preset);
    VideoExportJob job({timeline, outputPath, format}, cancellation);
    return job.run();
}
