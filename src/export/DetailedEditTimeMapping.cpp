#include "export/DetailedEditTimeMapping.h"

#include <algorithm>
#include <cmath>

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// The source time at a distance into a piece that answers an output time.
qint64 sourceWithin(const OutputSegment& piece, double localMs)
{
    const qint64 start = piece.sourceStartMs;
    const qint64 end = piece.sourceEndMs;
    double x = 0;
    switch (piece.kind) {
    case OutputSegment::Kind::freezeHold:
        return piece.sourceMs();
    case OutputSegment::Kind::ramp: {
        const double fraction =
            rampFractionForOutput(piece.speed, piece.toSpeed, double(end - start), localMs);
        x = fraction * double(end - start) + double(start);
        break;
    }
    case OutputSegment::Kind::sourcePlayback:
        x = localMs * double(piece.speed) + double(start);
        break;
    }
    return std::isfinite(x) ? std::max(std::min(end, roundedMs(x)), start) : start;
}

} // namespace

double detailedEditOutputMs(qint64 sourceMs, qint64 clipIn, qint64 clipOut,
                            const DetailedEditConfig& config)
{
    if (clipIn >= clipOut)
        return 0.0;
    const QList<OutputSegment> pieces = planDetailedEditSegments(clipIn, clipOut, config);
    double accumulated = 0;
    for (const OutputSegment& piece : pieces) {
        const qint64 start = piece.sourceStartMs;
        const qint64 end = piece.sourceEndMs;
        switch (piece.kind) {
        case OutputSegment::Kind::sourcePlayback: {
            if (!(piece.speed > 0))
                break;
            if (end >= sourceMs) {
                const double answer =
                    accumulated + double(std::max<qint64>(sourceMs - start, 0)) / piece.speed;
                return std::isfinite(answer) ? answer : accumulated;
            }
            accumulated += finiteOrZero(double(end - start) / piece.speed);
            break;
        }
        case OutputSegment::Kind::ramp: {
            if (end >= sourceMs) {
                const double span = double(end - start);
                if (span < 1)
                    return accumulated;
                const double fraction = double(std::max<qint64>(sourceMs - start, 0)) / span;
                const double partial =
                    rampPartialOutputMs(piece.speed, piece.toSpeed, span, fraction);
                return accumulated + (std::isfinite(fraction) ? finiteOrZero(partial) : 0.0);
            }
            accumulated += finiteOrZero(piece.outputDurationMs());
            break;
        }
        case OutputSegment::Kind::freezeHold:
            accumulated += piece.outputDurationMs();
            break;
        }
    }
    return std::isfinite(accumulated) ? accumulated : 0.0;
}

qint64 detailedEditSourceMs(qint64 clipIn, qint64 clipOut, const DetailedEditConfig& config,
                            double outputMs)
{
    if (!std::isfinite(outputMs))
        return clipIn;
    const QList<OutputSegment> pieces = planDetailedEditSegments(clipIn, clipOut, config);
    if (pieces.isEmpty())
        return clipOut;
    double total = 0;
    for (const OutputSegment& piece : pieces)
        total += finiteOrZero(piece.outputDurationMs());
    double cursor = 0;
    for (const OutputSegment& piece : pieces) {
        const double duration = finiteOrZero(piece.outputDurationMs());
        const double end = cursor + duration;
        if (outputMs <= end + 0.001 || cursor >= total - 0.001) {
            const double local = std::max(std::min(duration, outputMs - cursor), 0.0);
            return sourceWithin(piece, local);
        }
        cursor = end;
    }
    return clipOut;
}

qint64 detailedEditOutputDurationMs(qint64 clipIn, qint64 clipOut,
                                    const DetailedEditConfig& config)
{
    const QList<OutputSegment> pieces = planDetailedEditSegments(clipIn, clipOut, config);
    if (pieces.isEmpty())
        return 0;
    double total = 0;
    for (const OutputSegment& piece : pieces) {
        const double duration = piece.outputDurationMs();
        if (std::isfinite(duration))
            total += duration;
    }
    if (!std::isfinite(total))
        return std::max<qint64>(clipOut - clipIn, 0);
    return roundedMs(total);
}

std::optional<ActiveFreezeHold> activeFreezeHold(const QList<OutputSegment>& pieces,
                                                 double outputMs)
{
    if (!std::isfinite(outputMs))
        return std::nullopt;
    double cursor = 0;
    for (const OutputSegment& piece : pieces) {
        const double duration = piece.outputDurationMs();
        if (!std::isfinite(duration))
            continue;
        if (piece.kind == OutputSegment::Kind::freezeHold && cursor <= outputMs &&
            outputMs < cursor + duration)
            return ActiveFreezeHold{piece.freeze, cursor};
        cursor += duration;
    }
    return std::nullopt;
}
