// A clip's passes and end on fake players: the boundary, the three passes, reverse play within
// the clip, the REPLAY window, the slow-motion rate and the freeze frames.

#include "ProjectionTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

DetailedEditConfig slowMotion(qint64 startMs, qint64 endMs, SlowMotionFactor factor, qint64 rampMs,
                              bool before = false, bool after = false, bool badge = false)
{
    SlowMotionConfig slow;
    slow.slowStartMs = startMs;
    slow.slowEndMs = endMs;
    slow.factor = factor;
    slow.rampMs = rampMs;
    slow.repeatNormalBefore = before;
    slow.repeatNormalAfter = after;
    slow.showReplayBadge = badge;
    DetailedEditConfig config;
    config.slowMotion = slow;
    return config;
}

DetailedFreezeFrame freezeAt(qint64 outputMs, qint64 durationMs = 1000)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = outputMs;
    freeze.durationMs = durationMs;
    return freeze;
}

} // namespace

class ProjectionPasses : public ProjectionTest {
protected:
    // The second clip made to run from `inMs` to `outMs` with the edit, then played.
    ProjectionViewController& playSecondClip(qint64 inMs, qint64 outMs,
                                             std::optional<DetailedEditConfig> edit = {})
    {
        inputs.marks[1].tInMs = inMs;
        inputs.marks[1].tOutMs = outMs;
        editHandedInItems([&](ProductionItem& item) {
            if (item.id == list.items[1].id)
                item.detailedEdit = edit;
        });
        ProjectionViewController& p = openProjection();
        p.playClip(1);
        return p;
    }

    // The player shows the time, as playback would report it.
    void playTo(double seconds) { fakePlayer()->tick(seconds); }
};

TEST_F(ProjectionPasses, ThePlayerKeepsToTheClipUpToItsRaisedEnd)
{
    ProjectionViewController& p = playSecondClip(10000, 10400); // the end is raised to 10.5 s
    // From its in point up to its end, in both directions.
    EXPECT_EQ(fakePlayer()->window, std::make_pair(10.0, 10.5));
    EXPECT_EQ(fakePlayer()->endObserverCount(), 1);
    // Ticks end nothing: the player stops at the end by itself and says so.
    playTo(10.49);
    EXPECT_EQ(p.currentClipIndex(), 1);
    playToWindowEnd();
    EXPECT_EQ(p.currentClipIndex(), 2); // the end of a one-pass clip advances
}

TEST_F(ProjectionPasses, ThreePassesRestartExactlyAtTheStartThenAdvance)
{
    ProjectionViewController& p =
        playSecondClip(2000, 5000, slowMotion(3000, 4000, SlowMotionFactor::half, 0, true, true));
    EXPECT_EQ(p.clipPhase(), ProjectionClipPhase::repeatBefore);
    for (const ProjectionClipPhase next :
         {ProjectionClipPhase::main, ProjectionClipPhase::repeatAfter}) {
        playToWindowEnd();
        EXPECT_EQ(p.clipPhase(), next);
        EXPECT_EQ(p.currentClipIndex(), 1);
        EXPECT_DOUBLE_EQ(fakePlayer()->seeks.last().seconds, 2.0);
        EXPECT_EQ(fakePlayer()->seeks.last().toleranceBefore, 0.0);
        EXPECT_TRUE(p.isPlayingClip());
    }
    playToWindowEnd();
    EXPECT_EQ(p.currentClipIndex(), 2);
    EXPECT_EQ(p.clipPhase(), ProjectionClipPhase::main);
}

