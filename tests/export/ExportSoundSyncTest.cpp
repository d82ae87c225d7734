// A clip with slow motion, ramps, a held frame and a replay, written as a clip and as a montage
// piece and read back frame by frame and click by click: every click of a source that clicks at
// each whole second sounds within one frame of the first frame whose picture shows that second.

#include "export/DetailedEditExportPlan.h"
#include "export/ExportOptions.h"
#include "export/FFmpegRunner.h"
#include "export/MontageConcatenation.h"
#include "export/MontageExportRun.h"
#include "export/ProductionItemExport.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaAsset.h"
#include "support/CameraShapeVideos.h"
#include "support/ExportReadBack.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSourceFps = 25.0;
constexpr qint64 kClipInMs = 500;
constexpr qint64 kClipOutMs = 8500;

// Slowed (to half unless told; ramped over rampMs) and replayed after, a frame held at an output
// time.
DetailedEditConfig slowedEdit(qint64 slowStartMs, qint64 slowEndMs, qint64 rampMs,
                              qint64 freezeAtMs, qint64 freezeMs,
                              SlowMotionFactor factor = SlowMotionFactor::half)
{
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = slowStartMs;
    slow.slowEndMs = slowEndMs;
    slow.factor = factor;
    slow.rampMs = rampMs;
    slow.repeatNormalAfter = true;
    slow.showReplayBadge = false; // the badge would cover the counter
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = freezeAtMs;
    freeze.durationMs = freezeMs;
    config.freezeFrames = {freeze};
    return config;
}

// A click of the source where the plan plays it, on the output clock.
struct PlannedClick {
    double sourceSeconds;
    double outputSeconds;
};

// The source clicks at firstSeconds and every whole second after it.
QList<PlannedClick> plannedClicks(const DetailedEditExportPlan& plan, double offsetSeconds,
                                  double firstSeconds = 0)
{
    QList<PlannedClick> clicks;
    for (const ExportTimelinePiece& piece : plan.pieces) {
        if (piece.kind != ExportTimelinePiece::Kind::play)
            continue;
        const double start = piece.sourceStartMs / 1000.0;
        for (double at = firstSeconds + std::ceil(start - firstSeconds - 1e-9);
             at * 1000 < piece.sourceEndMs; at += 1) {
            clicks << PlannedClick{at, offsetSeconds + timelineSeconds(piece.outputStartTicks) +
                                           (at - start) / piece.speed};
        }
    }
    return clicks;
}

// Each click is heard within one frame of the first frame, near its planned time, that shows
// its second of the source.
void expectClicksWithTheirFrames(const QString& file, const QList<int>& counters,
                                 const QList<PlannedClick>& planned, double fps)
{
    const QList<double> heard = CameraShapeVideos::clickSeconds(file);
    ASSERT_FALSE(counters.isEmpty());
    QStringList heardText;
    for (const double seconds : heard)
        heardText << QString::number(seconds, 'f', 3);
    ASSERT_EQ(heard.size(), planned.size()) << "clicks at " << heardText.join(u' ').toStdString();
    for (qsizetype i = 0; i < planned.size(); ++i) {
        const int wanted = int(std::lround(planned[i].sourceSeconds * kSourceFps));
        const int near = int(std::lround(planned[i].outputSeconds * fps));
        int first = -1;
        for (int n = std::max(near - 3, 0); n <= near + 3 && n < counters.size(); ++n) {
            if (counters[n] == wanted && (n == 0 || counters[n - 1] != wanted)) {
                first = n;
                break;
            }
        }
        ASSERT_GE(first, 0) << "no frame shows second " << planned[i].sourceSeconds << " near "
                            << planned[i].outputSeconds << " s";
        EXPECT_NEAR(heard[i], first / fps, 1.0 / fps + 1e-3)
            << "the click of second " << planned[i].sourceSeconds << " (frame " << first << ")";
    }
}

// Every frame of the item from a frame of the file on shows the source frame its plan puts there.
void expectEveryFrameAsPlanned(const QList<int>& counters, int from,
                               const DetailedEditExportPlan& plan, double fps)
{
    const int frames = int(std::llround(timelineSeconds(plan.totalTicks) * fps));
    ASSERT_GE(counters.size(), from + frames);
    int wrong = 0;
    QString firstWrong;
    for (int n = 0; n < frames; ++n) {
        const int wanted = ExportReadBack::plannedFrame(plan.pieces, n / fps, kSourceFps);
        if (counters[from + n] != wanted && wrong++ == 0)
            firstWrong = QStringLiteral("frame %1 of the item shows %2, planned %3")
                             .arg(n)
                             .arg(counters[from + n])
                             .arg(wanted);
    }
    EXPECT_EQ(wrong, 0) << firstWrong.toStdString();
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
        item.detailedEdit = slowedEdit(3000, 5500, 400, 1700, 1000);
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
    const QList<int> counters = ExportReadBack::frameCounters(clip);
    expectClicksWithTheirFrames(clip, counters, plannedClicks(plan, 0), kSourceFps);
    expectEveryFrameAsPlanned(counters, 0, plan, kSourceFps);
}

