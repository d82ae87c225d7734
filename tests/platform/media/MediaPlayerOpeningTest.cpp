#include "platform/media/MediaPlayer.h"

#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// Every picture a drawing player hands its surfaces, over counter videos: a player opened for a
// clip (as the screens make one when the next clip comes from another file) shows the frame
// asked for first and then only the following frames, and a player moved from the end of one
// clip into another shows the first clip's last frames before the next one's, with sound too.

namespace {

QString openingCounterVideo(double fps, bool withAudio)
{
    return TestVideos::path({320, 240, fps, 4.0, withAudio});
}

// 25 frames a second for the first second, 12.5 after (frame 25 at 1.0 s, 30 at 1.4 s).
QString openingVariableRateVideo()
{
    return TestVideos::derived(
        QStringLiteral("opening-vfr.mp4"), openingCounterVideo(25, false),
        {QStringLiteral("-vf"), QStringLiteral("setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'"),
         QStringLiteral("-fps_mode"), QStringLiteral("vfr"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
         QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-bf"), QStringLiteral("0")});
}

// A camcorder's transport stream: its clock starts late and it has no index to seek by. Without
// sound, whose first packet would come before the first picture, the counters keep their times.
QString openingTransportStream()
{
    return TestVideos::derived(QStringLiteral("opening-mute.ts"), openingCounterVideo(25, false),
                               {QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                                QStringLiteral("mpegts")});
}

// Paused on `frame` after the rate fell back to 0, for a while.
bool openedPlayerRestsOn(MediaPlayer& player, int frame)
{
    return waitUntilSteady(
        [&] {
            return player.rate() == 0 &&
                   TestVideos::frameNumberInImage(player.videoFrameImage()) == frame;
        },
        15000, 150);
}

class MediaPlayerOpeningDisplay : public ::testing::Test {
protected:
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }
};

} // namespace

// As the screens open a clip's file: the player made, the clip's window set at once, then (on the
// next turn of the event loop) the rate and the seek asked for before the file has opened.
TEST_F(MediaPlayerOpeningDisplay, ANewPlayerShowsTheFrameAskedForFirstThenTheFollowingOnes)
{
    struct Case {
        const char* what;
        std::function<QString()> video;
        double windowStart;
        double windowEnd;
        std::optional<double> seekSeconds; // none: the window alone
        double rate;
        ShownFrames::Run frames;
    };
    const auto at25 = [] { return openingCounterVideo(25, false); };
    const auto at25WithSound = [] { return openingCounterVideo(25, true); };
    const auto at50 = [] { return openingCounterVideo(50, false); };
    const Case cases[] = {
        {"a cut into the clip at 1", at25, 0.4, 1.6, 0.4, 1, {10, 39}},
        {"a cut into the clip at 2", at25, 0.4, 1.6, 0.4, 2, {10, 39}},
        {"a cut into the clip at 4", at25, 0.4, 1.6, 0.4, 4, {10, 39}},
        {"a cut into the clip with sound at 1", at25WithSound, 0.4, 1.6, 0.4, 1, {10, 39}},
        {"a cut into the clip with sound at 4", at25WithSound, 0.4, 1.6, 0.4, 4, {10, 39}},
        {"a seek into the clip", at25, 0.4, 1.6, 0.8, 0, {20, 20}},
        {"a step back onto the clip's last frame", at50, 1.0, 3.0, 3.0 - 0.02, 0, {149, 149}},
        {"the window alone", at50, 1.0, 2.0, std::nullopt, 0, {50, 50}},
        {"the window alone, played at 4", at50, 1.0, 2.0, std::nullopt, 4, {50, 99}},
        {"a variable frame rate, into its slow part",
         openingVariableRateVideo,
         0.4,
         1.6,
         1.2,
         0,
         {27, 27}},
        {"a transport stream at 2", openingTransportStream, 0.4, 1.6, 0.4, 2, {10, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.video();
        ASSERT_FALSE(path.isEmpty());
        MediaPlayer player(MpvCoreSettings{true, false});
        ASSERT_NE(player.renderHost(), nullptr);
        ShownFrames shown(&player);
        QSignalSpy ends(&player, &MediaPlayer::didPlayToEnd);
        player.loadFile(path);
        player.setPlaybackWindow(c.windowStart, c.windowEnd);
        QCoreApplication::processEvents();
        if (c.rate != 0)
            player.setRate(c.rate);
        if (c.seekSeconds)
            player.seek(*c.seekSeconds, 0, 0);
        if (c.rate != 0) {
            ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 15000));
        }
        EXPECT_TRUE(openedPlayerRestsOn(player, c.frames.last));
        QTest::qWait(100);
        EXPECT_EQ(shown.orderFault({c.frames}), "");
    }
}

// A cut between two clips of one file, as the screens go on at a clip's end: the window moved and
// the seek into the next clip asked as soon as the end is told, then play again.
TEST_F(MediaPlayerOpeningDisplay, ACutWithinTheFileShowsTheFirstClipsLastFramesThenTheNextOnes)
{
    for (const bool withAudio : {false, true}) {
        for (const double rate : {1.0, 2.0, 4.0}) {
            SCOPED_TRACE(testing::Message()
                         << (withAudio ? "with sound" : "without sound") << " at " << rate);
            MediaPlayer player(MpvCoreSettings{true, false});
            player.loadFile(openingCounterVideo(25, withAudio));
            player.setPlaybackWindow(0.4, 1.6);
            ASSERT_TRUE(waitUntilSeen(
                [&] { return player.status() == MediaPlayerStatus::readyToPlay; }, 15000));
            ShownFrames shown(&player);
            player.seek(1.2, 0, 0);
            ASSERT_TRUE(openedPlayerRestsOn(player, 30));
            int ends = 0;
            QObject::connect(&player, &MediaPlayer::didPlayToEnd, &player, [&] {
                if (++ends > 1)
                    return;
                QMetaObject::invokeMethod(
                    &player,
                    [&] {
                        player.movePlaybackWindow(2.4, 3.6);
                        player.seek(2.4, 0, 0);
                        player.setRate(rate);
                    },
                    Qt::QueuedConnection);
            });
            player.setRate(rate);
            ASSERT_TRUE(waitUntilSeen([&] { return ends == 2; }, 15000)) << shown.text();
            EXPECT_TRUE(openedPlayerRestsOn(player, 89));
            QTest::qWait(100);
            EXPECT_EQ(shown.orderFault({{30, 39}, {60, 89}}), "");
        }
    }
}

// A seek while playing, the main thread busy as it lands: mpv plays on from the frame sought before
// its time is read, which is no late landing to seek again for (the frames would start over).
TEST_F(MediaPlayerOpeningDisplay, ASeekWhilePlayingGoesOnFromTheFrameSoughtHoweverLateItIsHeard)
{
    for (const double rate : {1.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << "at " << rate);
        MediaPlayer player(MpvCoreSettings{true, false});
        player.loadFile(openingCounterVideo(50, false));
        player.setPlaybackWindow(0.0, 3.9);
        ASSERT_TRUE(waitUntilSeen([&] { return player.status() == MediaPlayerStatus::readyToPlay; },
                                  15000));
        ShownFrames shown(&player);
        QSignalSpy ends(&player, &MediaPlayer::didPlayToEnd);
        player.setRate(rate);
        QTest::qWait(100);
        player.seek(2.0, 0, 0);
        QThread::msleep(300);
        ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 15000)) << shown.text();
        QTest::qWait(100);
        // From the frame sought on (those rendered while this thread was busy may be left out),
        // never back.
        const QList<int>& frames = shown.frames();
        const auto sought =
            std::find_if(frames.begin(), frames.end(), [](int f) { return f >= 100; });
        ASSERT_NE(sought, frames.end()) << shown.text();
        EXPECT_TRUE(std::is_sorted(sought, frames.end())) << shown.text();
    }
}
