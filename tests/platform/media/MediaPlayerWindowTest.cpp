#include "platform/media/MediaPlayer.h"

#include "support/QtPrinting.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// A playback window keeps the picture within a clip of a 50 fps counter video, frames 50 to 99:
// played forwards or backwards at any rate it stops on the clip's last or first frame, and seeks,
// steps and scrubs land within it.

namespace {

constexpr double fps = 50.0;
constexpr double windowStart = 1.0;
constexpr double windowEnd = 2.0;
constexpr int firstFrame = 50;
constexpr int lastFrame = 99;

class PlaybackWindow {
public:
    explicit PlaybackWindow(bool draws) : player(MpvCoreSettings{draws, false}) {}

    bool open()
    {
        const QString path = TestVideos::path({320, 240, fps, 4.0});
        if (path.isEmpty())
            return false;
        player.loadFile(path);
        if (!waitUntilSeen([&] { return player.status() == MediaPlayerStatus::readyToPlay; },
                           10000))
            return false;
        player.setPlaybackWindow(windowStart, windowEnd);
        return true;
    }
    bool seekAndWait(double seconds)
    {
        bool done = false;
        player.seek(seconds, 0, 0, [&](bool) { done = true; });
        return waitUntilSeen([&] { return done; }, 10000);
    }
    int frameShown() const { return TestVideos::frameNumberInImage(player.videoFrameImage()); }
    // Paused on the frame with the time, for a while.
    bool restsOn(int frame, double seconds)
    {
        return waitUntilSteady(
            [&] {
                return player.rate() == 0 && frameShown() == frame &&
                       std::abs(player.currentTimeSeconds() - seconds) < 1e-9;
            },
            10000, 150);
    }
    testing::Message trace() const
    {
        return testing::Message() << "shown " << frameShown() << ", time "
                                  << player.currentTimeSeconds() << ", rate " << player.rate();
    }

    MediaPlayer player;
};

class MediaPlayerWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(clip.open()); }
    PlaybackWindow clip{false};
};

} // namespace

TEST_F(MediaPlayerWindow, SeeksStepsAndScrubsLandWithinTheWindow)
{
    const double anyFrame = MediaPlayer::unlimitedTolerance;
    struct Case {
        const char* what;
        double seconds;
        double tolerance;
        int frame;
        double time;
    };
    const Case cases[] = {
        {"before the start", 0.5, 0, firstFrame, windowStart},
        {"a key frame before the start", 0.3, anyFrame, firstFrame, windowStart},
        {"within", 1.5, 0, 75, 1.5},
        {"a millisecond before the end", windowEnd - 0.001, 0, lastFrame, windowEnd - 0.001},
        {"at the end", windowEnd, 0, lastFrame, windowEnd},
        {"past the end", 3.0, 0, lastFrame, windowEnd},
        {"a key frame past the end", 3.5, anyFrame, lastFrame, windowEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool done = false;
        clip.player.seek(c.seconds, c.tolerance, c.tolerance, [&](bool) { done = true; });
        ASSERT_TRUE(waitUntilSeen([&] { return done; }, 10000));
        EXPECT_TRUE(clip.restsOn(c.frame, c.time)) << clip.trace();
    }

    ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.03));
    ASSERT_TRUE(clip.restsOn(98, windowEnd - 0.03)) << clip.trace();
    clip.player.stepByFrames(1);
    EXPECT_TRUE(waitUntilSteady([&] { return clip.frameShown() == lastFrame; }, 10000, 150))
        << clip.trace();
    clip.player.stepByFrames(1); // nothing past the last frame
    EXPECT_TRUE(waitUntilSteady([&] { return clip.frameShown() == lastFrame; }, 10000, 150))
        << clip.trace();
    clip.player.stepByFrames(-1);
    EXPECT_TRUE(waitUntilSteady([&] { return clip.frameShown() == 98; }, 10000, 150))
        << clip.trace();

    ASSERT_TRUE(clip.seekAndWait(windowStart + 0.02));
    clip.player.stepByFrames(-3);
    EXPECT_TRUE(clip.restsOn(firstFrame, windowStart)) << clip.trace();
}

