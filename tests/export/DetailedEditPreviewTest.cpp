// The preview engine of the detailed-edit modal over a scripted player and a fake clock.

#include "FakeDetailedEditScheduler.h"
#include "support/FakeAppStatePlayer.h"

#include "export/DetailedEditModalModel.h"
#include "export/DetailedEditTimeMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTick = 1.0 / 30.0;

DetailedFreezeFrame freezeWithCanvasAt(qint64 outputTimeMs, qint64 durationMs)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = outputTimeMs;
    freeze.durationMs = durationMs;
    freeze.canvasSize = {1920, 1080};
    return freeze;
}

SlowMotionConfig slow(qint64 start, qint64 end, qint64 ramp, bool before = false,
                      bool after = false)
{
    SlowMotionConfig config;
    config.slowStartMs = start;
    config.slowEndMs = end;
    config.factor = SlowMotionFactor::half;
    config.rampMs = ramp;
    config.repeatNormalBefore = before;
    config.repeatNormalAfter = after;
    config.showReplayBadge = before || after;
    return config;
}

// A modal over a scripted player: the player's time moves by its rate at every tick of the fake
// clock, and the periodic observer fires with it.
struct Preview {
    std::shared_ptr<FakeAppStatePlayer> player = std::make_shared<FakeAppStatePlayer>();
    std::shared_ptr<FakeDetailedEditScheduler> clock =
        std::make_shared<FakeDetailedEditScheduler>();
    std::unique_ptr<DetailedEditModalModel> model;
    QList<QUuid> holdsBegun;
    QList<double> capturedSeconds; // where freeze pictures were asked for

    explicit Preview(std::optional<DetailedEditConfig> config, qint64 clipIn = 10000,
                     qint64 clipOut = 20000)
    {
        player->completeSeeksAtOnce = true;
        DetailedEditModalInputs inputs;
        inputs.context.item.id = QUuid::createUuid();
        inputs.context.item.detailedEdit = std::move(config);
        inputs.context.clipIn = clipIn;
        inputs.context.clipOut = clipOut;
        inputs.context.videoUrl = QUrl::fromLocalFile(QStringLiteral("/nowhere/clip.mp4"));
        inputs.player = player;
        inputs.scheduler = clock;
        inputs.captureFrame = [this](const QString&, double seconds) {
            capturedSeconds << seconds;
            return std::nullopt;
        };
        model = std::make_unique<DetailedEditModalModel>(std::move(inputs));
        model->preparePreview();
        player->becomeReady();
        clock->advance(0.15);
    }

    // Plays for the time: each tick moves the player by its rate and fires the observer. Forward
    // play stops at the end of the player's window, as a real player does, and says so.
    void run(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += kTick) {
            const bool holding = model->displayingFreeze().has_value() && model->isHoldPending();
            const double before = model->displayingFreeze() ? 1 : 0;
            player->time = std::max(0.0, player->time + player->rate() * kTick);
            clock->advance(kTick);
            const bool atWindowEnd =
                player->rate() > 0 && player->window && player->time >= player->window->second;
            if (atWindowEnd) {
                player->time = player->window->second;
                player->setRate(0);
            }
            player->tick(player->time);
            if (atWindowEnd)
                player->playToEnd();
            if (!holding && before == 0 && model->displayingFreeze() && model->isHoldPending())
                holdsBegun << model->displayingFreeze()->id;
        }
    }
};

TEST(DetailedEditPreviewTest, PreparesAtTheInPointAfterReadiness)
{
    Preview preview(std::nullopt);
    EXPECT_TRUE(preview.model->isPreviewReady());
    EXPECT_DOUBLE_EQ(preview.player->time, 10.0);
    EXPECT_EQ(preview.player->periodicIntervals, QList<double>{kTick});
    EXPECT_DOUBLE_EQ(preview.model->previewOutputMs(), 0);
    EXPECT_TRUE(preview.player->muted);
    EXPECT_FALSE(preview.model->hasSlowMotion());
    // The untouched defaults are seeded to the middle half of the clip.
    EXPECT_DOUBLE_EQ(preview.model->slowStartMs(), 12500);
    EXPECT_DOUBLE_EQ(preview.model->slowEndMs(), 17500);
}

