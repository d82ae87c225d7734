// A clip with slow motion, ramps, a held frame and a replay, written as a clip and as a montage
// piece and read back frame by frame and click by click: every click of a source that clicks at
// each whole second sounds within one frame of the first frame whose picture shows that second.

#include "export/DetailedEditExportPlan.h"
#include "export/FFmpegRunner.h"
#include "export/MontageConcatenation.h"
#include "export/ProductionItemExport.h"
#include "support/CameraShapeVideos.h"
#include "support/ExportReadBack.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSourceFps = 25.0;
constexpr qint64 kClipInMs = 500;
constexpr qint64 kClipOutMs = 8500;

DetailedEditConfig slowedEdit()
{
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 3000;
    slow.slowEndMs = 5500;
    slow.factor = SlowMotionFactor::half;
    slow.rampMs = 400;
    slow.repeatNormalAfter = true;
    slow.showReplayBadge = false; // the badge would cover the counter
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1700;
    freeze.durationMs = 1000;
    config.freezeFrames = {freeze};
    return config;
}

// A whole second of the source where the plan plays it, on the output clock.
struct PlannedClick {
    int sourceSecond;
    double outputSeconds;
};

QList<PlannedClick> plannedClicks(const DetailedEditExportPlan& plan, double offsetSeconds)
{
    QList<PlannedClick> clicks;
    for (const ExportTimelinePiece& piece : plan.pieces) {
        if (piece.kind != ExportTimelinePiece::Kind::play)
            continue;
        for (int second = int(std::ceil(piece.sourceStartMs / 1000.0));
             second * 1000 < piece.sourceEndMs; ++second) {
            clicks << PlannedClick{second, offsetSeconds + timelineSeconds(piece.outputStartTicks) +
                                               (second - piece.sourceStartMs / 1000.0) /
                                                   piece.speed};
        }
    }
    return clicks;
}

// Each click is heard within one frame of the first frame, near its planned time, that shows
// its second of the source.
void expectClicksWithTheirFrames(const QString& file, const QList<PlannedClick>& planned,
                                 double fps)
{
    const QList<double> heard = CameraShapeVideos::clickSeconds(file);
    const QList<int> counters = ExportReadBack::frameCounters(file);
    ASSERT_FALSE(counters.isEmpty());
    QStringList heardText;
    for (const double seconds : heard)
        heardText << QString::number(seconds, 'f', 3);
    ASSERT_EQ(heard.size(), planned.size()) << "clicks at " << heardText.join(u' ').toStdString();
    for (qsizetype i = 0; i < planned.size(); ++i) {
        const int wanted = int(std::lround(planned[i].sourceSecond * kSourceFps));
        const int near = int(std::lround(planned[i].outputSeconds * fps));
        int first = -1;
        for (int n = std::max(near - 3, 0); n <= near + 3 && n < counters.size(); ++n) {
            if (counters[n] == wanted && (n == 0 || counters[n - 1] != wanted)) {
                first = n;
                break;
            }
        }
        ASSERT_GE(first, 0) << "no frame shows second " << planned[i].sourceSecond << " near "
                            << planned[i].outputSeconds << " s";
        EXPECT_NEAR(heard[i], first / fps, 1.0 / fps + 1e-3)
            << "the click of second " << planned[i].sourceSecond << " (frame " << first << ")";
    }
}

class ExportSoundSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe() || !locateFFmpeg())
            GTEST_SKIP() << "no ffmpeg";
        video = ExportReadBack::clickingCounterVideo();
        ASSERT_FALSE(video.isEmpty());
        folder = TestEnvironment::makeTempFolder();
        context.options.resolution = ExportResolution::original;
        context.options.mute = false;
        item.id = QUuid::createUuid();
        item.detailedEdit = slowedEdit();
        const std::optional<DetailedEditExportPlan> built =
            DetailedEditExportPlan::build(kClipInMs, kClipOutMs, *item.detailedEdit);
        ASSERT_TRUE(built);
        plan = *built;
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    QString video;
    QString folder;
    ItemExportContext context;
    ProductionItem item;
    DetailedEditExportPlan plan;
};

TEST_F(ExportSoundSyncTest, AClipsClicksSoundWithTheirFrames)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(exportPreparedItem(context, item, std::nullopt, video, kClipInMs, kClipOutMs, clip,
                                   false, true));
    expectClicksWithTheirFrames(clip, plannedClicks(plan, 0), kSourceFps);
}

TEST_F(ExportSoundSyncTest, AMontagePiecesClicksSoundWithTheirFrames)
{
    // After a plain piece, at the montage's rate.
    context.framesPerSecond = kMontageFramesPerSecond;
    ProductionItem plain;
    plain.id = QUuid::createUuid();
    const QStringList pieces = {path("clip_0.mp4"), path("clip_1.mp4")};
    ASSERT_TRUE(exportPreparedItem(context, plain, std::nullopt, video, 1500, 3500, pieces[0],
                                   false, false));
    ASSERT_TRUE(exportPreparedItem(context, item, std::nullopt, video, kClipInMs, kClipOutMs,
                                   pieces[1], false, true));
    const QString montage = path("montage.mp4");
    ASSERT_TRUE(concatenateMontage(pieces, montage, true, {160, 120}));
    QList<PlannedClick> planned = {{2, 0.5}, {3, 1.5}};
    planned << plannedClicks(plan, 2.0);
    expectClicksWithTheirFrames(montage, planned, kMontageFramesPerSecond);
}

} // namespace