// Reverse play keeps to the clip at every speed and in every pass: the player stops it on the
// clip's first frame, where the clip rests; the next choice plays its clip forwards.
TEST_F(ProjectionPasses, ReversePlayEndsOnTheClipsFirstFrameAndTheNextChoicePlaysForwards)
{
    const struct {
        const char* name;
        int steps; // J presses: -2, -3, -4, ...
        std::optional<DetailedEditConfig> edit;
        int passesBefore; // clip ends before J, on into the pass J is pressed in
    } cases[] = {
        {"at -2", 1, std::nullopt, 0},
        {"at -4", 3, std::nullopt, 0},
        {"in a slow-motion part", 1, slowMotion(3000, 4500, SlowMotionFactor::half, 0), 0},
        {"in the replay after", 2, slowMotion(3000, 4500, SlowMotionFactor::half, 0, false, true),
         1},
        {"in the replay before", 1, slowMotion(3000, 4500, SlowMotionFactor::half, 0, true), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectionViewController& p = playSecondClip(2000, 5000, c.edit);
        for (int i = 0; i < c.passesBefore; ++i)
            playToWindowEnd();
        EXPECT_EQ(fakePlayer()->window, std::make_pair(2.0, 5.0));
        playTo(4.9);
        for (int i = 0; i < c.steps; ++i)
            p.stepSpeed(false);
        ASSERT_DOUBLE_EQ(p.playbackRate(), -1.0 - c.steps);
        EXPECT_EQ(fakePlayer()->window, std::make_pair(2.0, 5.0));
        fakePlayer()->playToEnd(); // late news of the end played to before
        EXPECT_EQ(p.currentClipIndex(), 1);
        EXPECT_TRUE(p.isPlayingClip());
        playTo(2.0);
        fakePlayer()->setRate(0.0);
        fakePlayer()->playBackToStart();
        EXPECT_EQ(p.currentClipIndex(), 1);
        EXPECT_FALSE(p.isPlayingClip());
        EXPECT_DOUBLE_EQ(p.currentTime(), 2.0);
        // The next clip, from its first frame, forwards at normal speed.
        p.playClip(2);
        fakePlayer()->finishAllSeeks();
        EXPECT_TRUE(p.isPlayingClip());
        EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0);
        EXPECT_GT(fakePlayer()->rate(), 0.0);
    }
    // A choice while reverse play is still on its way back plays forwards too.
    ProjectionViewController& p = playSecondClip(2000, 5000);
    playTo(4.0);
    p.stepSpeed(false);
    ASSERT_LT(fakePlayer()->rate(), 0.0);
    p.playClip(2);
    fakePlayer()->finishAllSeeks();
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(p.playbackRate(), 1.0);
    EXPECT_DOUBLE_EQ(fakePlayer()->rate(), 1.0);
}

TEST_F(ProjectionPasses, TheLastClipPausesOnItsEnd)
{
    ProjectionViewController& p = openProjection();
    p.playClip(3);
    playToWindowEnd();
    EXPECT_EQ(p.currentClipIndex(), 3);
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(p.currentTime(), 6.0);
    // Play there ends the clip again at once: nothing is left of it to play.
    p.togglePlayPause();
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_EQ(fakePlayer()->rate(), 0.0);
}

// Frame steps go on past a clip's end and back to the video's start, the player free of the clip
// once they leave it; play brings the clip back: from past its end it ends at once on its last
// frame, from before it the video plays on into the clip and stops on its last frame.
TEST_F(ProjectionPasses, FrameStepsLeaveTheClipAndPlayComesBackToIt)
{
    ProjectionViewController& p = openProjection();
    p.playClip(3); // 3 ... 6 s at 30 fps, the last clip
    playToWindowEnd();
    ASSERT_FALSE(p.isPlayingClip());
    // Resting on the end, the picture is the clip's last frame (5.967 to 6 s): M shows the next.
    p.stepFrame(1);
    EXPECT_GE(p.currentTime(), 6.0);
    EXPECT_LT(p.currentTime(), 6.0 + 1.0 / 30);
    EXPECT_FALSE(fakePlayer()->window.has_value());
    p.stepFrame(1);
    EXPECT_GE(p.currentTime(), 6.0 + 1.0 / 30);
    // Play past the end ends the clip again, on its last frame.
    p.togglePlayPause();
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_EQ(fakePlayer()->window, std::make_pair(3.0, 6.0));
    EXPECT_DOUBLE_EQ(fakePlayer()->seeks.last().seconds, 6.0);

    // Back to the start of the video, then play: from there the video plays on into the clip.
    fakePlayer()->time = 3.01;
    p.stepFrame(-1);
    EXPECT_NEAR(p.currentTime(), 3.01 - 1.0 / 30, 1e-9);
    EXPECT_FALSE(fakePlayer()->window.has_value());
    fakePlayer()->time = 0.02;
    p.stepFrame(-1);
    EXPECT_DOUBLE_EQ(p.currentTime(), 0.0);
    p.togglePlayPause();
    EXPECT_TRUE(p.isPlayingClip());
    EXPECT_EQ(fakePlayer()->window, std::make_pair(0.0, 6.0));
    // Backwards from there it rests where it is; from the clip's end it plays back to the start.
    p.stepSpeed(false);
    EXPECT_EQ(fakePlayer()->window, std::make_pair(0.0, 6.0));
    p.togglePlayPause();
    fakePlayer()->time = 6.2;
    p.stepSpeed(false);
    EXPECT_EQ(fakePlayer()->window, std::make_pair(3.0, 6.0));
    p.togglePlayPause();

    // Steps within the clip keep the player to it; a scrub brings it back too.
    p.seekToRatio(0.5);
    EXPECT_EQ(fakePlayer()->window, std::make_pair(3.0, 6.0));
    p.stepFrame(1);
    EXPECT_NEAR(p.currentTime(), 4.5 + 1.0 / 30, 1e-9);
    EXPECT_EQ(fakePlayer()->window, std::make_pair(3.0, 6.0));
}

