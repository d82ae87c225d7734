// Clips with a detailed edit played in the preview as the export lays them out: the slow-motion
// rate, freeze holds in the main pass, replay passes and the replay badge.

#include "PreviewTestSupport.h"

class PreviewDetailedPlayback : public PreviewTest {
protected:
    // The first clip made 0 ... 12 000 ms long with the edit.
    void editFirstClip(const DetailedEditConfig& config)
    {
        inputs.list.items.first().overrideOutMs = 12000;
        inputs.list.items.first().detailedEdit = config;
    }

    static DetailedEditConfig slowMotion(bool replayBefore, bool replayAfter, qint64 rampMs = 1000)
    {
        DetailedEditConfig config;
        config.slowMotion = SlowMotionConfig{5000,        8000,        SlowMotionFactor::half,
                                             rampMs,      replayBefore, replayAfter, true};
        return config;
    }

    static DetailedFreezeFrame freezeAt(qint64 outputMs, qint64 durationMs = 2000)
    {
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = outputMs;
        freeze.durationMs = durationMs;
        return freeze;
    }

    // The first clip with one freeze frame and nothing else, the preview open on it.
    DetailedFreezeFrame openWithFreezeAt(qint64 outputMs)
    {
        DetailedEditConfig config;
        const DetailedFreezeFrame freeze = freezeAt(outputMs);
        config.freezeFrames = {freeze};
        editFirstClip(config);
        openPreview();
        return freeze;
    }

    void tickAt(double seconds)
    {
        player().time = seconds;
        player().tick(seconds);
    }

    // As a real player does at the end of its playback window: it stops on the clip's last
    // frame with the time at the out point, and says so.
    void playToOutPoint()
    {
        ASSERT_TRUE(player().window);
        const double out = player().window->second;
        player().time = out;
        player().setRate(0);
        player().tick(out);
        player().playToEnd();
    }
};

TEST_F(PreviewDetailedPlayback, TheRateFollowsTheSlowMotionCurve)
{
    editFirstClip(slowMotion(false, false));
    openPreview();
    preview->togglePlayPause();
    struct Row {
        double seconds;
        double rate;
    };
    for (const Row row : {Row{4.0, 1.0}, Row{4.5, 0.75}, Row{6.0, 0.5}, Row{8.5, 0.75},
                          Row{9.5, 1.0}}) {
        tickAt(row.seconds);
        EXPECT_DOUBLE_EQ(player().rate(), row.rate) << row.seconds;
    }
    // At 3x the slowed stretch runs at 1.5.
    preview->stepSpeedForward();
    preview->stepSpeedForward();
    tickAt(6.0);
    EXPECT_DOUBLE_EQ(player().rate(), 1.5);
    // Within 0.02 of the target the rate is left alone.
    player().setRate(1.51);
    player().rates.clear();
    tickAt(6.0);
    EXPECT_TRUE(player().rates.isEmpty());
    // Full mode plays the nominal rate.
    preview->setPlaybackMode(PreviewPlaybackMode::full);
    tickAt(6.0);
    EXPECT_DOUBLE_EQ(player().rate(), 3.0);
}

TEST_F(PreviewDetailedPlayback, FreezesHoldOnceInTheMainPassAfterTheReplay)
{
    // Replay before, slowed 5 ... 8 s at half speed without ramps. Source 9 s shows in the main
    // pass at 12 000 (replay) + 5000 + 6000 + 1000 = 24 000 ms of output.
    DetailedEditConfig config = slowMotion(true, false, 0);
    const DetailedFreezeFrame freeze = freezeAt(24000);
    config.freezeFrames = {freeze};
    editFirstClip(config);
    openPreview();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatBefore);
    preview->togglePlayPause();
    tickAt(9.0); // the replay reaches source 9 s: no hold there
    EXPECT_FALSE(preview->activeDetailedFreeze());
    playToOutPoint(); // the replay's end: back to the in for the slow pass
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::main);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
    EXPECT_GT(player().rate(), 0);
    tickAt(8.95);
    ASSERT_TRUE(preview->activeDetailedFreeze());
    EXPECT_EQ(preview->activeDetailedFreeze()->id, freeze.id);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 9.0); // held at its source time
    preview->endDetailedFreeze(freeze.id, 9.0, 1.0);
    EXPECT_FALSE(preview->activeDetailedFreeze());
    EXPECT_DOUBLE_EQ(player().rate(), 1.0); // resumes at 1x effective
    tickAt(9.0);
    EXPECT_FALSE(preview->activeDetailedFreeze()); // once per pass
}

