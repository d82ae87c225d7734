#pragma once

#include "model/DetailedEditConfig.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The arithmetic of the clip preview's playback, apart from any player: shuttle rates, the
// slow-motion rate curve, the freeze trigger position, the replay badge window, the trim clamps
// and the time labels. Pure; main thread or any.

inline constexpr double kPreviewMinimumClipDurationMs = 500;
inline constexpr int kPreviewSpeedLevelCount = 7;

// The shuttle rate of a level 0...6: 1, 2, 3, 4, 5, 10, 15.
double previewSpeedRate(int level);
// "×2" for level 1; the caption of the speed buttons.
QString previewSpeedCaption(int level);

// A clip's range in whole ms: round(start) at least 0 (0 when not finite); round(end) at least 0
// (the in point when not finite).
struct PreviewClipRange {
    qint64 inMs = 0;
    qint64 outMs = 0;
};
PreviewClipRange previewClipRange(double startMs, double endMs);

// The speed factor at source time tMs on the slow-motion curve (linear ramps in source time).
double slowMotionSpeedAt(double tMs, qint64 inMs, qint64 outMs, const SlowMotionConfig& slow);

// Where the main (slow) pass shows source time tMs on the clip's output timeline: the repeats
// cleared, plus the clip's length when a replay comes before it, as the export lays it.
double detailedEditMainPassOutputMs(qint64 tMs, qint64 inMs, qint64 outMs,
                                    const DetailedEditConfig& config);

// How long the badge shows from the start of a replay pass: 0 for an empty clip, else 33.75 %
// of the clip kept within 2.7 ... 8.1 s.
qint64 previewReplayBadgeWindowMs(qint64 inMs, qint64 outMs);

// The trim state a freshly loaded clip starts from.
struct PreviewTrimState {
    double currentStartMs = 0;
    double currentEndMs = 0;
    double timelineUpperBoundMs = 0;
    double zoomStartClip = 0;
    double zoomEndClip = 1000;
};
PreviewTrimState previewLoadedRange(double inMs, double outMs, double originalStartMs,
                                    double originalEndMs, double durationMs);

// A dragged in point kept at least the minimum before the out point and inside the timeline.
double previewClampedTrimStart(double proposedMs, double currentEndMs, double upperBoundMs);
double previewClampedTrimEnd(double proposedMs, double currentStartMs, double upperBoundMs);

// "%02d:%02d" of whole seconds s (minutes not wrapped).
QString previewMinutesSecondsText(qint64 seconds);
// The range editor's tags: ms truncated, at least 0.
QString previewTimelineLabel(double ms);
// The two time labels, one rule for both, so that a playhead on the out point reads as the
// out point: ms rounded to whole milliseconds (halves away from zero), at least 0 (0 when not
// finite), then cut to whole seconds.
QString previewClockLabel(double ms);

// x to the nearest whole number, halves away from zero; none when not finite.
std::optional<qint64> previewRounded(double value);
