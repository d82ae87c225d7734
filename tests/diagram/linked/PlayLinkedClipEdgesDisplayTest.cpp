// The linked-clip players over drawing players on a 50 fps counter video, every picture they hand
// their surfaces recorded: a clip played to its end at ×1 to ×4 parks on its last frame, one
// shorter than half a second plays half a second and parks back on its end, one played
// backwards into its start parks on its first, and a playlist goes on from the first clip's
// frames to the second's, never showing a frame of neither, also while the main thread is busy.

#include "FakeLinkedClipPlayers.h"

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr double linkedEdgeFps = 50.0;

// Shuttle presses from normal speed that give the speed: L from ×2 on, J from ×2 on and seven J
// (2, 3, 4, 5, 10, 15, then 1) for ×1 backwards.
int linkedShuttlePresses(int speed, bool forwards)
{
    if (speed == 1)
        return forwards ? 0 : 7;
    return speed - 1;
}

class PlayLinkedClipEdgesDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        const QString video = TestVideos::path({320, 240, linkedEdgeFps, 4.0});
        ASSERT_FALSE(video.isEmpty());
        // The first clip's out point lies within its last frame, the second's on a frame's start.
        session.setClips(
            {playableLinkedClip(video, 1000, 1650), playableLinkedClip(video, 2200, 2800)});
    }
    void TearDown() override { session.stop(); }

    MediaPlayer* media() const
    {
        return session.player() ? session.player()->mediaPlayer() : nullptr;
    }
    int frameShown() const
    {
        return media() ? TestVideos::frameNumberInImage(media()->videoFrameImage()) : -1;
    }
    // The clip loaded, paused on its first frame.
    bool parkOnStart(int index, std::optional<int> first = std::nullopt)
    {
        session.playClip(index, false);
        const int frame = first.value_or(clips[index].first);
        return waitUntilSteady(
            [&] {
                return session.player() &&
                       session.player()->currentItemStatus() ==
                           AppStatePlayer::ItemStatus::readyToPlay &&
                       !session.isSeeking() && frameShown() == frame;
            },
            20000, 100);
    }
    // Forwards at the round's speed, from a parked clip.
    void playForwards(const ClipEdgeRound& round)
    {
        if (round.speed == 1)
            session.play();
        for (int i = 0; i < linkedShuttlePresses(round.speed, true); ++i)
            session.stepSpeedForward();
        holdMainThreadAfterPlay(round);
    }
    bool stopped() const { return !session.isPlaying() && session.player()->rate() == 0; }

    const ClipFrames clips[2] = {ClipFrames::of(1.0, 1.65, linkedEdgeFps),
                                 ClipFrames::of(2.2, 2.8, linkedEdgeFps)};
    PlayLinkedClipPlaybackSession session{
        std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{true, false})};
};

} // namespace

TEST_F(PlayLinkedClipEdgesDisplay, AClipPlayedToItsEndParksOnItsLastFrame)
{
    const ClipFrames clip = clips[0];
    ASSERT_EQ(clip.last, 82);
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(parkOnStart(0)) << "frame shown " << frameShown();
        ShownFrames shown(media());
        playForwards(round);
        EXPECT_TRUE(comesToRestOn(shown, clip.last, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(clip.first, clip.last).isEmpty()) << shown.text();
        EXPECT_EQ(session.clipProgress(), 1.0);
        EXPECT_EQ(session.currentTimeMs(), 1650);
    }
}

TEST_F(PlayLinkedClipEdgesDisplay, AClipShorterThanHalfASecondPlaysHalfASecondThenParksOnItsEnd)
{
    session.stop();
    session.setClips(
        {playableLinkedClip(TestVideos::path({320, 240, linkedEdgeFps, 4.0}), 3000, 3200)});
    const ClipFrames played = ClipFrames::of(3.0, 3.5, linkedEdgeFps);
    const int end = 160; // the frame at 3.2 s
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(parkOnStart(0, played.first)) << "frame shown " << frameShown();
        ShownFrames shown(media());
        playForwards(round);
        EXPECT_TRUE(comesToRestOn(shown, end, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(played.first, played.last).isEmpty()) << shown.text();
        EXPECT_TRUE(shown.frames().contains(played.last))
            << "half a second played: " << shown.text();
        EXPECT_EQ(session.clipProgress(), 1.0);
        EXPECT_EQ(session.currentTimeMs(), 3200);
    }
}

TEST_F(PlayLinkedClipEdgesDisplay, AClipPlayedBackwardsParksOnItsFirstFrame)
{
    const ClipFrames clip = clips[1];
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(parkOnStart(1)) << "frame shown " << frameShown();
        session.seekToRatio(0.8);
        ASSERT_TRUE(waitUntilSteady([&] { return !session.isSeeking() && frameShown() == 134; },
                                    20000, 100))
            << "frame shown " << frameShown();
        ShownFrames shown(media());
        for (int i = 0; i < linkedShuttlePresses(round.speed, false); ++i)
            session.stepSpeedReverse();
        holdMainThreadAfterPlay(round);
        EXPECT_TRUE(comesToRestOn(shown, clip.first, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(clip.first, clip.last).isEmpty()) << shown.text();
        EXPECT_EQ(session.currentTimeMs(), 2200);
    }
}

TEST_F(PlayLinkedClipEdgesDisplay, APlaylistGoesOnFromOneClipsFramesToTheNextsOnly)
{
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(parkOnStart(0)) << "frame shown " << frameShown();
        ShownFrames shown(media());
        session.playAll(0);
        ASSERT_TRUE(waitUntilSeen([&] { return session.isPlaying(); }, 20000));
        for (int i = 0; i < linkedShuttlePresses(round.speed, true); ++i)
            session.stepSpeedForward();
        holdMainThreadAfterPlay(round);
        EXPECT_TRUE(comesToRestOn(shown, clips[1].last, [&] {
            return stopped() && !session.playlistActive();
        })) << shown.text();
        EXPECT_TRUE(framesOutside(shown, {clips[0], clips[1]}).isEmpty()) << shown.text();
        // Once the second clip shows, nothing of the first comes back.
        const qsizetype second = shown.frames().indexOf(clips[1].first);
        ASSERT_GE(second, 0) << shown.text();
        for (qsizetype i = second; i < shown.frames().size(); ++i)
            EXPECT_TRUE(clips[1].contains(shown.frames()[i])) << shown.text();
    }
}
