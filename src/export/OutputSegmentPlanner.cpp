#include "export/OutputSegmentPlanner.h"

#include <algorithm>
#include <cmath>

qint64 roundedMs(double value)
{
    return qint64(std::llround(value));
}

OutputSegment OutputSegment::sourcePlayback(qint64 startMs, qint64 endMs, float speed,
                                            bool isReplayPass)
{
    OutputSegment segment;
    segment.kind = Kind::sourcePlayback;
    segment.sourceStartMs = startMs;
    segment.sourceEndMs = endMs;
    segment.speed = speed;
    segment.toSpeed = speed;
    segment.isReplayPass = isReplayPass;
    return segment;
}

OutputSegment OutputSegment::ramp(qint64 startMs, qint64 endMs, float fromSpeed, float toSpeed)
{
    OutputSegment segment;
    segment.kind = Kind::ramp;
    segment.sourceStartMs = startMs;
    segment.sourceEndMs = endMs;
    segment.speed = fromSpeed;
    segment.toSpeed = toSpeed;
    return segment;
}

OutputSegment OutputSegment::freezeHold(qint64 sourceMs, const DetailedFreezeFrame& freeze)
{
    OutputSegment segment;
    segment.kind = Kind::freezeHold;
    segment.sourceStartMs = sourceMs;
    segment.sourceEndMs = sourceMs;
    segment.freeze = freeze;
    return segment;
}

int rampStepCount(double spanMs)
{
    return int(std::max<qint64>(roundedMs(spanMs / 20.0), 8));
}

double rampSpeedAt(double fromSpeed, double toSpeed, double position)
{
    const double t = std::clamp(position, 0.0, 1.0);
    const double eased = t * t * (3.0 - 2.0 * t);
    const double speed = (toSpeed - fromSpeed) * eased + fromSpeed;
    return speed <= 0.01 ? 0.01 : speed;
}

double OutputSegment::outputDurationMs() const
{
    const double span = double(sourceEndMs - sourceStartMs);
    switch (kind) {
    case Kind::sourcePlayback:
        return speed > 0 ? span / double(speed) : 0.0;
    case Kind::ramp: {
        if (span < 1)
            return 0.0;
        const int steps = rampStepCount(span);
        double total = 0;
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps;
            const double t1 = double(i + 1) / steps;
            total += (t1 - t0) * span / rampSpeedAt(speed, toSpeed, (t0 + t1) * 0.5);
        }
        return total;
    }
    case Kind::freezeHold:
        // A negative stored length holds for no time rather than running the clock backwards.
        return double(std::max<qint64>(freeze.durationMs, 0));
    }
    return 0.0;
}

double rampPartialOutputMs(double fromSpeed, double toSpeed, double spanMs, double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int steps = rampStepCount(spanMs);
    double total = 0;
    for (int i = 0; i < steps; ++i) {
        const double t0 = double(i) / steps;
        if (f <= t0)
            break;
        const double t1 = double(i + 1) / steps;
        const double speed = rampSpeedAt(fromSpeed, toSpeed, std::min(f, (t0 + t1) * 0.5));
        total += std::min(f - t0, t1 - t0) * spanMs / speed;
    }
    return total;
}

double rampFractionForOutput(double fromSpeed, double toSpeed, double spanMs,
                             double targetOutputMs)
{
    if (!(spanMs > 0) || !std::isfinite(targetOutputMs))
        return 0.0;
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 20; ++i) {
        const double mid = (hi + lo) * 0.5;
        const double partial = rampPartialOutputMs(fromSpeed, toSpeed, spanMs, mid);
        const bool below = std::isfinite(partial) ? partial < targetOutputMs : targetOutputMs > 0;
        (below ? lo : hi) = mid;
    }
    return (hi + lo) * 0.5;
}

SlowMotionConfig clampedSlowMotion(const SlowMotionConfig& slowMotion, qint64 clipIn,
                                   qint64 clipOut)
{
    SlowMotionConfig clamped = slowMotion;
    clamped.slowStartMs = std::max(std::min(clipOut - 200, slowMotion.slowStartMs), clipIn);
    clamped.slowEndMs = std::max(std::min(clipOut, slowMotion.slowEndMs), clamped.slowStartMs + 200);
    clamped.rampMs = std::max<qint64>(std::min({clipOut - clamped.slowEndMs,
                                                clamped.slowStartMs - clipIn, slowMotion.rampMs}),
                                      0);
    return clamped;
}

QList<OutputSegment> planSlowMotionSegments(qint64 clipIn, qint64 clipOut,
                                            const SlowMotionConfig& slowMotion)
{
    const SlowMotionConfig clamped = clampedSlowMotion(slowMotion, clipIn, clipOut);
    const qint64 start = clamped.slowStartMs;
    const qint64 end = clamped.slowEndMs;
    const float factor = slowMotionFactorValue(clamped.factor);
    const qint64 rampInStart = start - clamped.rampMs;
    const qint64 leadEnd = std::max(rampInStart, clipIn);
    const qint64 rampOutEnd = end + clamped.rampMs;
    const qint64 tailStart = std::min(rampOutEnd, clipOut);

    QList<OutputSegment> pieces;
    if (rampInStart > clipIn)
        pieces << OutputSegment::sourcePlayback(clipIn, leadEnd, 1.0f, false);
    if (leadEnd < start)
        pieces << OutputSegment::ramp(leadEnd, start, 1.0f, factor);
    if (start < end)
        pieces << OutputSegment::sourcePlayback(start, end, factor, false);
    if (end < tailStart)
        pieces << OutputSegment::ramp(end, tailStart, factor, 1.0f);
    if (rampOutEnd < clipOut)
        pieces << OutputSegment::sourcePlayback(tailStart, clipOut, 1.0f, false);
    return pieces;
}

