#include "platform/media/MediaPlayer.h"

#include "support/CameraShapeVideos.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Every picture a drawing player hands its surfaces while the rate changes during forward play,
// over counter videos with a sound track, as every camera's video has: mpv counts the sound it
// still holds as played at the new speed, and left to itself the picture leaps over frames when
// slowing down and stands when speeding up. Each frame after the change shows once and in turn,
// the picture standing no longer than a seek takes; small steps (a slow-motion ramp) and play at
// one speed go on as they are, without a seek.

namespace {

class MediaPlayerSpeedChangeDisplay : public ::testing::Test {
protected:
    MediaPlayerSpeedChangeDisplay()
    {
        QObject::connect(&watch, &QTimer::timeout, &watch, [this] {
            heldForASeek = heldForASeek || player.renderHost()->holdsPictures(PictureHold::seek);
        });
        watch.setTimerType(Qt::PreciseTimer);
    }
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }

    // A player at rest on the frame of 1 s of a counter video.
    void open(bool withSound, double fps)
    {
        player.loadFile(TestVideos::path({320, 240, fps, 12.0, withSound}));
        ASSERT_TRUE(waitUntilSeen([&] { return player.status() == MediaPlayerStatus::readyToPlay; },
                                  15000));
        ASSERT_TRUE(restOnTheFrameOfOneSecond(fps));
    }
    bool restOnTheFrameOfOneSecond(double fps)
    {
        player.seek(1.0, 0, 0);
        return waitUntilSteady(
            [&] {
                return player.rate() == 0 &&
                       TestVideos::frameNumberInImage(player.videoFrameImage()) == int(fps);
            },
            15000, 150);
    }

    // The frame the surfaces show now.
    int frameShownNow() const { return playing.frames().isEmpty() ? -1 : playing.frames().last(); }

    MediaPlayer player{MpvCoreSettings{true, false}};
    ShownFrames playing{&player};
    // Whether the player held its pictures for a seek at any moment while it runs, looked at
    // every millisecond.
    QTimer watch;
    bool heldForASeek = false;
};

} // namespace

// Played for a while at one rate (mpv's sound buffer full at its speed), then another: the frames
// after the one shown at the change, each once and in turn, and the picture standing no longer
// than a seek takes. Before, x1 to x0.5 left out 8-10 frames of a 50 fps video, x2 to x1 16-24,
// and x1 to x2 stood 0.18-0.26 s. (At x4 a 25 fps video: 200 pictures a second would leave out
// frames a busy machine draws late.)
TEST_F(MediaPlayerSpeedChangeDisplay, ASpeedChangeDuringPlayShowsTheNextFramesEachOnceInTurn)
{
    struct Change {
        double fps;
        double from;
        double to;
    };
    const Change changes[] = {{50, 1, 0.5}, {50, 2, 1}, {50, 1, 2}, {50, 0.5, 1}, {25, 1, 4}};
    double openedFps = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(testing::Message()
                     << change.fps << " fps, x" << change.from << " to x" << change.to);
        if (change.fps != openedFps)
            ASSERT_NO_FATAL_FAILURE(open(true, change.fps));
        else
            ASSERT_TRUE(restOnTheFrameOfOneSecond(change.fps));
        openedFps = change.fps;
        player.setRate(change.from);
        QTest::qWait(700);
        const int atChange = frameShownNow();
        ShownFrames after(&player);
        player.setRate(change.to);
        const int count = 15;
        ASSERT_TRUE(waitUntilSeen(
            [&] { return !after.frames().isEmpty() && after.frames().last() >= atChange + count; },
            10000));
        player.pause();
        EXPECT_EQ(after.inTurnFault(atChange + 1, count, atChange), "");
        // A frame's time at the new rate and what a seek to the frame shown takes on this small
        // video, with room for a busy machine. Left to mpv, the picture stood 180 ms and more at
        // each speeding up here.
        const qint64 standLimitMs = qint64(1000.0 / (change.fps * change.to)) + 120;
        EXPECT_LE(after.longestStandMs(atChange), standLimitMs) << after.text();
    }
}

