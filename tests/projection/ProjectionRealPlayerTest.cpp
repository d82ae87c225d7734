// The projection over real players on generated 30 fps videos with a frame counter, wired as the
// application wires it: the frames clips open on, held freeze frames, restarted passes, the
// slow-motion rate, and the session in the production file.

#include "ProjectionRealPlayerSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

TEST_F(ProjectionRealPlayers, SlowMotionPausedStepsAndTheNextClipInTheProductionFile)
{
    setItem(0, 2000, 5000, slowHalf(3000, 4000));
    setItem(1, 10000, 13000);
    FreezeFrameEvent freeze;
    freeze.id = QUuid::createUuid();
    freeze.timestampMs = 2600;
    freeze.durationMs = 1000;
    markFreezeFrames.insert(analysis.marks[0].id, {freeze});
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(waitFor([&] { return !p.isSeeking() && shownFrame() == 60; })) << shownFrame();
    // A frame step while paused onto the mark's freeze frame holds nothing.
    for (int i = 0; i < 20; ++i) {
        p.stepFrame(1);
        ASSERT_TRUE(waitFor([&] { return !p.isSeeking(); }));
    }
    EXPECT_GE(p.currentTime(), 2.6);
    EXPECT_FALSE(p.activeFreezeFrame().has_value());
    EXPECT_FALSE(p.isPlayingClip());
    markFreezeFrames.clear();
    p.playClip(0); // back to the start, paused
    ASSERT_TRUE(waitFor([&] { return !p.isSeeking(); }));
    p.togglePlayPause();
    const auto rateAround = [&](double from, double to) {
        std::optional<double> rate;
        waitFor([&] {
            if (p.currentTime() >= from && p.currentTime() < to)
                rate = p.player()->rate();
            return rate.has_value() || p.currentTime() >= to;
        });
        return rate;
    };
    EXPECT_EQ(rateAround(2.4, 2.7), 1.0);
    EXPECT_EQ(rateAround(3.4, 3.7), 0.5);
    EXPECT_EQ(rateAround(4.4, 4.7), 1.0);
    p.nextClip();
    ASSERT_TRUE(waitFor([&] { return shownFrame() >= 300; })) << shownFrame();
    EXPECT_LE(shownFrame(), 302);
    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(saved.projectionSession.has_value());
    EXPECT_EQ(saved.projectionSession->currentClipItemId, list.items[1].id);
}

TEST_F(ProjectionRealPlayers, TheNextClipOfAnotherFileOpensOnItsInPointFrame)
{
    TestVideoSpec spec;
    spec.fps = 30.0;
    spec.durationSeconds = 6.0;
    spec.width = 352;
    spec.keyframeInterval = 60;
    const QString otherPath = TestVideos::path(spec);
    ASSERT_FALSE(otherPath.isEmpty());
    Media other = media;
    other.id = QUuid::createUuid();
    other.videoPath = QUrl::fromLocalFile(otherPath);
    inputs.mediaItems.append(other);
    inputs.marks[1].mediaId = other.id;
    setItem(0, 4000, 6000);
    setItem(1, 1000, 3000);
    setItem(2, 8500, 9500); // between key frames 240 and 300
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 120; })) << shownFrame();
    // A clip change plays at once: the first frame after its seek is its in point's (a key-frame
    // seek would show frame 0), give or take the frames played since.
    const auto firstFrameAfterChange = [&] {
        p.nextClip();
        waitFor([&] { return !p.isSeeking() && shownFrame() >= 0; });
        return shownFrame();
    };
    const int inOtherFile = firstFrameAfterChange();
    EXPECT_GE(inOtherFile, 30);
    EXPECT_LE(inOtherFile, 45);
    EXPECT_EQ(p.playersMade(), 2);
    const int backInFirstFile = firstFrameAfterChange();
    EXPECT_GE(backInFirstFile, 255);
    EXPECT_LE(backInFirstFile, 270);
}

TEST_F(ProjectionRealPlayers, AFreezeHoldsItsExactFrameAndPassesRestartExactly)
{
    DetailedEditConfig edit = slowHalf(2400, 2600, true);
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1000 + 300; // 300 ms into the main pass, after the replay before
    freeze.durationMs = 1500;
    edit.freezeFrames = {freeze};
    services.freezeHoldIntervalMs = [](qint64 ms) { return int(ms); };
    setItem(1, 2000, 3000, edit);
    ProjectionViewController& p = openProjection();
    p.playClip(1);
    EXPECT_EQ(p.clipPhase(), ProjectionClipPhase::repeatBefore);
    ASSERT_TRUE(waitFor([&] { return p.clipPhase() == ProjectionClipPhase::main; }));
    ASSERT_TRUE(waitFor([&] { return !p.isSeeking() && p.isPlayingClip(); }));
    EXPECT_LE(std::fabs(p.currentTime() - 2.0), 0.1);
    ASSERT_TRUE(waitFor([&] { return p.activeFreezeFrame().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 69; }, 3000)) << shownFrame();
    QTest::qWait(300);
    EXPECT_EQ(shownFrame(), 69); // held
    ASSERT_TRUE(waitFor([&] { return !p.activeFreezeFrame() && p.isPlayingClip(); }));
}