// The slower speeds, whose sound goes through two atempo stages (a quarter) or one at a speed
// near 1, with and without ramps, as a clip and at the montage's rate.
TEST_F(ExportSoundSyncTest, ClicksSoundWithTheirFramesAtEverySlowSpeed)
{
    struct Row {
        const char* name;
        SlowMotionFactor factor;
        qint64 rampMs;
        int framesPerSecond; // 0: the source's
    };
    const Row rows[] = {
        {"a quarter", SlowMotionFactor::quarter, 0, 0},
        {"a quarter, ramped", SlowMotionFactor::quarter, 400, 0},
        {"a quarter, ramped, at the montage's rate", SlowMotionFactor::quarter, 400,
         kMontageFramesPerSecond},
        {"three quarters, ramped", SlowMotionFactor::threeQ, 300, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProductionItem slowed;
        slowed.id = QUuid::createUuid();
        slowed.detailedEdit = slowedEdit(3000, 5500, row.rampMs, 1700, 1000, row.factor);
        const std::optional<DetailedEditExportPlan> slowedPlan =
            DetailedEditExportPlan::build(kClipInMs, kClipOutMs, *slowed.detailedEdit);
        ASSERT_TRUE(slowedPlan);
        ItemExportContext rowContext = context;
        rowContext.framesPerSecond = row.framesPerSecond;
        const double fps = row.framesPerSecond > 0 ? row.framesPerSecond : kSourceFps;
        const QString clip = path(QStringLiteral("slowed-%1.mp4").arg(&row - rows));
        ASSERT_TRUE(exportPreparedItem(rowContext, slowed, std::nullopt, video, kClipInMs,
                                       kClipOutMs, clip, false, true));
        const QList<int> counters = ExportReadBack::frameCounters(clip);
        expectClicksWithTheirFrames(clip, counters, plannedClicks(*slowedPlan, 0), fps);
        expectEveryFrameAsPlanned(counters, 0, *slowedPlan, fps);
    }
}

// A plain piece longer than 10 s, then the detailed one, at the montage's rate: cut by the program
// and joined by the join of finished pieces, and as the montage run writes a list that mixes them
// (both rendered by the engine with one setting) joined by the join that follows the pieces as
// they come, which copies them as they are.
TEST_F(ExportSoundSyncTest, AMontagePiecesClicksSoundWithTheirFrames)
{
    ProductionItem plain;
    plain.id = QUuid::createUuid();
    const qint64 plainInMs = 1500;
    const qint64 plainOutMs = 13500;
    context.framesPerSecond = kMontageFramesPerSecond;
    ItemExportContext mixed = context;
    mixed.options.resolution = ExportResolution::sd;
    mixed = montagePieceContext(mixed, {plain, item}, 2);
    // Without a detailed edit in the list, plain clips stay the program's cuts.
    EXPECT_FALSE(montagePieceContext(context, {plain, plain}, 2).composeEveryClip);
    for (const bool asRunWritesMixedLists : {false, true}) {
        SCOPED_TRACE(asRunWritesMixedLists ? "mixed list, joined as the pieces come"
                                           : "program's cut, joined at the end");
        const ItemExportContext& pieceContext = asRunWritesMixedLists ? mixed : context;
        // A cut by the program starts where the frame shown at its in point starts.
        const qint64 plainStartMs =
            asRunWritesMixedLists ? plainInMs : exportCutStartMs(video, plainInMs);
        ExportTimeline plainTimeline;
        plainTimeline.appendPlay(plainStartMs, plainStartMs + plainOutMs - plainInMs, 1.0,
                                 timelineTicksFromMs(plainOutMs - plainInMs));
        DetailedEditExportPlan plainPlan;
        plainPlan.pieces = plainTimeline.pieces;
        plainPlan.totalTicks = plainTimeline.totalTicks();
        const QStringList pieces = {path("clip_0.mp4"), path("clip_1.mp4")};
        ASSERT_TRUE(exportPreparedItem(pieceContext, plain, std::nullopt, video, plainInMs,
                                       plainOutMs, pieces[0], false, false));
        ASSERT_TRUE(exportPreparedItem(pieceContext, item, std::nullopt, video, kClipInMs,
                                       kClipOutMs, pieces[1], false, true));
        const QString montage = path(asRunWritesMixedLists ? "mixed.mp4" : "montage.mp4");
        if (asRunWritesMixedLists) {
            MontageJoinStream stream(folder, true, exportJoinSize(mixed.options.resolution));
            for (const QString& piece : pieces)
                stream.append(piece);
            ASSERT_TRUE(stream.finish(montage));
        } else {
            ASSERT_TRUE(concatenateMontage(pieces, montage, true, {160, 120}));
        }
        const double detailedStart = (plainOutMs - plainInMs) / 1000.0;
        QList<PlannedClick> planned = plannedClicks(plainPlan, 0);
        planned << plannedClicks(plan, detailedStart);
        const QList<int> counters = ExportReadBack::frameCounters(montage);
        expectClicksWithTheirFrames(montage, counters, planned, kMontageFramesPerSecond);
        expectEveryFrameAsPlanned(counters, 0, plainPlan, kMontageFramesPerSecond);
        expectEveryFrameAsPlanned(counters,
                                  int(std::lround(detailedStart * kMontageFramesPerSecond)), plan,
                                  kMontageFramesPerSecond);
    }
}

// The same over the shapes real cameras write (turned, odd widths, a transport stream's late
// clock, sound before or after the picture, a variable rate): a clip slowed over the click of the
// picture's second 1, held before it and replayed after it.
class ExportSoundSyncShapeTest : public ::testing::TestWithParam<CameraShape> {};

TEST_P(ExportSoundSyncShapeTest, ClicksSoundWithTheirFramesThroughSlowMotionHoldAndReplay)
{
    if (!locateFFprobe() || !locateFFmpeg())
        GTEST_SKIP() << "no ffmpeg";
    const CameraShape& shape = GetParam();
    const QString video = shape.path();
    ASSERT_FALSE(video.isEmpty());
    const double firstSeconds = shape.frameSeconds(0);
    // From just after the click of the picture's first instant (a late sound track has none).
    const qint64 inMs = qint64(std::ceil((firstSeconds + 0.1) * 1000.0));
    const qint64 outMs = inMs + 1850;
    ProductionItem item;
    item.id = QUuid::createUuid();
    const DetailedEditConfig edit = slowedEdit(inMs + 500, inMs + 1300, 0, 300, 500);
    item.detailedEdit = edit;
    const std::optional<DetailedEditExportPlan> plan =
        DetailedEditExportPlan::build(inMs, outMs, edit);
    ASSERT_TRUE(plan);
    ItemExportContext context;
    context.options.resolution = ExportResolution::original;
    context.options.mute = false;
    const QString clip = QDir(TestEnvironment::makeTempFolder()).filePath("clip.mp4");
    ASSERT_TRUE(
        exportPreparedItem(context, item, std::nullopt, video, inMs, outMs, clip, false, true));

    const QList<PlannedClick> planned = plannedClicks(*plan, 0, firstSeconds);
    ASSERT_FALSE(planned.isEmpty());
    const QList<double> heard = CameraShapeVideos::clickSeconds(clip);
    QStringList heardText;
    for (const double seconds : heard)
        heardText << QString::number(seconds, 'f', 3);
    ASSERT_EQ(heard.size(), planned.size()) << "clicks at " << heardText.join(u' ').toStdString();
    const MediaAsset asset = MediaAsset::load(clip);
    ASSERT_GT(asset.nominalFrameRate(), 0.0);
    const double frame = 1.0 / asset.nominalFrameRate();
    FrameGrabber grabber(clip);
    ASSERT_TRUE(grabber.isOpen());
    for (qsizetype i = 0; i < planned.size(); ++i) {
        EXPECT_NEAR(heard[i], planned[i].outputSeconds, frame + 1e-3)
            << "the click of " << planned[i].sourceSeconds << " s";
        EXPECT_NEAR(shape.frameNumberOfUpright(grabber.grab(heard[i])),
                    shape.frameShownAt(planned[i].sourceSeconds), 1)
            << "the frame with the click at " << heard[i] << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, ExportSoundSyncShapeTest,
                         ::testing::ValuesIn(CameraShapeVideos::shapes()),
                         [](const ::testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