// A ramp as the screens make one from their periodic observers (a slow motion's ramp in or out,
// small steps of the rate 30 or 10 times a second) and play at one rate, with or without sound:
// every frame in turn, and never a seek that would stall the picture at each step.
TEST_F(MediaPlayerSpeedChangeDisplay, RampsAndPlayAtOneRateShowEveryFrameWithoutASeek)
{
    struct Play {
        const char* what;
        double stepSeconds; // 0: one rate all along
        double step;
    };
    const Play plays[] = {{"a ramp of 0.03 steps, 30 a second", 1.0 / 30, 0.03},
                          {"a ramp of 0.1 steps, 10 a second", 0.1, 0.1},
                          {"one rate", 0.0, 0.0}};
    for (const bool withSound : {true, false}) {
        for (const Play& play : plays) {
            SCOPED_TRACE(testing::Message()
                         << play.what << (withSound ? ", with sound" : ", without sound"));
            heldForASeek = false;
            ASSERT_NO_FATAL_FAILURE(open(withSound, 50));
            player.play();
            QTest::qWait(500);
            const int atStart = frameShownNow();
            ShownFrames after(&player);
            watch.start(1);
            // Down to x0.5 and back up, then on at x1.
            double rate = 1.0;
            double step = -play.step;
            QTimer ramp;
            QObject::connect(&ramp, &QTimer::timeout, &ramp, [&] {
                rate = std::clamp(rate + step, 0.5, 1.0);
                if (rate == 0.5)
                    step = play.step;
                player.setRate(rate);
            });
            if (play.stepSeconds > 0)
                ramp.start(int(play.stepSeconds * 1000));
            const int count = 60;
            ASSERT_TRUE(waitUntilSeen(
                [&] {
                    return !after.frames().isEmpty() && after.frames().last() >= atStart + count;
                },
                15000));
            ramp.stop();
            watch.stop();
            player.pause();
            EXPECT_EQ(after.inTurnFault(atStart + 1, count, atStart), "");
            EXPECT_FALSE(heldForASeek);
        }
    }
}

namespace {

// The shapes stored upright: the surfaces' counters are read in the stored orientation.
QList<CameraShape> upright(QList<CameraShape> shapes)
{
    shapes.removeIf([](const CameraShape& shape) { return shape.rotationDegrees != 0; });
    return shapes;
}

class MediaPlayerSpeedChangeShapesDisplay : public MediaPlayerSpeedChangeDisplay,
                                            public testing::WithParamInterface<CameraShape> {};

} // namespace

// The shapes real cameras write, each with its sound (stored widths of 854 and 1080, transport
// streams whose clock starts near 1.4 s with the sound before or after the picture, a variable
// frame rate): slowing down and then speeding up during play show the next frames in turn. (How
// long the picture stands at a change is measured by bench/SpeedChangeBench.)
TEST_P(MediaPlayerSpeedChangeShapesDisplay, SlowingDownAndSpeedingUpShowTheNextFramesInTurn)
{
    const CameraShape& shape = GetParam();
    player.loadFile(shape.path());
    ASSERT_TRUE(waitUntilSeen([&] { return player.status() == MediaPlayerStatus::readyToPlay; },
                              15000));
    player.seek(shape.frameSeconds(5), 0, 0);
    ASSERT_TRUE(waitUntilSteady([&] { return player.rate() == 0 && frameShownNow() == 5; }, 15000,
                                150));
    player.setRate(1.0);
    QTest::qWait(400);
    for (const double rate : {0.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "to x" << rate);
        const int atChange = frameShownNow();
        ShownFrames after(&player);
        player.setRate(rate);
        const int count = 8;
        ASSERT_TRUE(waitUntilSeen(
            [&] { return !after.frames().isEmpty() && after.frames().last() >= atChange + count; },
            10000));
        EXPECT_EQ(after.inTurnFault(atChange + 1, count, atChange), "");
    }
    player.pause();
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, MediaPlayerSpeedChangeShapesDisplay,
                         testing::ValuesIn(upright(CameraShapeVideos::shapes())),
                         [](const testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });
