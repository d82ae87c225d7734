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
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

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

namespace {

// The frame a time in milliseconds shows: the last one starting at or before it plus 1 ms.
int frameAtMs(double ms, double fps)
{
    return int(std::floor((ms + 1) * fps / 1000 + 1e-9));
}

// An in point where live tagging puts it: anywhere in its frame, to the millisecond.
struct InPoint {
    std::string what;
    std::function<QString()> video;
    double inSeconds;
    int frame; // the frame it shows
};

QList<InPoint> inPointsAcrossTheirFrames()
{
    QList<InPoint> points;
    for (const double fps : {25.0, 30000.0 / 1001, 50.0}) {
        const int frame = 30;
        const double frameMs = 1000 / fps;
        for (const double into : {0.0, 0.5, 0.75, 0.95}) {
            // Frame n starts at n / fps exactly; a tagged time is whole milliseconds.
            const double ms = std::ceil(frame * frameMs + into * frameMs - 1e-6);
            points.append({testing::PrintToString(fps) + " fps, " +
                               testing::PrintToString(int(into * 100)) + " % into frame 30",
                           [fps] { return openingCounterVideo(fps, false); }, ms / 1000,
                           frameAtMs(ms, fps)});
        }
    }
    // Frame 27 of the variable-rate video runs from 1,160 to 1,240 ms, frame 10 from 400 to 440.
    for (const auto& [ms, frame] : std::initializer_list<std::pair<double, int>>{
             {1160, 27}, {1200, 27}, {1220, 27}, {1236, 27}, {420, 10}, {430, 10}, {438, 10}}) {
        points.append({"variable rate at " + testing::PrintToString(ms) + " ms",
                       openingVariableRateVideo, ms / 1000, frame});
    }
    return points;
}

// The pictures from the first one of the in point's neighbourhood on (those played before a cut
// far from it are left out): the in point's frame first, then the following ones in order.
std::string playedFromFault(const ShownFrames& shown, int inFrame)
{
    ShownFrames::Run run{inFrame, inFrame + 1000, false};
    QList<int> after;
    bool reached = false;
    for (const int frame : shown.frames()) {
        reached = reached || frame >= inFrame - 2;
        if (reached)
            after.append(frame);
    }
    if (after.isEmpty())
        return "no picture of the clip: " + shown.text();
    if (after.first() != inFrame)
        return "the clip starts on " + std::to_string(after.first()) + ": " + shown.text();
    for (qsizetype i = 1; i < after.size(); ++i)
        if (after[i] < after[i - 1] || after[i] > run.last)
            return "frame " + std::to_string(after[i]) + " after " +
                   std::to_string(after[i - 1]) + ": " + shown.text();
    return {};
}

} // namespace

// In points tagged live lie anywhere in their frame. Played into, a clip shows its in point's
// frame first whatever the rate, however it is reached: a player opened with play asked at once,
// a cut from another clip of the file at its end, a seek while the player plays.
TEST_F(MediaPlayerOpeningDisplay, PlayIntoAClipShowsItsInPointsFrameFirstWhereverTheInPointLies)
{
    enum class Way { opened, cutWithinTheFile, seekWhilePlaying };
    const std::pair<Way, const char*> ways[] = {{Way::opened, "a player opened with play"},
                                                {Way::cutWithinTheFile, "a cut within the file"},
                                                {Way::seekWhilePlaying, "a seek while playing"}};
    for (const InPoint& point : inPointsAcrossTheirFrames()) {
        for (const auto& [way, name] : ways) {
            SCOPED_TRACE(point.what + ", " + name);
            const QString path = point.video();
            ASSERT_FALSE(path.isEmpty());
            MediaPlayer player(MpvCoreSettings{true, false});
            ShownFrames shown(&player);
            QSignalSpy ends(&player, &MediaPlayer::didPlayToEnd);
            player.loadFile(path);
            const double clipEnd = point.inSeconds + 0.3;
            if (way == Way::opened) {
                player.setPlaybackWindow(point.inSeconds, clipEnd);
                QCoreApplication::processEvents();
                player.setRate(1);
                player.seek(point.inSeconds, 0, 0);
            } else if (way == Way::cutWithinTheFile) {
                // The clip before: its first 200 ms; the next one goes on at its end.
                player.setPlaybackWindow(0.0, 0.2);
                ASSERT_TRUE(waitUntilSeen(
                    [&] { return player.status() == MediaPlayerStatus::readyToPlay; }, 15000));
                QObject::connect(&player, &MediaPlayer::didPlayToEnd, &player, [&] {
                    if (ends.count() > 1)
                        return;
                    QMetaObject::invokeMethod(
                        &player,
                        [&] {
                            player.movePlaybackWindow(point.inSeconds, clipEnd);
                            player.seek(point.inSeconds, 0, 0);
                            player.setRate(1);
                        },
                        Qt::QueuedConnection);
                });
                player.setRate(1);
            } else {
                player.setPlaybackWindow(0.0, clipEnd);
                ASSERT_TRUE(waitUntilSeen(
                    [&] { return player.status() == MediaPlayerStatus::readyToPlay; }, 15000));
                player.setRate(1);
                QTest::qWait(100);
                player.seek(point.inSeconds, 0, 0);
            }
            const int endsWanted = way == Way::cutWithinTheFile ? 2 : 1;
            ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == endsWanted; }, 15000))
                << shown.text();
            QTest::qWait(50);
            EXPECT_EQ(playedFromFault(shown, point.frame), "");
        }
    }
}

