// The projection screen as the application builds it, over drawing players on a 50 fps counter
// video, every picture its player hands the surfaces recorded: a clip played to its out point at
// ×1 to ×4 goes on to the next clip's frames and the last clip rests on its last frame, no picture
// of neither clip showing, also while the main thread is busy; played backwards it rests on its
// first frame. Frame steps go on past the clip's edges, and play from there keeps to the clip
// again.

#include "ProjectionRealScreenSupport.h"

#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"

#include <gtest/gtest.h>

namespace {

constexpr double projectionEdgeFps = 50.0;

class ProjectionClipEdgesDisplay : public ProjectionRealScreen {
protected:
    void SetUp() override
    {
        clipCount = 2;
        videoSpec.fps = projectionEdgeFps;
        videoSpec.durationSeconds = 8.0;
        ProjectionRealScreen::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        realPlayers = MediaAppStatePlayerFactory{MpvCoreSettings{true, false}};
        media.fps = projectionEdgeFps; // what frame steps move by
        inputs.mediaItems = {media};
        // The first clip's out point lies within its last frame, the second's on a frame's start.
        setItem(0, 2000, 2650);
        setItem(1, 4200, 4800);
    }

    MediaPlayer* drawingPlayer(ProjectionViewController& p) const
    {
        return p.player() ? p.player()->mediaPlayer() : nullptr;
    }
    // The clip current (another clip plays at once, the current one goes back to its start),
    // paused at the fraction of it.
    bool pausedInClip(ProjectionViewController& p, int index, double ratio, int frame)
    {
        p.playClip(index);
        if (!waitFor([&] { return !p.isSeeking(); }))
            return false;
        if (p.isPlayingClip())
            p.togglePlayPause();
        p.seekToRatio(ratio);
        return waitUntilSteady([&] { return !p.isSeeking() && screenFrame() == frame; }, 20000,
                               100);
    }
    bool stopped(ProjectionViewController& p) const
    {
        return !p.isPlayingClip() && p.player()->rate() == 0;
    }

    const ClipFrames clips[2] = {ClipFrames::of(2.0, 2.65, projectionEdgeFps),
                                 ClipFrames::of(4.2, 4.8, projectionEdgeFps)};
};

} // namespace

TEST_F(ProjectionClipEdgesDisplay, AClipEndGoesOnToTheNextClipAndTheLastRestsOnItsLastFrame)
{
    ProjectionViewController& p = openScreen();
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(pausedInClip(p, 0, 0.5, 116)) << "frame shown " << screenFrame();
        ShownFrames shown(drawingPlayer(p));
        p.setPlaybackRate(round.speed); // what L and J set
        holdMainThreadAfterPlay(round);
        ASSERT_TRUE(comesToRestOn(shown, clips[1].last, [&] {
            return stopped(p) && p.currentClipItemId() == list.items[1].id;
        })) << shown.text();
        EXPECT_TRUE(framesOutside(shown, {clips[0], clips[1]}).isEmpty()) << shown.text();
        const qsizetype second = shown.frames().indexOf(clips[1].first);
        ASSERT_GE(second, 1) << shown.text();
        EXPECT_EQ(shown.frames()[second - 1], clips[0].last) << shown.text();
        for (qsizetype i = second; i < shown.frames().size(); ++i)
            EXPECT_TRUE(clips[1].contains(shown.frames()[i])) << shown.text();
        EXPECT_DOUBLE_EQ(p.currentTime(), 4.8);
        EXPECT_NEAR(p.clipProgress(), 1.0, 1e-9);
    }
}

// Backwards the player stops on the clip's first frame, however late the main thread hears of it.
TEST_F(ProjectionClipEdgesDisplay, PlayedBackwardsAClipRestsOnItsFirstFrame)
{
    ProjectionViewController& p = openScreen();
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        ASSERT_TRUE(pausedInClip(p, 1, 0.8, 234)) << "frame shown " << screenFrame();
        ShownFrames shown(drawingPlayer(p));
        p.setPlaybackRate(-round.speed);
        holdMainThreadAfterPlay(round);
        ASSERT_TRUE(comesToRestOn(shown, clips[1].first, [&] { return stopped(p); }))
            << shown.text();
        EXPECT_TRUE(shown.outside(clips[1].first, 234).isEmpty()) << shown.text();
        EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
        EXPECT_NEAR(p.currentTime(), 4.2, 0.001);
    }
}

TEST_F(ProjectionClipEdgesDisplay, FrameStepsLeaveTheClipAndPlayKeepsToItAgain)
{
    ProjectionViewController& p = openScreen();
    const ClipFrames clip = clips[1]; // the last clip
    const auto stepTo = [&](int direction, int frame) {
        p.stepFrame(direction);
        return waitUntilSteady([&] { return !p.isSeeking() && screenFrame() == frame; }, 20000,
                               100);
    };
    ASSERT_TRUE(pausedInClip(p, 1, 0.5, 225)) << "frame shown " << screenFrame();
    {
        ShownFrames shown(drawingPlayer(p));
        p.togglePlayPause();
        ASSERT_TRUE(comesToRestOn(shown, clip.last, [&] { return stopped(p); })) << shown.text();
    }
    // Past the clip's end, one frame at a time, then play: it ends again on its last frame.
    ASSERT_TRUE(stepTo(1, clip.last + 1)) << "frame shown " << screenFrame();
    ASSERT_TRUE(stepTo(1, clip.last + 2)) << "frame shown " << screenFrame();
    {
        ShownFrames shown(drawingPlayer(p));
        p.togglePlayPause();
        ASSERT_TRUE(comesToRestOn(shown, clip.last, [&] { return stopped(p); })) << shown.text();
        EXPECT_TRUE(shown.outside(clip.first, clip.last + 2).isEmpty()) << shown.text();
        EXPECT_EQ(p.currentClipItemId(), list.items[1].id);
    }
    // Before the clip's start, then play: the video before it plays on into the clip, to its end.
    p.seekToRatio(0);
    ASSERT_TRUE(
        waitUntilSteady([&] { return !p.isSeeking() && screenFrame() == clip.first; }, 20000, 100))
        << "frame shown " << screenFrame();
    ASSERT_TRUE(stepTo(-1, clip.first - 1)) << "frame shown " << screenFrame();
    ASSERT_TRUE(stepTo(-1, clip.first - 2)) << "frame shown " << screenFrame();
    ShownFrames shown(drawingPlayer(p));
    p.togglePlayPause();
    ASSERT_TRUE(comesToRestOn(shown, clip.last, [&] { return stopped(p); })) << shown.text();
    EXPECT_TRUE(shown.outside(clip.first - 2, clip.last).isEmpty()) << shown.text();
}
