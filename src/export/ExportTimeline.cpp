#include "export/ExportTimeline.h"

#include "platform/media/FrameTiming.h"

#include <algorithm>

double ExportTimelinePiece::sourceSecondsAt(double outputSeconds) const
{
    if (kind == Kind::hold)
        return holdsFrameBefore ? frameBeforeTimeSeconds(sourceStartMs / 1000.0)
                                : sourceStartMs / 1000.0;
    const double into = std::max(outputSeconds - timelineSeconds(outputStartTicks), 0.0);
    const double seconds = sourceStartMs / 1000.0 + into * speed;
    return std::min(seconds, sourceEndMs / 1000.0);
}

double ExportOverlay::opacityAt(double outputSeconds) const
{
    if (opacityKeys.isEmpty())
        return 1.0;
    if (outputSeconds <= opacityKeys.first().first)
        return opacityKeys.first().second;
    for (qsizetype i = 1; i < opacityKeys.size(); ++i) {
        const auto& [t1, v1] = opacityKeys[i];
        if (outputSeconds <= t1) {
            const auto& [t0, v0] = opacityKeys[i - 1];
            const double span = t1 - t0;
            return span > 0 ? v0 + (v1 - v0) * (outputSeconds - t0) / span : v1;
        }
    }
    return opacityKeys.last().second;
}

int64_t ExportTimeline::totalTicks() const
{
    return pieces.isEmpty() ? 0 : pieces.last().outputStartTicks + pieces.last().outputLengthTicks;
}

void ExportTimeline::appendPlay(int64_t sourceStartMs, int64_t sourceEndMs, double speed,
                                int64_t lengthTicks)
{
    ExportTimelinePiece piece;
    piece.kind = ExportTimelinePiece::Kind::play;
    piece.sourceStartMs = sourceStartMs;
    piece.sourceEndMs = sourceEndMs;
    piece.speed = speed;
    piece.outputStartTicks = totalTicks();
    piece.outputLengthTicks = lengthTicks;
    pieces << piece;
}

void ExportTimeline::appendHold(int64_t sourceMs, int64_t lengthTicks)
{
    ExportTimelinePiece piece;
    piece.kind = ExportTimelinePiece::Kind::hold;
    piece.sourceStartMs = sourceMs;
    piece.sourceEndMs = sourceMs;
    piece.speed = 0;
    piece.outputStartTicks = totalTicks();
    piece.outputLengthTicks = lengthTicks;
    pieces << piece;
}

PictureRect exportPictureRect(QSize renderSize, QSize naturalSize)
{
    const double rw = renderSize.width();
    const double rh = renderSize.height();
    const double nw = naturalSize.width();
    const double nh = naturalSize.height();
    if (rw <= 0.1 || rh <= 0.1 || nw <= 0.1 || nh <= 0.1 || renderSize == naturalSize)
        return {0, 0, rw, rh};
    const double scale = std::min(rw / nw, rh / nh);
    return {(rw - nw * scale) / 2, (rh - nh * scale) / 2, nw * scale, nh * scale};
}
