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
QList<double> plannedClickSeconds(const ExportTimeline& timeline)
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
    double toleranceSeconds; // the filter places a click by its window grid (21 ms) / speed
};

TEST(ExportAudioRendererTest, EveryClickStartsWhereItsSecondPlays)
{
    const QString video = ExportReadBack::clickingCounterVideo();
    ASSERT_FALSE(video.isEmpty());
    const SpeedRow rows[] = {
        {"three quarters", SlowMotionFactor::threeQ, 0, 0.02},
        {"half", SlowMotionFactor::half, 0, 0.02},
        {"half with ramps", SlowMotionFactor::half, 600, 0.02},
        {"quarter", SlowMotionFactor::quarter, 300, 0.025},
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

        const QList<double> planned = plannedClickSeconds(timeline);
        const QList<double> heard = clickStarts(sound);
        ASSERT_EQ(heard.size(), planned.size());
        for (qsizetype i = 0; i < planned.size(); ++i)
            EXPECT_NEAR(heard[i], planned[i], row.toleranceSeconds) << "click " << i;
    }
}

// A low tone (110 Hz, a low voice's pitch) slowed to a quarter and to half keeps its pitch: its
// power stays within a few hertz of 110 Hz.
TEST(ExportAudioRendererTest, ASlowedLowToneKeepsItsPitch)
{
    constexpr int rate = ExportAudioRenderer::kSampleRate;
    std::vector<float> tone(size_t(rate) * 2 * 2);
    for (size_t i = 0; i < tone.size() / 2; ++i)
        tone[i * 2] = tone[i * 2 + 1] = 0.5f * float(std::sin(2 * M_PI * 110.0 * double(i) / rate));
    for (const double speed : {0.25, 0.5}) {
        SCOPED_TRACE(speed);
        std::vector<float> slowed;
        ASSERT_TRUE(ExportAudioRenderer::stretchSamples(speed, tone, slowed));
        // One second from the steady middle, left channel.
        const size_t from = slowed.size() / 4 / 2 * 2;
        ASSERT_GE(slowed.size(), from + size_t(rate) * 2);
        double total = 0;
        for (int i = 0; i < rate; ++i)
            total += double(slowed[from + size_t(i) * 2]) * slowed[from + size_t(i) * 2];
        total /= rate;
        double nearTone = 0; // power at whole hertz around 110 Hz (Goertzel)
        for (int hertz = 102; hertz <= 118; ++hertz) {
            const double coefficient = 2 * std::cos(2 * M_PI * hertz / rate);
            double last = 0;
            double before = 0;
            for (int i = 0; i < rate; ++i) {
                const double next = slowed[from + size_t(i) * 2] + coefficient * last - before;
                before = last;
                last = next;
            }
            nearTone += 2 * (last * last + before * before - coefficient * last * before) /
                        (double(rate) * rate);
        }
        EXPECT_GT(nearTone / total, 0.9);
    }
}

} // namespace