TEST(DetailedEditPreviewTest, RatesFollowTheSlowMotionInTheMainPassOnly)
{
    DetailedEditConfig config;
    config.slowMotion = slow(12000, 15000, 1000);
    Preview preview(config);
    struct Row {
        double sourceMs;
        float rate;
    };
    const Row rows[] = {
        {10500, 1.0f},  {11000, 1.0f}, {11500, 0.75f}, {12000, 0.5f},  {13500, 0.5f},
        {15000, 0.5f},  {15500, 0.75f}, {16000, 1.0f},  {19000, 1.0f},
    };
    for (const Row& row : rows) {
        preview.player->time = row.sourceMs / 1000.0;
        EXPECT_NEAR(preview.model->effectivePreviewRate(1.0f), row.rate, 1e-5) << row.sourceMs;
        EXPECT_NEAR(preview.model->effectivePreviewRate(3.0f), 3 * row.rate, 1e-5)
            << row.sourceMs;
    }

    // Playing corrects the player's rate at each tick.
    preview.player->time = 11.9;
    preview.model->togglePreviewPlayback();
    preview.run(0.3);
    EXPECT_NEAR(preview.player->rate(), 0.5, 0.02);
}

TEST(DetailedEditPreviewTest, RampZeroPlaysTheFactorStrictlyInsideTheCore)
{
    DetailedEditConfig config;
    config.slowMotion = slow(12000, 15000, 0);
    Preview preview(config);
    for (auto [sourceMs, rate] : {std::pair{11999.0, 1.0f}, {12001.0, 0.5f}, {14999.0, 0.5f},
                                  {15001.0, 1.0f}}) {
        preview.player->time = sourceMs / 1000.0;
        EXPECT_FLOAT_EQ(preview.model->effectivePreviewRate(1.0f), rate) << sourceMs;
    }
}

TEST(DetailedEditPreviewTest, HoldsEachFreezeOncePerPassAndResumes)
{
    DetailedEditConfig config;
    const DetailedFreezeFrame freeze = freezeWithCanvasAt(2000, 1000);
    config.freezeFrames = {freeze};
    Preview preview(config);
    preview.model->togglePreviewPlayback();
    preview.run(2.2);
    ASSERT_TRUE(preview.model->displayingFreeze());
    EXPECT_EQ(preview.model->displayingFreeze()->id, freeze.id);
    EXPECT_EQ(preview.player->rate(), 0);
    EXPECT_NEAR(preview.player->time, 12.0, 0.001);
    const auto countdown = preview.model->freezeCountdown();
    ASSERT_TRUE(countdown);
    EXPECT_GT(countdown->remainingSeconds, 0.5);

    preview.run(1.2);
    EXPECT_FALSE(preview.model->displayingFreeze());
    EXPECT_EQ(preview.player->rate(), 1.0);
    EXPECT_GT(preview.model->previewOutputMs(), 3000);
    EXPECT_EQ(preview.holdsBegun, QList<QUuid>{freeze.id});

    // Playing on to the end of the pass: the freeze is not held again, and the clip rewinds.
    preview.run(8);
    EXPECT_EQ(preview.holdsBegun.size(), 1);
    EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
    EXPECT_DOUBLE_EQ(preview.player->time, 10.0);
}