TEST_F(ProjectionPasses, TheReplayBadgeWindow)
{
    struct Case {
        qint64 outMs;
        double seconds;
        bool shown;
    };
    // A 4 s clip gets 2.7 s (raised), a 30 s clip 8.1 s (lowered), a 10 s clip 3.375 s.
    const QList<Case> cases{{14000, 10.0, true},  {14000, 12.69, true}, {14000, 12.7, false},
                            {14000, 9.9, false},  {40000, 18.09, true}, {40000, 18.1, false},
                            {20000, 13.37, true}, {20000, 13.38, false}};
    for (const Case& c : cases) {
        ProjectionViewController& p = playSecondClip(
            10000, c.outMs, slowMotion(11000, 12000, SlowMotionFactor::half, 0, true, false, true));
        ASSERT_EQ(p.clipPhase(), ProjectionClipPhase::repeatBefore);
        playTo(c.seconds);
        EXPECT_EQ(p.shouldShowReplayBadge(), c.shown) << c.outMs << " " << c.seconds;
    }
}

TEST_F(ProjectionPasses, TheSlowMotionRateFollowsTheCurveOfThePreview)
{
    struct Case {
        qint64 inMs, outMs, slowStartMs, slowEndMs, rampMs;
        SlowMotionFactor factor;
        bool half;
        double seconds, rate;
    };
    const QList<Case> cases{
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 3.5, 1.0},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 3.75, 0.625},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 5.0, 0.25},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 6.25, 0.625},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 6.5, 1.0},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::half, true, 5.0, 0.25},
        {0, 10000, 4000, 6000, 500, SlowMotionFactor::half, true, 8.0, 0.5},
        // A ramp cut to nothing slows the range only, not the whole pass.
        {4000, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 5.0, 0.25},
        {4000, 10000, 4000, 6000, 500, SlowMotionFactor::quarter, false, 8.0, 1.0},
        {2000, 5000, 3000, 4000, 0, SlowMotionFactor::half, false, 2.5, 1.0},
        {2000, 5000, 3000, 4000, 0, SlowMotionFactor::half, false, 3.5, 0.5},
        {2000, 5000, 3000, 4000, 0, SlowMotionFactor::half, false, 4.5, 1.0},
    };
    for (const Case& c : cases) {
        ProjectionViewController& p = playSecondClip(
            c.inMs, c.outMs, slowMotion(c.slowStartMs, c.slowEndMs, c.factor, c.rampMs));
        p.setIsSlowMotionHalf(c.half);
        playTo(c.seconds);
        EXPECT_NEAR(p.effectivePlaybackRate(1.0), c.rate, 1e-6) << c.inMs << " " << c.seconds;
        EXPECT_NEAR(fakePlayer()->rate(), c.rate, 0.021) << c.inMs << " " << c.seconds;
    }
}

TEST_F(ProjectionPasses, ReplayPassesPlayAtTheChosenRate)
{
    ProjectionViewController& p =
        playSecondClip(2000, 5000, slowMotion(3000, 4000, SlowMotionFactor::half, 0, true));
    playTo(3.5);
    EXPECT_DOUBLE_EQ(p.effectivePlaybackRate(1.0), 1.0);
    EXPECT_DOUBLE_EQ(p.effectivePlaybackRate(-2.0), -2.0);
}

