// The detailed-edit preview over the real player and the real timers, on a generated video: slow
// motion, a hold and a replay after, with the output clock ending at the clip's output length.

#include "support/TestVideos.h"

#include "export/DetailedEditModalModel.h"
#include "export/DetailedEditTimeMapping.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Long enough for a loaded machine and the sanitized builds; a wait ends once its condition holds.
constexpr qint64 kPlayerDeadlineMs = 60000;

// Runs the event loop until `done` holds or the deadline passes; whether it held.
bool processEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kPlayerDeadlineMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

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

    ASSERT_TRUE(processEventsUntil([&] { return model.isPreviewReady(); }));
    EXPECT_EQ(model.displayingFreeze(), std::nullopt);

    model.togglePreviewPlayback();
    bool held = false;
    bool slowed = false;
    double lastClock = 0;
    QList<DetailedEditClipPhase> phases{model.previewClipPhase()};
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPlayerDeadlineMs) {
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

int counterIn(const QImage& image)
{
    for (const int turn : {0, 90, 270}) {
        const int frame = TestVideos::frameNumberInImage(image.transformed(QTransform().rotate(turn)));
        if (frame >= 0)
            return frame;
    }
    return -1;
}

int counterShown(AppStatePlayer& player)
{
    return counterIn(player.mediaPlayer() ? player.mediaPlayer()->videoFrameImage() : QImage());
}

} // namespace

// Stored shapes coaches' files come in, each opened on a clip from 1 s to 3 s.
TEST(DetailedEditRealPlayerTest, StoredShapesOpenOnTheClipsInPoint)
{
    const auto sized = [](int width, int height, int rotation = 0, bool withAudio = false) {
        TestVideoSpec spec;
        spec.width = width;
        spec.height = height;
        spec.rotationDegrees = rotation;
        spec.durationSeconds = 4.0;
        spec.withAudio = withAudio;
        return TestVideos::path(spec);
    };
    struct Shape {
        const char* name;
        std::function<QString()> make;
        int frameAtOneSecond;
    };
    const Shape shapes[] = {
        {"568 wide", [=] { return sized(568, 320); }, 25},
        {"854 wide", [=] { return sized(854, 480); }, 25},
        {"1080 wide", [=] { return sized(1080, 608); }, 25},
        {"a quarter turn", [=] { return sized(320, 240, 90); }, 25},
        // A transport stream's clock starts near 1.4 s; the clip's times count from its start.
        {"transport stream",
         [=] {
             return TestVideos::derived(QStringLiteral("preview-shape-mute.ts"), sized(320, 240),
                                        {QStringLiteral("-c"), QStringLiteral("copy"),
                                         QStringLiteral("-f"), QStringLiteral("mpegts")});
         },
         25},
        // The sound starts half a second before the first picture, so 1 s of the file shows
        // the picture's frame at 0.5 s.
        {"sound before picture",
         [=] {
             const QString source = sized(320, 240, 0, true);
             return TestVideos::derived(
                 QStringLiteral("preview-shape-late-picture.mp4"), source,
                 {QStringLiteral("-itsoffset"), QStringLiteral("0.5"), QStringLiteral("-i"), source,
                  QStringLiteral("-map"), QStringLiteral("1:v"), QStringLiteral("-map"),
                  QStringLiteral("0:a"), QStringLiteral("-c"), QStringLiteral("copy")});
         },
         12},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString video = shape.make();
        ASSERT_FALSE(video.isEmpty());
        DetailedEditModalInputs inputs;
        inputs.context.videoUrl = QUrl::fromLocalFile(video);
        inputs.context.clipIn = 1000;
        inputs.context.clipOut = 3000;
        // The pictures are what is looked at: no audio output, whose opening on a machine
        // without sound hardware takes seconds under load. The file's sound still sets its times.
        inputs.player = std::make_shared<MediaAppStatePlayer>(inputs.context.videoUrl,
                                                              MpvCoreSettings{true, false});
        DetailedEditModalModel model(std::move(inputs));
        model.preparePreview();
        processEventsUntil([&] {
            return model.isPreviewReady() &&
                   counterShown(*model.player()) == shape.frameAtOneSecond;
        });
        EXPECT_TRUE(model.isPreviewReady());
        EXPECT_EQ(counterShown(*model.player()), shape.frameAtOneSecond);
        // A freeze added there holds the same picture, decoded from the file.
        model.addFreezeFrameAtPlayhead();
        ASSERT_EQ(model.freezeFrames().size(), 1);
        const auto& picture = model.freezeFrames().first().capturedImageData;
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(counterIn(QImage::fromData(*picture)), shape.frameAtOneSecond);
        model.tearDownPreview();
    }
}