// The pass ends a little before the out point; a freeze at the out point (behind an earlier hold,
// or where the clip ends slowed) is held first, on the clip's last frame, as the export holds
// it, and then the pass ends: rewound, or on into the replay after.
TEST(DetailedEditPreviewTest, HoldsAFreezeAtTheOutPointBeforeThePassEnds)
{
    struct Row {
        const char* name;
        std::optional<SlowMotionConfig> slow;
        QList<DetailedFreezeFrame> freezes;
        double untilHeldSeconds;
        DetailedEditClipPhase after;
    };
    const DetailedFreezeFrame early = freezeWithCanvasAt(2000, 1000);
    const Row rows[] = {
        {"plain", std::nullopt, {freezeWithCanvasAt(10000, 1000)}, 10.2,
         DetailedEditClipPhase::main},
        {"behind an earlier hold", std::nullopt, {early, freezeWithCanvasAt(11000, 1000)}, 11.2,
         DetailedEditClipPhase::main},
        {"slowed to the out point, replayed after", slow(18000, 20000, 0, false, true),
         {freezeWithCanvasAt(12000, 1000)}, 12.2, DetailedEditClipPhase::repeatAfter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DetailedEditConfig config;
        config.slowMotion = row.slow;
        config.freezeFrames = row.freezes;
        Preview preview(config);
        preview.model->togglePreviewPlayback();
        preview.run(row.untilHeldSeconds);
        ASSERT_TRUE(preview.model->displayingFreeze());
        EXPECT_EQ(preview.model->displayingFreeze()->id, row.freezes.last().id);
        EXPECT_TRUE(preview.model->isHoldPending());
        EXPECT_LT(preview.player->time, 20.0);
        EXPECT_GT(preview.player->time, 19.99);

        preview.run(1.2);
        EXPECT_FALSE(preview.model->displayingFreeze());
        EXPECT_EQ(preview.model->previewClipPhase(), row.after);
        QList<QUuid> ids;
        for (const DetailedFreezeFrame& freeze : row.freezes)
            ids << freeze.id;
        EXPECT_EQ(preview.holdsBegun, ids);
        if (row.after == DetailedEditClipPhase::main) {
            EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
            EXPECT_DOUBLE_EQ(preview.player->time, 10.0);
        } else {
            EXPECT_TRUE(preview.model->isPreviewPlaybackActive());
            EXPECT_LT(preview.player->time, 10.5);
        }
    }
}

// A freeze added with the playhead at the out point takes the clip's last frame as its picture.
TEST(DetailedEditPreviewTest, AFreezeAddedAtTheOutPointCapturesTheLastFrame)
{
    Preview preview(std::nullopt);
    for (const qint64 sourceMs : {qint64(15000), qint64(20000)}) {
        preview.model->scrubToSource(sourceMs);
        preview.model->addFreezeFrameAtPlayhead();
    }
    ASSERT_EQ(preview.capturedSeconds.size(), 2);
    EXPECT_DOUBLE_EQ(preview.capturedSeconds[0], 15.0);
    EXPECT_LT(preview.capturedSeconds[1], 20.0);
    EXPECT_GT(preview.capturedSeconds[1], 19.99);
}

TEST(DetailedEditPreviewTest, ClockStaysInTheMainPassWithAReplayBefore)
{
    // The freeze sits in the main pass (after the 10 s replay): it must hold while main plays.
    DetailedEditConfig config;
    config.slowMotion = slow(16000, 18000, 0, true, false);
    const DetailedFreezeFrame freeze = freezeWithCanvasAt(12000, 500);
    config.freezeFrames = {freeze};
    Preview preview(config);
    EXPECT_DOUBLE_EQ(preview.model->previewOutputMs(), 10000);

    preview.model->togglePreviewPlayback();
    EXPECT_EQ(preview.model->previewClipPhase(), DetailedEditClipPhase::repeatBefore);
    EXPECT_TRUE(preview.model->shouldShowReplayBadge());
    preview.run(10.1);
    EXPECT_EQ(preview.model->previewClipPhase(), DetailedEditClipPhase::main);
    EXPECT_FALSE(preview.model->shouldShowReplayBadge());
    preview.run(2.2);
    EXPECT_EQ(preview.holdsBegun, QList<QUuid>{freeze.id});

    // A freeze added at a stopped playhead lands in the main pass too.
    preview.model->stopPreviewPlayback();
    preview.model->scrubToSource(15000);
    EXPECT_NEAR(preview.model->previewOutputMs(), 15500, 1);
    preview.model->addFreezeFrameAtPlayhead();
    const DetailedEditConfig saved = preview.model->currentEditConfig();
    ASSERT_EQ(saved.freezeFrames.size(), 2);
    const auto pieces = planDetailedEditSegments(10000, 20000, saved);
    int holds = 0;
    for (const OutputSegment& piece : pieces)
        holds += piece.kind == OutputSegment::Kind::freezeHold;
    EXPECT_EQ(holds, 2);
}

TEST(DetailedEditPreviewTest, SwitchingTheReplayBeforeMovesTheFreezes)
{
    DetailedEditConfig config;
    config.slowMotion = slow(16000, 18000, 0);
    config.freezeFrames = {freezeWithCanvasAt(3000, 500)};
    Preview preview(config);
    preview.model->setRepeatBefore(true);
    EXPECT_EQ(preview.model->freezeFrames().first().outputTimeMs, 13000);
    preview.model->setRepeatBefore(false);
    EXPECT_EQ(preview.model->freezeFrames().first().outputTimeMs, 3000);
    // The replay counts only with slow motion: removing it moves them back as well.
    preview.model->setRepeatBefore(true);
    preview.model->setHasSlowMotion(false);
    EXPECT_EQ(preview.model->freezeFrames().first().outputTimeMs, 3000);
}

TEST(DetailedEditPreviewTest, PlaysThreePassesAndEndsInTheRepeatAfter)
{
    DetailedEditConfig config;
    config.slowMotion = slow(12000, 14000, 500, true, true);
    Preview preview(config, 10000, 16000);
    preview.model->togglePreviewPlayback();
    QList<DetailedEditClipPhase> phases{preview.model->previewClipPhase()};
    double lastClock = 0;
    for (int i = 0; i < 30 * 30 && preview.model->isPreviewPlaybackActive(); ++i) {
        preview.run(kTick);
        if (phases.last() != preview.model->previewClipPhase())
            phases << preview.model->previewClipPhase();
        if (preview.model->isPreviewPlaybackActive())
            lastClock = preview.model->previewOutputMs();
    }
    EXPECT_EQ(phases, (QList<DetailedEditClipPhase>{DetailedEditClipPhase::repeatBefore,
                                                    DetailedEditClipPhase::main,
                                                    DetailedEditClipPhase::repeatAfter}));
    EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
    EXPECT_DOUBLE_EQ(preview.player->time, 10.0);
    const double total = double(detailedEditOutputDurationMs(10000, 16000, config));
    EXPECT_NEAR(lastClock, total, 80);
}

TEST(DetailedEditPreviewTest, ThePlayersWindowIsTheClipAndItsEndsEndThePass)
{
    DetailedEditConfig config;
    config.slowMotion = slow(12000, 14000, 0, false, true);
    Preview preview(config);
    EXPECT_EQ(preview.player->window, std::make_pair(10.0, 20.0));
    // The player stops on the clip's last frame by itself: the replay after plays from the in.
    preview.model->togglePreviewPlayback();
    preview.player->time = 20.0;
    preview.player->setRate(0);
    preview.player->tick(20.0);
    preview.player->playToEnd();
    EXPECT_EQ(preview.model->previewClipPhase(), DetailedEditClipPhase::repeatAfter);
    EXPECT_DOUBLE_EQ(preview.player->seeks.last().seconds, 10.0);
    EXPECT_EQ(preview.player->rate(), 1.0);
    // Backwards it stops on the first frame by itself.
    preview.player->time = 11.0;
    preview.model->cycleReverseSpeed(); // from normal play: reverse at 2
    EXPECT_EQ(preview.model->reverseSpeedLabel(), QStringLiteral("×2"));
    preview.player->time = 10.0;
    preview.player->setRate(0);
    preview.player->tick(10.0);
    preview.player->playBackToStart();
    EXPECT_EQ(preview.model->speedMode(), ModalSpeedMode::normal());
    EXPECT_EQ(preview.model->reverseSpeedLabel(), QStringLiteral("×1"));
}

TEST(DetailedEditPreviewTest, ReverseStopsAtTheInPointNativeOrSimulated)
{
    for (const bool native : {true, false}) {
        Preview preview(std::nullopt);
        preview.player->reversible = native;
        preview.player->time = 11.0;
        preview.model->cycleReverseSpeed();
        preview.model->cycleReverseSpeed(); // 3x
        EXPECT_EQ(preview.model->reverseSpeedLabel(), QStringLiteral("×3"));
        EXPECT_TRUE(preview.model->isPreviewPlaybackActive());
        if (!native) {
            preview.run(0.08);
            EXPECT_NEAR(preview.player->time, 10.76, 0.002);
        }
        preview.run(1.0);
        EXPECT_FALSE(preview.model->isPreviewPlaybackActive()) << native;
        EXPECT_DOUBLE_EQ(preview.player->time, 10.0) << native;
        EXPECT_EQ(preview.model->speedMode(), ModalSpeedMode::normal()) << native;
        EXPECT_EQ(preview.model->reverseSpeedLabel(), QStringLiteral("×1"));
    }
}

TEST(DetailedEditPreviewTest, ReverseAtTheInPointPlaysNothing)
{
    Preview preview(std::nullopt);
    preview.player->time = 10.05;
    preview.model->cycleReverseSpeed();
    EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
    EXPECT_EQ(preview.model->speedMode(), ModalSpeedMode::normal());
}

TEST(DetailedEditPreviewTest, PausingDuringAHoldStaysPaused)
{
    DetailedEditConfig config;
    const DetailedFreezeFrame freeze = freezeWithCanvasAt(1000, 1000);
    config.freezeFrames = {freeze};
    Preview preview(config);
    preview.model->togglePreviewPlayback();
    preview.run(1.2);
    ASSERT_TRUE(preview.model->displayingFreeze());
    ASSERT_TRUE(preview.model->isHoldPending());

    preview.model->togglePreviewPlayback(); // the pause button during the hold
    preview.run(3);
    EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
    EXPECT_EQ(preview.player->rate(), 0);
    EXPECT_TRUE(preview.model->displayingFreeze());

    // Playing again goes on after the hold, without holding it a second time.
    preview.model->togglePreviewPlayback();
    EXPECT_FALSE(preview.model->displayingFreeze());
    preview.run(1);
    EXPECT_TRUE(preview.model->isPreviewPlaybackActive());
    EXPECT_GT(preview.model->previewOutputMs(), 2000);
    EXPECT_EQ(preview.holdsBegun.size(), 1);
}

TEST(DetailedEditPreviewTest, SpeedCyclingAndFrameSteps)
{
    Preview preview(std::nullopt);
    QStringList labels;
    for (int i = 0; i < 7; ++i) {
        preview.model->cycleForwardSpeed();
        labels << preview.model->forwardSpeedLabel();
    }
    EXPECT_EQ(labels, (QStringList{"×2", "×3", "×4", "×5", "×10", "×15", "×1"}));
    preview.player->time = 11.0;
    preview.model->cycleReverseSpeed();
    EXPECT_EQ(preview.model->speedMode(), ModalSpeedMode::normal());
    EXPECT_TRUE(preview.model->isPreviewPlaybackActive());

    // Steps of 40 ms at the fallback 25 fps (the fake reports 25), held inside the clip.
    preview.player->frameRate = 0;
    preview.model->stepModalFrame(true);
    EXPECT_FALSE(preview.model->isPreviewPlaybackActive());
    EXPECT_NEAR(preview.player->time, 11.04, 1e-9);
    preview.player->time = 10.0;
    preview.model->stepModalFrame(false);
    EXPECT_DOUBLE_EQ(preview.player->time, 10.0);
    preview.player->time = 20.0;
    preview.model->stepModalFrame(true);
    EXPECT_DOUBLE_EQ(preview.player->time, 20.0);
}

TEST(DetailedEditPreviewTest, AVideoThatNeverBecomesReadyStillEditsAndSaves)
{
    auto clock = std::make_shared<FakeDetailedEditScheduler>();
    auto player = std::make_shared<FakeAppStatePlayer>();
    std::optional<DetailedEditConfig> saved;
    DetailedEditModalInputs inputs;
    inputs.context.clipIn = 0;
    inputs.context.clipOut = 8000;
    inputs.player = player;
    inputs.scheduler = clock;
    inputs.onSave = [&](const DetailedEditConfig& config) { saved = config; };
    DetailedEditModalModel model(std::move(inputs));
    model.preparePreview();
    clock->advance(5);
    EXPECT_FALSE(model.isPreviewReady());
    model.togglePreviewPlayback();
    model.stepModalFrame(true);
    model.addSlowMotionAtPlayhead();
    model.saveEditing();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->slowMotion);
    // The frame step moved the playhead one frame (40 ms at the fallback 25 fps).
    EXPECT_EQ(saved->slowMotion->slowStartMs, 40);
    EXPECT_EQ(saved->slowMotion->slowEndMs, 3040);
    model.tearDownPreview();
    EXPECT_EQ(player->statusObserverCount(), 0);
    EXPECT_EQ(player->tickObserverCount(), 0);

    // Without any player the modal edits all the same.
    DetailedEditModalInputs bare;
    bare.context.clipIn = 500;
    bare.context.clipOut = 400; // in after out
    bare.scheduler = clock;
    DetailedEditModalModel without(std::move(bare));
    without.preparePreview();
    without.togglePreviewPlayback();
    without.addFreezeFrameAtPlayhead();
    without.addSlowMotionAtPlayhead();
    EXPECT_EQ(without.freezeFrames().size(), 1);
    EXPECT_EQ(detailedEditOutputDurationMs(500, 400, without.currentEditConfig()), 0);
}

} // namespace

