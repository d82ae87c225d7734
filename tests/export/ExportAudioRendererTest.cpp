// The sound of timelines with slowed, ramped and held pieces and replays, rendered without a
// picture: each click of a source that clicks at every whole second starts where the timeline
// plays that second, at every speed.

#include "export/DetailedEditExportPlan.h"
#include "export/ExportAudioRenderer.h"
#include "support/ExportReadBack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts of the runs of loud samples after at least 0.3 s of quiet, in seconds (the left channel).
QList<double> clickStarts(const std::vector<float>& interleaved)
{
    constexpr int rate = ExportAudioRenderer::kSampleRate;
    QList<double> starts;
    int64_t quietSince = 0;
    const int64_t count = int64_t(interleaved.size() / 2);
    for (int64_t i = 0; i < count; ++i) {
        if (std::abs(interleaved[size_t(i) * 2]) < 3000.0f / 32768.0f)
            continue;
        if (i - quietSince >= rate * 3 / 10)
            starts << double(i) / rate;
        quietSince = i + 1;
    }
    return starts;
}

// Where the timeline plays each whole second of the source, in output order.
QList<double> plannedClicks(const ExportTimeline& timeline)
{
    QList<double> clicks;
    for (const ExportTimelinePiece& piece : timeline.pieces) {
        if (piece.kind != ExportTimelinePiece::Kind::play)
            continue;
        for (int second = int(std::ceil(piece.sourceStartMs / 1000.0));
             second * 1000 < piece.sourceEndMs; ++second)
            clicks << timelineSeconds(piece.outputStartTicks) +
                          (second - piece.sourceStartMs / 1000.0) / piece.speed;
    }
    return clicks;
}

struct SpeedRow {
    const char* name;
    SlowMotionFactor factor;
    qint64 rampMs;
    double toleranceSeconds; // the filter smears a click over about a window (43 ms) / speed
};

TEST(ExportAudioRendererTest, EveryClickStartsWhereItsSecondPlays)
{
    const QString video = ExportReadBack::clickingCounterVideo();
    ASSERT_FALSE(video.isEmpty());
    const SpeedRow rows[] = {
        {"three quarters", SlowMotionFactor::threeQ, 0, 0.02},
        {"half", SlowMotionFactor::half, 0, 0.02},
        {"half with ramps", SlowMotionFactor::half, 600, 0.02},
        {"quarter", SlowMotionFactor::quarter, 300, 0.04},
    };
    for (const SpeedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Normal from 0.6 s, slowed over seconds 3 and 4, a hold after 1.2 s, a replay after.
        DetailedEditConfig config;
        SlowMotionConfig slow;
        slow.slowStartMs = 2700;
        slow.slowEndMs = 4300;
        slow.factor = row.factor;
        slow.rampMs = row.rampMs;
        slow.repeatNormalAfter = true;
        config.slowMotion = slow;
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = 1200;
        freeze.durationMs = 700;
        config.freezeFrames = {freeze};
        const std::optional<DetailedEditExportPlan> plan =
            DetailedEditExportPlan::build(600, 5600, config);
        ASSERT_TRUE(plan);
        ExportTimeline timeline;
        timeline.sourcePath = video;
        timeline.includeAudio = true;
        timeline.pieces = plan->pieces;

        MediaError error;
        const std::unique_ptr<ExportAudioRenderer> renderer =
            ExportAudioRenderer::open(timeline, &error);
        ASSERT_TRUE(renderer) << error.message.toStdString();
        std::vector<float> sound;
        ASSERT_TRUE(renderer->render([&](const float* samples, int count) {
            sound.insert(sound.end(), samples, samples + size_t(count) * 2);
            return true;
        }));
        EXPECT_EQ(int64_t(sound.size() / 2), timeline.totalTicks() * 16);

        const QList<double> planned = plannedClicks(timeline);
        const QList<double> heard = clickStarts(sound);
        ASSERT_EQ(heard.size(), planned.size());
        for (qsizetype i = 0; i < planned.size(); ++i)
            EXPECT_NEAR(heard[i], planned[i], row.toleranceSeconds) << "click " << i;
    }
}

} // namespace