// A freeze at the out point holds the clip's last frame, as the export does, not the frame at
// the out point (the first after the clip); playback resumes from that frame.
TEST_F(PreviewDetailedPlayback, AFreezeAtTheOutPointHoldsTheLastFrame)
{
    const DetailedFreezeFrame freeze = openWithFreezeAt(12000);
    preview->togglePlayPause();
    tickAt(11.9);
    ASSERT_TRUE(preview->activeDetailedFreeze());
    EXPECT_EQ(preview->activeDetailedFreeze()->id, freeze.id);
    const double held = player().seeks.last().seconds;
    EXPECT_LT(held, 12.0);
    EXPECT_GT(held, 11.99);
    preview->endDetailedFreeze(freeze.id, held, 1.0);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, held);
}

TEST_F(PreviewDetailedPlayback, FreezesWaitForPlaybackAndTheirWindow)
{
    openWithFreezeAt(3000);
    tickAt(3.0); // paused: nothing holds
    EXPECT_FALSE(preview->activeDetailedFreeze());
    preview->togglePlayPause();
    tickAt(2.78); // 220 ms away: outside the window
    EXPECT_FALSE(preview->activeDetailedFreeze());
    tickAt(2.79);
    EXPECT_TRUE(preview->activeDetailedFreeze());
    // A restart from the in forgets the hold and arms it again.
    preview->restartFromClipIn(true);
    EXPECT_FALSE(preview->activeDetailedFreeze());
    tickAt(2.9);
    EXPECT_TRUE(preview->activeDetailedFreeze());
}

TEST_F(PreviewDetailedPlayback, ReplayPassesAndTheBadgeWindow)
{
    editFirstClip(slowMotion(true, true));
    openPreview();
    preview->togglePlayPause();
    tickAt(1.0);
    EXPECT_TRUE(preview->isReplayBadgeVisible());
    EXPECT_DOUBLE_EQ(player().rate(), 1.0); // the replay plays at the nominal rate
    tickAt(4.1); // the badge shows for 33.75 % of 12 s: 4050 ms
    EXPECT_FALSE(preview->isReplayBadgeVisible());
    // Near the out point a pass plays on: the player's window ends it on the clip's last frame.
    tickAt(11.95);
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatBefore);
    EXPECT_GT(player().rate(), 0);
    playToOutPoint();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::main);
    tickAt(1.0);
    EXPECT_FALSE(preview->isReplayBadgeVisible());
    playToOutPoint();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatAfter);
    tickAt(1.0);
    EXPECT_TRUE(preview->isReplayBadgeVisible());
    // The last pass stops at the out point.
    playToOutPoint();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatAfter);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    // Play again from the in restarts with the replay.
    preview->pausePlayback();
    player().time = 0.05;
    preview->togglePlayPause();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatBefore);
}

TEST_F(PreviewDetailedPlayback, AtTheOutPointAReplayStillToComePlaysAndTheLastPassStops)
{
    editFirstClip(slowMotion(false, true));
    openPreview();
    preview->togglePlayPause();
    // Every pass keeps to the clip: the player's window is the clip's range.
    EXPECT_EQ(player().window, std::make_pair(0.0, 12.0));
    playToOutPoint(); // before any tick saw it coming
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatAfter);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
    EXPECT_GT(player().rate(), 0);
    EXPECT_EQ(player().window, std::make_pair(0.0, 12.0));
    playToOutPoint();
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatAfter);
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
}

TEST_F(PreviewDetailedPlayback, AHoldAtTheOutPointEndsThePassAsTheOutPointDoes)
{
    // Slowed 5 ... 8 s at half speed: the out point lies at 15 000 ms of the main pass's output.
    DetailedEditConfig config = slowMotion(false, true, 0);
    const DetailedFreezeFrame freeze = freezeAt(15000, 500);
    config.freezeFrames = {freeze};
    editFirstClip(config);
    openPreview();
    preview->togglePlayPause();
    tickAt(11.9);
    ASSERT_TRUE(preview->activeDetailedFreeze());
    const double held = player().seeks.last().seconds; // the clip's last frame
    EXPECT_LT(held, 12.0);
    EXPECT_GT(held, 11.99);
    EXPECT_EQ(player().window, std::make_pair(0.0, 12.0));
    // Played on from there, the player's window ends the pass: the replay after plays.
    preview->endDetailedFreeze(freeze.id, held, 1.0);
    EXPECT_GT(player().rate(), 0);
    playToOutPoint();
    EXPECT_EQ(preview->detailedEditClipPhase(), DetailedEditClipPhase::repeatAfter);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
    EXPECT_DOUBLE_EQ(player().rate(), 1.0);
}
