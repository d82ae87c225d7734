#include "production/preview/PreviewPlaybackMath.h"

#include "export/DetailedEditTimeMapping.h"
#include "export/OutputSegmentPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, kPreviewSpeedLevelCount> kSpeedRates{1, 2, 3, 4, 5, 10, 15};

} // namespace

double previewSpeedRate(int level)
{
    return kSpeedRates[std::clamp(level, 0, kPreviewSpeedLevelCount - 1)];
}

QString previewSpeedCaption(int level)
{
    return QStringLiteral("×%1").arg(qint64(previewSpeedRate(level)));
}

std::optional<qint64> previewRounded(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return qint64(std::llround(value));
}

PreviewClipRange previewClipRange(double startMs, double endMs)
{
    PreviewClipRange range;
    range.inMs = std::max<qint64>(previewRounded(startMs).value_or(0), 0);
    const auto out = previewRounded(endMs);
    range.outMs = out ? std::max<qint64>(*out, 0) : range.inMs;
    return range;
}

double slowMotionSpeedAt(double tMs, qint64 inMs, qint64 outMs, const SlowMotionConfig& slow)
{
    const SlowMotionConfig clamped = clampedSlowMotion(slow, inMs, outMs);
    const double s = double(clamped.slowStartMs);
    const double e = double(clamped.slowEndMs);
    const double r = double(clamped.rampMs);
    const double f = slowMotionFactorValue(clamped.factor);
    if (r <= 0)
        return (tMs >= s && tMs <= e) ? f : 1.0;
    if (tMs <= s - r || tMs >= e + r)
        return 1.0;
    if (tMs >= s && tMs <= e)
        return f;
    if (tMs < s) {
        const double p = std::clamp((tMs - (s - r)) / r, 0.0, 1.0);
        return 1.0 - p * (1.0 - f);
    }
    const double p = std::clamp((tMs - e) / r, 0.0, 1.0);
    return f + p * (1.0 - f);
}

double detailedEditMainPassOutputMs(qint64 tMs, qint64 inMs, qint64 outMs,
                                    const DetailedEditConfig& config)
{
    DetailedEditConfig mainOnly = config;
    bool replayBefore = false;
    if (mainOnly.slowMotion) {
        replayBefore = mainOnly.slowMotion->repeatNormalBefore;
        mainOnly.slowMotion->repeatNormalBefore = false;
        mainOnly.slowMotion->repeatNormalAfter = false;
    }
    const double output = detailedEditOutputMs(tMs, inMs, outMs, mainOnly);
    return output + (replayBefore ? double(outMs - inMs) : 0.0);
}

qint64 previewReplayBadgeWindowMs(qint64 inMs, qint64 outMs)
{
    if (outMs - inMs < 1)
        return 0;
    return std::clamp<qint64>(qint64(std::trunc(double(outMs - inMs) * 0.3375)), 2700, 8100);
}

PreviewTrimState previewLoadedRange(double inMs, double outMs, double originalStartMs,
                                    double originalEndMs, double durationMs)
{
    PreviewTrimState state;
    state.timelineUpperBoundMs = std::max(originalEndMs + 1000, durationMs);
    const double upper = state.timelineUpperBoundMs;
    state.currentStartMs = std::min(std::max(inMs, 0.0), upper - kPreviewMinimumClipDurationMs);
    state.currentEndMs =
        std::min(std::max(outMs, state.currentStartMs + kPreviewMinimumClipDurationMs), upper);
    state.zoomStartClip = std::max(originalStartMs - 30000, 0.0);
    state.zoomEndClip = std::min(upper, originalEndMs + 30000);
    return state;
}

double previewClampedTrimStart(double proposedMs, double currentEndMs, double upperBoundMs)
{
    double v = std::max(proposedMs, 0.0);
    v = std::min(v, std::max(upperBoundMs - kPreviewMinimumClipDurationMs, 0.0));
    v = std::min(v, currentEndMs - kPreviewMinimumClipDurationMs);
    return std::max(v, 0.0);
}

double previewClampedTrimEnd(double proposedMs, double currentStartMs, double upperBoundMs)
{
    double v = std::min(std::max(proposedMs, 0.0), upperBoundMs);
    v = std::max(v, currentStartMs + kPreviewMinimumClipDurationMs);
    return std::min(v, upperBoundMs);
}

QString previewMinutesSecondsText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}

QString previewTimelineLabel(double ms)
{
    const qint64 whole = std::isfinite(ms) ? std::max<qint64>(qint64(ms), 0) : 0;
    return previewMinutesSecondsText(whole / 1000);
}

QString previewClockLabel(double ms)
{
    return previewMinutesSecondsText(std::max<qint64>(previewRounded(ms).value_or(0), 0) / 1000);
}