// On the window's last frame a step forward has nowhere to go; a step back shows the frame before,
// whether the step forward (or a seek to the end) has landed when it is asked or is still on its
// way: it counts from the last frame, not from the end.
TEST_F(MediaPlayerWindow, AStepBackFromTheLastFrameShowsTheFrameBeforeItHoweverLateTheOneBefore)
{
    const struct {
        const char* what;
        std::function<void(PlaybackWindow&)> toTheEnd;
        bool landsFirst;
    } cases[] = {
        {"a step forward that landed", [](PlaybackWindow& c) { c.player.stepByFrames(1); }, true},
        {"a step forward on its way", [](PlaybackWindow& c) { c.player.stepByFrames(1); }, false},
        {"a seek to the end on its way", [](PlaybackWindow& c) { c.player.seek(windowEnd, 0, 0); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.02));
        ASSERT_TRUE(clip.restsOn(lastFrame, windowEnd - 0.02)) << clip.trace();
        c.toTheEnd(clip);
        if (c.landsFirst) {
            ASSERT_TRUE(
                waitUntilSteady([&] { return clip.frameShown() == lastFrame; }, 10000, 150));
        }
        clip.player.stepByFrames(-1);
        EXPECT_TRUE(waitUntilSteady([&] { return clip.frameShown() == lastFrame - 1; }, 10000, 150))
            << clip.trace();
    }
}

TEST_F(MediaPlayerWindow, PlayedToItsEndItStopsOnTheLastFrameAndPlayThereIsRefused)
{
    QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
    std::vector<double> crossed;
    clip.player.addBoundaryTimeObserver({windowEnd}, [&](double now) { crossed.push_back(now); });
    ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.2));
    clip.player.setRate(2.0);
    ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
    EXPECT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
    ASSERT_EQ(crossed.size(), 1u);
    EXPECT_EQ(crossed[0], windowEnd);

    clip.player.play();
    EXPECT_EQ(clip.player.rate(), 0) << "nothing left to play in the window";
    EXPECT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();

    // Sent back into the window, it plays at once, the seek still on its way.
    clip.player.seek(windowEnd - 0.2, 0, 0, {});
    clip.player.play();
    EXPECT_GT(clip.player.rate(), 0) << clip.trace();
    ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 2; }, 10000)) << clip.trace();
    EXPECT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();

    // Sought to the end, the same.
    ASSERT_TRUE(clip.seekAndWait(windowStart));
    ASSERT_TRUE(clip.seekAndWait(windowEnd));
    clip.player.play();
    EXPECT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
}

// A screen that lets the player go on past a clip it played to its end (a window cleared, or
// with its end moved on): the picture stays on the last frame, and play goes on from there.
TEST_F(MediaPlayerWindow, FreedAtItsEndThePlayerPlaysOnFromTheLastFrame)
{
    const struct {
        const char* what;
        bool clears;
    } cases[] = {{"cleared", true}, {"its end moved on", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clip.player.setPlaybackWindow(windowStart, windowEnd);
        QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
        ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.1));
        clip.player.play();
        ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
        ASSERT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
        if (c.clears)
            clip.player.clearPlaybackWindow();
        else
            clip.player.setPlaybackWindow(windowStart, 3.0);
        EXPECT_TRUE(waitUntilSteady([&] { return clip.frameShown() == lastFrame; }, 10000, 150))
            << clip.trace();
        clip.player.play();
        EXPECT_EQ(clip.player.rate(), 1);
        EXPECT_TRUE(waitUntilSeen([&] { return clip.frameShown() > lastFrame + 5; }, 10000))
            << clip.trace();
        clip.player.pause();
    }
}

TEST_F(MediaPlayerWindow, ReversePlayStopsOnTheFirstFrameAndSaysSo)
{
    QSignalSpy starts(&clip.player, &MediaPlayer::didPlayBackToStart);
    ASSERT_TRUE(clip.seekAndWait(windowStart + 0.2));
    clip.player.setRate(-2.0);
    ASSERT_TRUE(waitUntilSeen([&] { return starts.count() == 1; }, 10000)) << clip.trace();
    EXPECT_TRUE(clip.restsOn(firstFrame, windowStart)) << clip.trace();
}

