// The detailed-edit preview over the real player and the real timers, on a generated video: slow
// motion, a hold and a replay after, with the output clock ending at the clip's output length.

#include "support/TestVideos.h"

#include "export/DetailedEditModalModel.h"
#include "export/DetailedEditTimeMapping.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

TEST(DetailedEditRealPlayerTest, PlaysSlowMotionAHoldAndAReplay)
{
    TestVideoSpec spec;
    spec.durationSeconds = 2;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());

    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 500;
    slow.slowEndMs = 900;
    slow.factor = SlowMotionFactor::half;
    slow.rampMs = 0;
    slow.repeatNormalAfter = true;
    slow.showReplayBadge = true;
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1200;
    freeze.durationMs = 300;
    freeze.canvasSize = {320, 240};
    config.freezeFrames = {freeze};
    const qint64 total = detailedEditOutputDurationMs(0, 1500, config);
    ASSERT_EQ(total, 1500 + 400 + 300 + 1500);

    DetailedEditModalInputs inputs;
    inputs.context.item.detailedEdit = config;
    inputs.context.videoUrl = QUrl::fromLocalFile(video);
    inputs.context.clipIn = 0;
    inputs.context.clipOut = 1500;
    inputs.player = std::make_shared<MediaAppStatePlayer>(inputs.context.videoUrl);
    DetailedEditModalModel model(std::move(inputs));
    model.preparePreview();

    QElapsedTimer clock;
    clock.start();
    while (!model.isPreviewReady() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(model.isPreviewReady());
    EXPECT_EQ(model.displayingFreeze(), std::nullopt);

    model.togglePreviewPlayback();
    bool held = false;
    bool slowed = false;
    double lastClock = 0;
    QList<DetailedEditClipPhase> phases{model.previewClipPhase()};
    clock.restart();
    while (clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (model.displayingFreeze() && model.isHoldPending())
            held = true;
        if (model.player()->rate() > 0.4 && model.player()->rate() < 0.6)
            slowed = true;
        if (phases.last() != model.previewClipPhase())
            phases << model.previewClipPhase();
        const bool running = model.isPreviewPlaybackActive() || model.isHoldPending();
        if (running)
            lastClock = model.previewOutputMs();
        else if (phases.last() == DetailedEditClipPhase::repeatAfter)
            break;
    }
    EXPECT_TRUE(slowed);
    EXPECT_TRUE(held);
    EXPECT_EQ(phases, (QList<DetailedEditClipPhase>{DetailedEditClipPhase::main,
                                                    DetailedEditClipPhase::repeatAfter}));
    EXPECT_NEAR(lastClock, double(total), 150);
    EXPECT_FALSE(model.isPreviewPlaybackActive());
    model.tearDownPreview();
}

} // namespace

namespace {

int counterShown(AppStatePlayer& player)
{
    const QImage image = player.mediaPlayer() ? player.mediaPlayer()->videoFrameImage() : QImage();
    for (const int turn : {0, 90, 270}) {
        const int frame = TestVideos::frameNumberInImage(image.transformed(QTransform().rotate(turn)));
        if (frame >= 0)
            return frame;
    }
    return -1;
}

} // namespace

TEST(DetailedEditRealPlayerTest, StoredShapesOpenOnTheClipsInPoint)
{
    struct Shape {
        const char* name;
        int width;
        int height;
        int rotation;
    };
    const Shape shapes[] = {
        {"568 wide", 568, 320, 0},
        {"854 wide", 854, 480, 0},
        {"1080 wide", 1080, 608, 0},
        {"a quarter turn", 320, 240, 90},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TestVideoSpec spec;
        spec.width = shape.width;
        spec.height = shape.height;
        spec.rotationDegrees = shape.rotation;
        spec.durationSeconds = 4.0;
        const QString video = TestVideos::path(spec);
        ASSERT_FALSE(video.isEmpty());
        DetailedEditModalInputs inputs;
        inputs.context.videoUrl = QUrl::fromLocalFile(video);
        inputs.context.clipIn = 1000; // frame 25
        inputs.context.clipOut = 3000;
        inputs.player = std::make_shared<MediaAppStatePlayer>(inputs.context.videoUrl);
        DetailedEditModalModel model(std::move(inputs));
        model.preparePreview();
        QElapsedTimer clock;
        clock.start();
        while ((!model.isPreviewReady() || counterShown(*model.player()) != 25) &&
               clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(model.isPreviewReady());
        EXPECT_EQ(counterShown(*model.player()), 25);
    }
}
