#include "model/ClipVideoRange.h"

#include <algorithm>

namespace {

bool isKnown(std::optional<qint64> durationMs)
{
    return durationMs && *durationMs > 0;
}

} // namespace

ClipVideoRangeFit clipVideoRangeFit(qint64 startMs, qint64 endMs,
                                    std::optional<qint64> videoDurationMs)
{
    if (!isKnown(videoDurationMs))
        return ClipVideoRangeFit::insideVideo;
    if (startMs >= *videoDurationMs)
        return ClipVideoRangeFit::startsPastVideo;
    return endMs > *videoDurationMs ? ClipVideoRangeFit::endsPastVideo
                                    : ClipVideoRangeFit::insideVideo;
}

qint64 clipPlayableEndMs(qint64 startMs, qint64 endMs, std::optional<qint64> videoDurationMs)
{
    if (clipVideoRangeFit(startMs, endMs, videoDurationMs) != ClipVideoRangeFit::endsPastVideo)
        return endMs;
    return std::min(endMs, *videoDurationMs);
}