TEST_F(MediaPlayerWindow, APictureOutsideANewWindowMovesIntoItAndAnEmptyWindowClearsIt)
{
    ASSERT_TRUE(clip.seekAndWait(1.5));
    clip.player.setPlaybackWindow(2.5, 3.0);
    EXPECT_TRUE(clip.restsOn(125, 2.5)) << clip.trace();
    clip.player.setPlaybackWindow(1.0, 1.2);
    EXPECT_TRUE(clip.restsOn(59, 1.2)) << clip.trace();

    clip.player.setPlaybackWindow(1.0, 1.0);
    EXPECT_FALSE(clip.player.hasPlaybackWindow());
    ASSERT_TRUE(clip.seekAndWait(3.0));
    EXPECT_TRUE(clip.restsOn(150, 3.0)) << clip.trace();
    clip.player.play();
    EXPECT_TRUE(waitUntilSeen([&] { return clip.frameShown() > 160; }, 10000)) << clip.trace();
    clip.player.pause();
}

// A window whose end lies before the picture (the clip before came later in the file): play
// right after the seek into it goes on from there, as the seek, not the time before it, says.
TEST_F(MediaPlayerWindow, PlayAfterASeekIntoAWindowBeforeThePicturePlays)
{
    ASSERT_TRUE(clip.seekAndWait(windowEnd));
    ASSERT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
    clip.player.setPlaybackWindow(0.2, 0.6);
    clip.player.seek(0.2, 0, 0);
    clip.player.play();
    EXPECT_EQ(clip.player.rate(), 1);
    QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
    ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
    EXPECT_TRUE(clip.restsOn(29, 0.6)) << clip.trace();
}

// The editor's shuttle going on into an earlier clip of the file: the window moves while the
// player rests at the old one's end, the picture is sent into the new one, and play at ×4 asked
// at once. A busy main thread hears of the first landing only after mpv has played from it to
// the new window's end; play still goes on from the seek asked for, up to the end, and says so.
TEST_F(MediaPlayerWindow, PlayGoesOnFromASeekAfterTheEndWasReachedDuringTheOneBefore)
{
    ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.1));
    QSignalSpy endsBefore(&clip.player, &MediaPlayer::didPlayToEnd);
    clip.player.play();
    ASSERT_TRUE(waitUntilSeen([&] { return endsBefore.count() == 1; }, 10000)) << clip.trace();
    ASSERT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();

    QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
    clip.player.setPlaybackWindow(0.2, 0.6); // the picture is sent to 0.6
    clip.player.seek(0.2, 0, 0);
    clip.player.setRate(4.0);
    QThread::msleep(400); // mpv lands the first seek and plays into the window's end
    // The landing heard, the seek back sent; busy again while mpv plays to the end once more.
    QCoreApplication::processEvents();
    QThread::msleep(400);
    ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000))
        << clip.trace() << ", ends " << ends.count();
    EXPECT_TRUE(clip.restsOn(29, 0.6)) << clip.trace();
}

namespace {

// The pictures themselves, over a drawing player: none outside the window is ever handed to a
// surface, at any rate in either direction, also while the main thread is busy.
class MediaPlayerWindowDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        ASSERT_TRUE(clip.open());
        ASSERT_NE(clip.player.renderHost(), nullptr);
    }
    PlaybackWindow clip{true};
};

} // namespace

TEST_F(MediaPlayerWindowDisplay, NoFrameOutsideTheWindowIsShownAtAnyRate)
{
    for (const double rate : {1.0, 2.0, 4.0, -1.0, -2.0, -4.0}) {
        for (const int busyMs : {0, 250}) {
            SCOPED_TRACE(testing::Message() << "rate " << rate << ", busy " << busyMs << " ms");
            const bool forwards = rate > 0;
            ASSERT_TRUE(clip.seekAndWait(forwards ? windowEnd - 0.3 : windowStart + 0.3));
            QSignalSpy ends(&clip.player, forwards ? &MediaPlayer::didPlayToEnd
                                                   : &MediaPlayer::didPlayBackToStart);
            ShownFrames shown(&clip.player);
            clip.player.setRate(rate);
            // The main thread hears of the edge late, or not before the player stopped.
            QTest::qWait(20);
            QThread::msleep(busyMs);
            ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
            const int edge = forwards ? lastFrame : firstFrame;
            EXPECT_TRUE(clip.restsOn(edge, forwards ? windowEnd : windowStart)) << clip.trace();
            QTest::qWait(100);
            EXPECT_FALSE(shown.frames().isEmpty());
            EXPECT_TRUE(shown.outside(firstFrame, lastFrame).isEmpty()) << shown.text();
            EXPECT_EQ(shown.frames().last(), edge);
        }
    }
}

