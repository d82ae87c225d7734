// The preview's playback arithmetic: rate curve, trim clamps, loaded ranges, labels.

#include "export/DetailedEditTimeMapping.h"
#include "production/preview/PreviewPlaybackMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SlowMotionConfig slow(qint64 startMs, qint64 endMs, qint64 rampMs)
{
    return SlowMotionConfig{startMs, endMs, SlowMotionFactor::half, rampMs, false, false, false};
}

} // namespace

TEST(PreviewPlaybackMath, RateCurveOfTheTwelveSecondClip)
{
    struct Row {
        qint64 rampMs;
        double tMs;
        double speed;
    };
    const Row rows[] = {
        {1000, 0, 1.0},     {1000, 4000, 1.0},  {1000, 4500, 0.75}, {1000, 5000, 0.5},
        {1000, 6500, 0.5},  {1000, 8000, 0.5},  {1000, 8500, 0.75}, {1000, 9000, 1.0},
        {1000, 11000, 1.0}, {0, 4999, 1.0},     {0, 5000, 0.5},     {0, 8000, 0.5},
        {0, 8001, 1.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(slowMotionSpeedAt(row.tMs, 0, 12000, slow(5000, 8000, row.rampMs)),
                         row.speed)
            << "ramp " << row.rampMs << " at " << row.tMs;
}

// Freezes hold where the export shows them: in the main pass, after the replay before it and
// after the slowed stretch, never at the replay's own position of the same source time.
TEST(PreviewPlaybackMath, MainPassPositionFollowsTheOutputTimeline)
{
    DetailedEditConfig config;
    config.slowMotion = SlowMotionConfig{2000, 4000, SlowMotionFactor::half, 0, true, false, true};
    const qint64 in = 0;
    const qint64 out = 10000;
    // Source 6000 ms: replay 10000 + 2000 normal + 4000 slowed + 2000 normal.
    EXPECT_NEAR(detailedEditMainPassOutputMs(6000, in, out, config), 18000, 1);
    // The plain mapping puts that source time inside the replay pass.
    EXPECT_NEAR(detailedEditOutputMs(6000, in, out, config), 6000, 1);
    // Without a replay the main pass starts the output.
    config.slowMotion->repeatNormalBefore = false;
    EXPECT_NEAR(detailedEditMainPassOutputMs(6000, in, out, config), 8000, 1);
}

TEST(PreviewPlaybackMath, LoadedRangesKeepTheShortestClipAndTheZoomWindow)
{
    struct Row {
        double in, out, originalStart, originalEnd, duration;
        PreviewTrimState expected;
    };
    const Row rows[] = {
        // 10 s to 15 s of a 10-minute video: window 0 ... 45 000.
        {10000, 15000, 10000, 15000, 600000, {10000, 15000, 600000, 0, 45000}},
        // Ending under a second before the end: the timeline reaches 1000 ms past the out.
        {599500, 600000, 599500, 600000, 600000, {599500, 600000, 601000, 569500, 601000}},
        // An out before the in is raised to the shortest clip.
        {5000, 5100, 5000, 5100, 60000, {5000, 5500, 60000, 0, 35100}},
        // A negative in starts at 0.
        {-300, 2000, 0, 2000, 60000, {0, 2000, 60000, 0, 32000}},
    };
    for (const Row& row : rows) {
        const PreviewTrimState s =
            previewLoadedRange(row.in, row.out, row.originalStart, row.originalEnd, row.duration);
        EXPECT_DOUBLE_EQ(s.currentStartMs, row.expected.currentStartMs);
        EXPECT_DOUBLE_EQ(s.currentEndMs, row.expected.currentEndMs);
        EXPECT_DOUBLE_EQ(s.timelineUpperBoundMs, row.expected.timelineUpperBoundMs);
        EXPECT_DOUBLE_EQ(s.zoomStartClip, row.expected.zoomStartClip);
        EXPECT_DOUBLE_EQ(s.zoomEndClip, row.expected.zoomEndClip);
    }
}

TEST(PreviewPlaybackMath, TrimClamps)
{
    // The in handle stops 500 ms before the out, never below 0; on a timeline shorter than
    // 500 ms it stays at 0.
    EXPECT_DOUBLE_EQ(previewClampedTrimStart(20000, 17500, 60000), 17000);
    EXPECT_DOUBLE_EQ(previewClampedTrimStart(-40, 17500, 60000), 0);
    EXPECT_DOUBLE_EQ(previewClampedTrimStart(300, 400, 400), 0);
    // The out handle stops 500 ms after the in and at the timeline's end.
    EXPECT_DOUBLE_EQ(previewClampedTrimEnd(11000, 12000, 60000), 12500);
    EXPECT_DOUBLE_EQ(previewClampedTrimEnd(70000, 12000, 60000), 60000);
}

TEST(PreviewPlaybackMath, LabelsAndCaptions)
{
    // The time labels cut whole seconds from whole milliseconds, as the clip's out point is.
    EXPECT_EQ(previewClockLabel(59400), "00:59");
    EXPECT_EQ(previewClockLabel(59600), "00:59");
    EXPECT_EQ(previewClockLabel(59999.6), "01:00");
    EXPECT_EQ(previewClockLabel(-5), "00:00");
    EXPECT_EQ(previewClockLabel(std::nan("")), "00:00");
    EXPECT_EQ(previewTimelineLabel(59999), "00:59");
    EXPECT_EQ(previewTimelineLabel(-5), "00:00");
    EXPECT_EQ(previewMinutesSecondsText(75), "01:15");
    EXPECT_EQ(previewMinutesSecondsText(3725), "62:05"); // minutes are not wrapped
    const QStringList captions{"×1", "×2", "×3", "×4", "×5", "×10", "×15"};
    for (int level = 0; level < kPreviewSpeedLevelCount; ++level)
        EXPECT_EQ(previewSpeedCaption(level), captions[level]);
    EXPECT_EQ(previewReplayBadgeWindowMs(0, 0), 0);
    EXPECT_EQ(previewReplayBadgeWindowMs(0, 4000), 2700);
    EXPECT_EQ(previewReplayBadgeWindowMs(0, 12000), 4050);
    EXPECT_EQ(previewReplayBadgeWindowMs(0, 60000), 8100);
}

TEST(PreviewPlaybackMath, ClipRangeOfNonFiniteTimes)
{
    const PreviewClipRange nan = previewClipRange(std::nan(""), std::nan(""));
    EXPECT_EQ(nan.inMs, 0);
    EXPECT_EQ(nan.outMs, 0);
    const PreviewClipRange half = previewClipRange(1000.5, std::numeric_limits<double>::infinity());
    EXPECT_EQ(half.inMs, 1001);
    EXPECT_EQ(half.outMs, 1001);
}