TEST_F(ProjectionPasses, AnEmptiedEditDoesNotBringBackTheOlderFile)
{
    legacyEdits.insert(list.items[1].id, slowMotion(3000, 4000, SlowMotionFactor::quarter, 0));
    ProjectionViewController& p = playSecondClip(2000, 5000, DetailedEditConfig{});
    playTo(3.5);
    EXPECT_DOUBLE_EQ(p.effectivePlaybackRate(1.0), 1.0);
    // Without an edit of its own the older file still counts.
    ProjectionViewController& q = playSecondClip(2000, 5000, std::nullopt);
    playTo(3.5);
    EXPECT_DOUBLE_EQ(q.effectivePlaybackRate(1.0), 0.25);
}

TEST_F(ProjectionPasses, AMarkFreezeFrameHoldsOnceNearItsTimeAndOnlyWhilePlaying)
{
    FreezeFrameEvent event;
    event.id = QUuid::createUuid();
    event.timestampMs = 12000;
    event.durationMs = 500;
    markFreezeFrames.insert(inputs.marks[1].id, {event});
    inputs.marks[1].tInMs = 10000;
    inputs.marks[1].tOutMs = 14000;
    ProjectionViewController& p = openProjection();
    p.playClip(1);
    playTo(11.85); // 150 ms away: not yet
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    playTo(11.851);
    ASSERT_TRUE(p.activeFreezeFrame().has_value());
    EXPECT_FALSE(p.isPlayingClip());
    EXPECT_DOUBLE_EQ(fakePlayer()->seeks.last().seconds, 12.0);
    EXPECT_EQ(fakePlayer()->seeks.last().toleranceBefore, 0.0);
    QTest::qWait(5); // the release
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    EXPECT_TRUE(p.isPlayingClip());
    playTo(12.1);
    EXPECT_FALSE(p.activeFreezeFrame().has_value()); // held just now
    // Paused, frame steps and seeks onto it hold nothing.
    p.togglePlayPause();
    playTo(13.5);
    playTo(12.0);
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    EXPECT_FALSE(p.isPlayingClip());
    // Playing again near it after moving away holds it again.
    p.togglePlayPause();
    playTo(12.05);
    EXPECT_TRUE(p.activeFreezeFrame().has_value());
    EXPECT_GT(freezeFrameReads, 0);
    EXPECT_LE(freezeFrameReads, 1); // the mark's file is read once, not at every tick
}

TEST_F(ProjectionPasses, DetailedFreezeFramesHoldOncePerPassFromTheVeryStart)
{
    DetailedEditConfig edit;
    edit.freezeFrames = {freezeAt(0), freezeAt(1500)};
    ProjectionViewController& p = playSecondClip(2000, 5000, edit);
    playTo(2.0); // output 0: the first tick of the pass looks from just before it
    ASSERT_TRUE(p.activeFreezeFrame().has_value());
    EXPECT_EQ(p.activeFreezeFrame()->id, edit.freezeFrames[0].id);
    EXPECT_FALSE(p.isPlayingClip());
    QTest::qWait(5);
    ASSERT_TRUE(p.isPlayingClip());
    playTo(2.0);
    EXPECT_FALSE(p.activeFreezeFrame().has_value()); // once per pass
    std::optional<QUuid> second;
    for (double t = 2.1; t < 4.9 && !second; t += 0.1) {
        playTo(t);
        if (p.activeFreezeFrame())
            second = p.activeFreezeFrame()->id;
    }
    EXPECT_EQ(second, edit.freezeFrames[1].id);
}

TEST_F(ProjectionPasses, DetailedFreezeFramesStartNothingWhilePaused)
{
    DetailedEditConfig edit;
    edit.freezeFrames = {freezeAt(1500)};
    ProjectionViewController& p = playSecondClip(2000, 5000, edit);
    playTo(2.0);
    p.togglePlayPause();
    for (double t = 2.1; t < 4.9; t += 0.1)
        playTo(t); // frame steps and seeks across it
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    p.togglePlayPause();
    playTo(4.9);
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    EXPECT_TRUE(p.isPlayingClip());
}

TEST_F(ProjectionPasses, AChangeOfClipDropsAHeldFreezeFrame)
{
    DetailedEditConfig edit;
    edit.freezeFrames = {freezeAt(500, 60000)};
    services.freezeHoldIntervalMs = [](qint64 ms) { return int(ms); };
    ProjectionViewController& p = playSecondClip(2000, 5000, edit);
    playTo(2.0);
    playTo(2.6);
    ASSERT_TRUE(p.activeFreezeFrame().has_value());
    p.nextClip();
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    EXPECT_TRUE(p.isPlayingClip());
}