namespace {

FreezeFrameObject drawing(FreezeFrameObjectType type, const QString& colorHex)
{
    FreezeFrameObject object;
    object.id = QUuid::createUuid();
    object.type = type;
    object.position = {0.5, 0.5};
    object.size = {0.1, 0.1};
    object.colorHex = colorHex;
    return object;
}

TEST(DetailedEditInspectorTest, TextSizeAndThicknessScales)
{
    struct SizeRow {
        double display;
        double fraction;
    };
    for (const SizeRow& row : {SizeRow{2, 0.02}, SizeRow{3, 0.03}, SizeRow{4, 0.04},
                               SizeRow{10, 0.1}, SizeRow{12, 0.12}, SizeRow{1.5, 0.02},
                               SizeRow{20, 0.12}})
        EXPECT_NEAR(freezeTextSizeFraction(row.display), row.fraction, 1e-12) << row.display;
    struct StrokeRow {
        std::optional<double> width;
        double step;
    };
    for (const StrokeRow& row : {StrokeRow{std::nullopt, (0.0035 - 0.001) / 0.019 * 11 + 1},
                                 StrokeRow{0.001, 1}, StrokeRow{0.02, 12}, StrokeRow{3.0, 3},
                                 StrokeRow{30.0, 12}})
        EXPECT_NEAR(freezeStrokeStep(row.width), row.step, 1e-9);
    EXPECT_DOUBLE_EQ(freezeStrokeFractionForStep(1), 0.001);
    EXPECT_NEAR(freezeStrokeFractionForStep(12), 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(freezeStrokeFractionForStep(0), 0.001);
}

// Controls name their freeze frame by id: a list that changed under them still gets the edit on
// the right frame.
TEST(DetailedEditInspectorTest, ControlsAddressFreezeFramesById)
{
    DetailedEditConfig config;
    DetailedFreezeFrame first = freezeWithCanvasAt(1000, 1000);
    DetailedFreezeFrame second = freezeWithCanvasAt(3000, 1000);
    FreezeFrameObject text = drawing(FreezeFrameObjectType::text, "#FFFFFF");
    FreezeFrameObject oldText = drawing(FreezeFrameObjectType::text, "#FFFFFF");
    oldText.fontSize = 40; // canvas pixels of an older file
    second.objects = {text, oldText};
    second.canvasSize = {1, 1}; // no canvas to convert pixels against: stored sizes stay
    config.freezeFrames = {first, second};
    Preview preview(config);
    DetailedEditModalModel& model = *preview.model;
    EXPECT_DOUBLE_EQ(model.textSizeSliderValue(second.id, text.id), 4);
    EXPECT_DOUBLE_EQ(model.textSizeSliderValue(second.id, oldText.id), 10);
    EXPECT_DOUBLE_EQ(model.textSizeSliderValue(first.id, text.id), 4);

    // The first freeze goes while the size control of the second is still on screen.
    model.removeFreezeFrame(first.id);
    model.setFreezeObjectFontSize(second.id, oldText.id, freezeTextSizeFraction(11));
    const auto edited = model.freezeFrame(second.id);
    ASSERT_TRUE(edited);
    EXPECT_NEAR(*edited->objects[1].fontSize, 0.11, 1e-12);
    EXPECT_FALSE(edited->objects[0].fontSize.has_value());
    model.setFreezeObjectFontSize(first.id, text.id, 0.05); // gone: nothing changes
    EXPECT_FALSE(model.freezeFrame(second.id)->objects[0].fontSize.has_value());
}

TEST(DetailedEditInspectorTest, ObjectRowsSelectEditAndDelete)
{
    DetailedEditConfig config;
    DetailedFreezeFrame freeze = freezeWithCanvasAt(1000, 1000);
    const FreezeFrameObject arrow = drawing(FreezeFrameObjectType::arrow, "#00FF00");
    const FreezeFrameObject text = drawing(FreezeFrameObjectType::text, "#0080FF");
    freeze.objects = {arrow, text};
    config.freezeFrames = {freeze};
    Preview preview(config);
    DetailedEditModalModel& model = *preview.model;
    model.selectFreezeEffect(freeze.id);
    model.setAnnotationTool(FreezeFrameAnnotationTool::circle);

    model.handleAnnotationObjectRowTap(freeze.id, arrow.id, false);
    EXPECT_EQ(model.selectedAnnotationObjectIds(), QSet<QUuid>{arrow.id});
    EXPECT_EQ(model.annotationTool(), FreezeFrameAnnotationTool::move);
    EXPECT_EQ(model.annotationColorHex(), QStringLiteral("#00FF00"));
    model.handleAnnotationObjectRowTap(freeze.id, text.id, true);
    EXPECT_EQ(model.selectedAnnotationObjectIds(), (QSet<QUuid>{arrow.id, text.id}));
    EXPECT_EQ(model.annotationColorHex(), QStringLiteral("#00FF00"));
    model.handleAnnotationObjectRowTap(freeze.id, arrow.id, true);
    EXPECT_EQ(model.selectedAnnotationObjectIds(), QSet<QUuid>{text.id});
    EXPECT_EQ(model.annotationColorHex(), QStringLiteral("#00FF00")); // not the tapped one alone
    model.handleAnnotationObjectRowTap(freeze.id, text.id, false);
    EXPECT_EQ(model.annotationColorHex(), QStringLiteral("#0080FF"));

    model.editAnnotationObjectFromRow(freeze.id, arrow.id);
    EXPECT_FALSE(model.annotationTextEditId());
    model.editAnnotationObjectFromRow(freeze.id, text.id);
    EXPECT_EQ(model.annotationTextEditId(), text.id);
    model.applyAnnotationText(freeze.id, text.id, QStringLiteral("  Tiro  "));
    EXPECT_EQ(model.freezeFrame(freeze.id)->objects[1].text, QStringLiteral("  Tiro  "));

    // Deleting with Delete: the drawings first, then the freeze frame itself.
    const int signal = model.annotationDeleteSignal();
    model.handleKeyCommand(DetailedEditKeyCommand::deleteSelection);
    EXPECT_EQ(model.annotationDeleteSignal(), signal + 1);
    EXPECT_EQ(model.freezeFrames().size(), 1);
    model.deleteAnnotationObject(freeze.id, text.id);
    EXPECT_TRUE(model.selectedAnnotationObjectIds().isEmpty());
    ASSERT_EQ(model.freezeFrame(freeze.id)->objects.size(), 1);
    model.handleKeyCommand(DetailedEditKeyCommand::deleteSelection);
    EXPECT_TRUE(model.freezeFrames().isEmpty());
    EXPECT_FALSE(model.selectedEffect());
}

TEST(DetailedEditInspectorTest, LoadingAndSavingTheEdit)
{
    // Without slow motion the range is seeded to the middle half; values are rounded on save.
    Preview preview(std::nullopt, 10000, 18000);
    DetailedEditModalModel& model = *preview.model;
    EXPECT_DOUBLE_EQ(model.slowStartMs(), 12000);
    EXPECT_DOUBLE_EQ(model.slowEndMs(), 16000);
    EXPECT_DOUBLE_EQ(model.rampMs(), 400);
    model.setHasSlowMotion(true);
    model.setSlowRange(1234.5, std::nan(""));
    model.setShowReplayBadge(true);
    DetailedEditConfig saved = model.currentEditConfig();
    ASSERT_TRUE(saved.slowMotion);
    EXPECT_EQ(saved.slowMotion->slowStartMs, 1235);
    EXPECT_EQ(saved.slowMotion->slowEndMs, 18000);
    EXPECT_FALSE(saved.slowMotion->showReplayBadge); // no replay on
    model.setSlowRange(-0.5, 16000);
    EXPECT_EQ(model.currentEditConfig().slowMotion->slowStartMs, -1);
    EXPECT_EQ(model.exportDurationLabel().isEmpty(), false);

    // Freezes at 3000, 1000 and 1000 are saved as 1000, 1000, 3000 (the two keep their order).
    DetailedEditConfig three;
    three.freezeFrames = {freezeWithCanvasAt(3000, 500), freezeWithCanvasAt(1000, 500),
                          freezeWithCanvasAt(1000, 700)};
    Preview sorted(three);
    const auto frames = sorted.model->currentEditConfig().freezeFrames;
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].id, three.freezeFrames[1].id);
    EXPECT_EQ(frames[1].id, three.freezeFrames[2].id);
    EXPECT_EQ(frames[2].id, three.freezeFrames[0].id);

    // Adding slow motion at the playhead: 2000 ms into 10000 ... 20000 gives 12000 ... 15000.
    Preview adding(std::nullopt, 10000, 20000);
    adding.model->scrubToSource(12000);
    adding.model->addSlowMotionAtPlayhead();
    EXPECT_DOUBLE_EQ(adding.model->slowStartMs(), 12000);
    EXPECT_DOUBLE_EQ(adding.model->slowEndMs(), 15000);
    Preview late(std::nullopt, 10000, 20000);
    late.model->scrubToSource(19700);
    late.model->addSlowMotionAtPlayhead();
    EXPECT_DOUBLE_EQ(late.model->slowStartMs(), 19700);
    EXPECT_DOUBLE_EQ(late.model->slowEndMs(), 20000);
}

} // namespace