// Play from rest goes on from the frame at rest, with the sound in step: whether play before the
// rest ran at 1, at 2 or only a moment, or the rest is a step's, with sound and without; and play
// asked at once after a seek into the middle of a frame goes on from that frame.
TEST_F(MediaPlayerOpeningDisplay, PlayFromRestShowsTheFramesAfterTheOneAtRestInOrder)
{
    enum class Rest { pauseDuringPlay, step, seekWithPlay };
    struct Case {
        const char* what;
        Rest rest;
        double rateBefore;
        int playedMs;
    };
    const Case cases[] = {
        {"a pause during play at 1", Rest::pauseDuringPlay, 1, 400},
        {"a pause during play at 2", Rest::pauseDuringPlay, 2, 400},
        {"a pause 50 ms after play at 2", Rest::pauseDuringPlay, 2, 50},
        {"a pause 50 ms after play at 4", Rest::pauseDuringPlay, 4, 50},
        {"a step after play at 2", Rest::step, 2, 300},
        {"a seek after play at 2, play asked with it", Rest::seekWithPlay, 2, 300},
    };
    for (const bool withSound : {true, false}) {
        MediaPlayer player(MpvCoreSettings{true, false});
        player.loadFile(TestVideos::path({320, 240, 50, 10.0, withSound}));
        ASSERT_TRUE(waitUntilSeen([&] { return player.status() == MediaPlayerStatus::readyToPlay; },
                                  15000));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (withSound ? ", with sound" : ", without sound"));
            player.seek(1.0, 0, 0);
            ASSERT_TRUE(openedPlayerRestsOn(player, 50));
            player.setRate(c.rateBefore);
            QTest::qWait(c.playedMs);
            player.pause();
            if (c.rest == Rest::seekWithPlay) {
                // Three quarters into frame 77, which the pictures start from.
                ASSERT_TRUE(waitUntilSteady([&] { return player.rate() == 0; }, 10000, 300));
                const int before = TestVideos::frameNumberInImage(player.videoFrameImage());
                ShownFrames shown(&player);
                player.seek(1.555, 0, 0);
                player.play();
                QTest::qWait(500);
                player.pause();
                EXPECT_EQ(shown.inTurnFault(77, 15, before), "");
                continue;
            }
            if (c.rest == Rest::step)
                player.stepByFrames(1);
            int rest = -1;
            ASSERT_TRUE(waitUntilSteady(
                [&] {
                    rest = TestVideos::frameNumberInImage(player.videoFrameImage());
                    return rest >= 50;
                },
                10000, 300));
            ShownFrames shown(&player);
            player.play();
            QTest::qWait(500);
            player.pause();
            EXPECT_EQ(shown.inTurnFault(rest + 1, 15, rest), "");
        }
    }
}

// A player cleared while it opens its item, or soon after, hands its surfaces no picture of that
// item afterwards (the screens clear a player they are done with and show another).
TEST_F(MediaPlayerOpeningDisplay, AClearedPlayerHandsOnNoPictureOfItsItem)
{
    for (const int clearedAfterMs : {0, 20, 60, 150, 400}) {
        SCOPED_TRACE(testing::Message() << "cleared " << clearedAfterMs << " ms after loading");
        MediaPlayer player(MpvCoreSettings{true, false});
        ShownFrames shown(&player);
        player.loadFile(openingCounterVideo(25, true));
        player.setPlaybackWindow(0.4, 3.0);
        player.setRate(1);
        player.seek(0.4, 0, 0);
        QTest::qWait(clearedAfterMs);
        shown.clear();
        player.clearItem();
        QTest::qWait(500);
        EXPECT_EQ(shown.frames(), QList<int>()) << shown.text();
    }
}