QList<OutputSegment> planDetailedEditSegments(qint64 clipIn, qint64 clipOut,
                                              const DetailedEditConfig& config)
{
    if (clipIn >= clipOut)
        return {};
    QList<OutputSegment> result;
    QList<OutputSegment> mainPass;
    double offset = 0;
    const std::optional<SlowMotionConfig>& slowMotion = config.slowMotion;
    if (!slowMotion) {
        mainPass << OutputSegment::sourcePlayback(clipIn, clipOut, 1.0f, false);
    } else {
        if (slowMotion->repeatNormalBefore) {
            result << OutputSegment::sourcePlayback(clipIn, clipOut, 1.0f, true);
            offset = double(clipOut - clipIn);
        }
        mainPass = planSlowMotionSegments(clipIn, clipOut, *slowMotion);
    }

    QList<DetailedFreezeFrame> sorted = config.freezeFrames;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DetailedFreezeFrame& a, const DetailedFreezeFrame& b) {
                         return a.outputTimeMs < b.outputTimeMs;
                     });
    // A stored time counts the holds before it, so how far the main pass reaches is for the walk
    // to say: a freeze in the clip's last seconds behind an earlier hold is still in the clip.
    QList<DetailedFreezeFrame> playing;
    for (const DetailedFreezeFrame& freeze : sorted)
        if (double(freeze.outputTimeMs) - offset >= 0)
            playing << freeze;
    result << insertFreezeHolds(mainPass, playing, offset);
    if (slowMotion && slowMotion->repeatNormalAfter)
        result << OutputSegment::sourcePlayback(clipIn, clipOut, 1.0f, true);
    return result;
}

namespace {

// How far past the end a stored freeze time may lie and still be at the end: the times are
// whole milliseconds, rounded from the output time of the out point.
constexpr double kEndSlackMs = 0.5;

// A piece cut at an output distance into it: what plays before the freeze, what after, and the
// source time of the held frame.
struct PieceCut {
    std::optional<OutputSegment> before;
    std::optional<OutputSegment> after;
    qint64 heldSourceMs = 0;
};

PieceCut cutPlayback(const OutputSegment& piece, double localMs)
{
    const qint64 start = piece.sourceStartMs;
    const qint64 end = piece.sourceEndMs;
    const double x = localMs * double(piece.speed) + double(start);
    PieceCut cut;
    if (!std::isfinite(x)) {
        cut.after = piece;
        cut.heldSourceMs = start;
        return cut;
    }
    const qint64 rounded = std::min(end, roundedMs(x));
    const qint64 point = std::max(rounded, start);
    if (rounded > start)
        cut.before = OutputSegment::sourcePlayback(start, point, piece.speed, piece.isReplayPass);
    if (point < end)
        cut.after = OutputSegment::sourcePlayback(point, end, piece.speed, piece.isReplayPass);
    cut.heldSourceMs = point;
    return cut;
}

PieceCut cutRamp(const OutputSegment& piece, double localMs)
{
    const qint64 start = piece.sourceStartMs;
    const qint64 end = piece.sourceEndMs;
    const double span = double(end - start);
    const double fraction =
        span >= 1 ? rampFractionForOutput(piece.speed, piece.toSpeed, span, localMs) : 0.0;
    const double x = fraction * span + double(start);
    const qint64 point = std::isfinite(x) ? std::max(std::min(end, roundedMs(x)), start) : start;
    const float speedAtCut = float(rampSpeedAt(piece.speed, piece.toSpeed, fraction));
    PieceCut cut;
    if (start < point)
        cut.before = OutputSegment::ramp(start, point, piece.speed, speedAtCut);
    if (point < end)
        cut.after = OutputSegment::ramp(point, end, speedAtCut, piece.toSpeed);
    cut.heldSourceMs = point;
    return cut;
}

PieceCut cutPiece(const OutputSegment& piece, double localMs)
{
    if (!std::isfinite(localMs))
        return PieceCut{std::nullopt, piece, piece.sourceStartMs};
    switch (piece.kind) {
    case OutputSegment::Kind::sourcePlayback:
        return cutPlayback(piece, localMs);
    case OutputSegment::Kind::ramp:
        return cutRamp(piece, localMs);
    case OutputSegment::Kind::freezeHold:
        break;
    }
    return PieceCut{piece, std::nullopt, piece.sourceStartMs};
}

} // namespace

QList<OutputSegment> insertFreezeHolds(const QList<OutputSegment>& pieces,
                                       const QList<DetailedFreezeFrame>& freezes,
                                       double offsetMs)
{
    if (freezes.isEmpty())
        return pieces;
    QList<OutputSegment> result;
    double cursor = 0;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        OutputSegment current = pieces[i];
        const bool last = i + 1 == pieces.size();
        while (next < freezes.size()) {
            const DetailedFreezeFrame& freeze = freezes[next];
            const double relative = double(freeze.outputTimeMs) - offsetMs;
            const double end = cursor + current.outputDurationMs();
            // A freeze at the end of the pieces (the clip's out point, its time taken to whole
            // ms) is held there, after the last frame, rather than lost.
            if (!(relative < end || (last && relative <= end + kEndSlackMs)))
                break;
            const PieceCut cut = cutPiece(current, relative - cursor);
            if (cut.before) {
                result << *cut.before;
                cursor += cut.before->outputDurationMs();
            }
            result << OutputSegment::freezeHold(cut.heldSourceMs, freeze);
            cursor += result.last().outputDurationMs();
            ++next;
            current = cut.after ? *cut.after
                                : OutputSegment::sourcePlayback(cut.heldSourceMs,
                                                                cut.heldSourceMs, 1.0f, false);
        }
        result << current;
        cursor += current.outputDurationMs();
    }
    return result;
}