// A window set as soon as the item is given, before it has opened: the item's first picture is
// the window's, not the file's.
TEST_F(MediaPlayerWindowDisplay, AWindowSetAsTheItemLoadsShowsNoPictureBeforeIt)
{
    PlaybackWindow fresh{true};
    const QString path = TestVideos::path({320, 240, fps, 4.0});
    ShownFrames shown(&fresh.player);
    fresh.player.loadFile(path);
    fresh.player.setPlaybackWindow(windowStart, windowEnd);
    ASSERT_TRUE(waitUntilSeen(
        [&] { return fresh.player.status() == MediaPlayerStatus::readyToPlay; }, 10000));
    fresh.player.seek(windowStart, 0, 0);
    fresh.player.setRate(4.0);
    QSignalSpy ends(&fresh.player, &MediaPlayer::didPlayToEnd);
    ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << fresh.trace();
    EXPECT_TRUE(fresh.restsOn(lastFrame, windowEnd)) << fresh.trace();
    EXPECT_FALSE(shown.frames().isEmpty());
    EXPECT_TRUE(shown.outside(firstFrame, lastFrame).isEmpty()) << shown.text();
}

// Moved to another part of the item with a seek into it, as the screens go from clip to clip:
// the picture goes from where it was straight to the frame sought, whether it rested inside the
// old window or was held at its end, and never by the new window's edge.
TEST_F(MediaPlayerWindowDisplay, AWindowMovedForASeekShowsOnlyTheFrameSought)
{
    const struct {
        const char* what;
        bool held;
    } cases[] = {{"resting inside the old window", false}, {"held at its end", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clip.player.setPlaybackWindow(windowStart, windowEnd);
        if (c.held) {
            ASSERT_TRUE(clip.seekAndWait(windowEnd - 0.1));
            QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
            clip.player.play();
            ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
            ASSERT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
        } else {
            ASSERT_TRUE(clip.seekAndWait(1.5));
            ASSERT_TRUE(clip.restsOn(75, 1.5)) << clip.trace();
        }
        const int before = clip.frameShown();
        ShownFrames shown(&clip.player);
        // Before the picture: its edge at 0.6 lies between it and the frame sought.
        clip.player.movePlaybackWindow(0.2, 0.6);
        clip.player.seek(0.3, 0, 0);
        EXPECT_TRUE(clip.restsOn(15, 0.3)) << clip.trace();
        QTest::qWait(100);
        for (const int frame : shown.frames())
            EXPECT_TRUE(frame == before || frame == 15) << shown.text();
        // Play goes on from there and stops at the new window's end.
        QSignalSpy ends(&clip.player, &MediaPlayer::didPlayToEnd);
        clip.player.play();
        ASSERT_TRUE(waitUntilSeen([&] { return ends.count() == 1; }, 10000)) << clip.trace();
        EXPECT_TRUE(clip.restsOn(29, 0.6)) << clip.trace();
    }
}

// A drag that ends with a seek to the window's end, or past it: the frame the drag's still shows
// there is the window's last, as mpv's picture after the seek is, never the one at the end.
TEST_F(MediaPlayerWindowDisplay, ADragEndingAtTheWindowsEndShowsItsLastFrame)
{
    for (const double end : {windowEnd, windowEnd + 0.5}) {
        SCOPED_TRACE(testing::Message() << "the drag ends at " << end);
        ASSERT_TRUE(clip.seekAndWait(1.5));
        ShownFrames shown(&clip.player);
        clip.player.scrub(1.6);
        clip.player.scrub(1.9);
        clip.player.seek(end, 0, 0);
        EXPECT_TRUE(clip.restsOn(lastFrame, windowEnd)) << clip.trace();
        QTest::qWait(100);
        EXPECT_TRUE(shown.outside(firstFrame, lastFrame).isEmpty()) << shown.text();
    }
}
