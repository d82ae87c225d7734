// The preview's transport over a fake player: shuttle, simulated reverse, frame steps, skips,
// the throttled seek, the boundary pause and the clip-mode rule.

#include "PreviewTestSupport.h"

#include <cmath>

namespace {

using Direction = PreviewSpeedMode::Direction;

} // namespace

class PreviewTransport : public PreviewTest {};

TEST_F(PreviewTransport, ShuttleLevelsAndCaptions)
{
    struct Row {
        QString keys; // j and l pressed in order from normal
        double rate;
        QString forward;
        QString reverse;
    };
    const Row rows[] = {
        {"l", 2, "×2", "×1"},
        {"lllllll", 1, "×1", "×1"}, // 2, 3, 4, 5, 10, 15, then 1
        {"llllllll", 2, "×2", "×1"},
        {"llllj", 1, "×1", "×1"},   // the other key plays forwards at 1
        {"llllll", 15, "×15", "×1"},
        {"j", -2, "×1", "×2"},
        {"jj", -3, "×1", "×3"},
        {"jl", 1, "×1", "×1"},
        {"lllljj", -2, "×1", "×2"},
    };
    for (const Row& row : rows) {
        openPreview();
        player().time = 10.0;
        for (const QChar key : row.keys)
            key == 'l' ? preview->stepSpeedForward() : preview->stepSpeedReverse();
        EXPECT_DOUBLE_EQ(player().rate(), row.rate) << row.keys.toStdString();
        EXPECT_EQ(preview->forwardCaption(), row.forward) << row.keys.toStdString();
        EXPECT_EQ(preview->reverseCaption(), row.reverse) << row.keys.toStdString();
    }
}

TEST_F(PreviewTransport, ReverseIsRefusedAtTheVeryStart)
{
    openPreview();
    player().time = 0.05;
    player().setRate(0);
    preview->stepSpeedReverse();
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
    EXPECT_DOUBLE_EQ(player().rate(), 0);
}

TEST_F(PreviewTransport, SimulatedReverseStepsToTheStartOfTheVideo)
{
    players.reversible = false;
    struct Row {
        int presses;
        double step;
    };
    for (const Row row : {Row{1, 0.16}, Row{6, 1.2}}) {
        openPreview();
        player().time = 30.0;
        for (int i = 0; i < row.presses; ++i)
            preview->stepSpeedReverse();
        ASSERT_TRUE(preview->isSimulatingReverse());
        EXPECT_EQ(player().boundaryObserverCount(), 0); // no boundary while stepping
        player().seeks.clear();
        preview->simulatedReverseTick();
        ASSERT_EQ(player().seeks.size(), 1);
        EXPECT_NEAR(player().seeks.last().seconds, 30.0 - row.step, 1e-9);
        EXPECT_DOUBLE_EQ(player().seeks.last().toleranceBefore, 0.1);
        EXPECT_DOUBLE_EQ(player().seeks.last().toleranceAfter, 0.1);
    }
    // Near the floor it stops, seeks to exactly 0 (past the clip's in point) and re-arms the
    // boundary.
    player().time = 0.2;
    preview->simulatedReverseTick();
    EXPECT_FALSE(preview->isSimulatingReverse());
    clockMs += 100;
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
    EXPECT_EQ(player().boundaryObserverCount(), 2); // the clip's out point, the timeline's ends
}

TEST_F(PreviewTransport, FrameStepsAndTheirFrameRates)
{
    // A rate the media does not record (an analysis the store has not read whole), or a video
    // from outside, steps by the rate the player read from the file; 30 fps while it knows none.
    struct Row {
        double fps;
        bool external;
        double playerFps;
        double step;
    };
    const Row rows[] = {{25, false, 50, 0.04},   {0.5, false, 50, 1.0}, {0, false, 50, 0.02},
                        {0, false, 0, 1.0 / 30}, {25, true, 50, 0.02},  {25, true, 0, 1.0 / 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.fps << (row.external ? " outside " : " ") << row.playerFps);
        inputs.mediaItems.first().fps = row.fps;
        if (row.external) {
            inputs.list.items.first().markId.reset();
            inputs.list.items.first().externalVideoURL =
                QUrl::fromLocalFile(QDir(root).filePath("fuera.mp4"));
        }
        openPreview();
        player().frameRate = row.playerFps;
        player().time = 10.0;
        preview->stepFrameForward();
        EXPECT_NEAR(player().seeks.last().seconds, 10.0 + row.step, 1e-9);
        EXPECT_DOUBLE_EQ(player().seeks.last().toleranceBefore, 0);
        player().time = 10.0;
        preview->stepFrameBackward();
        EXPECT_NEAR(player().seeks.last().seconds, 10.0 - row.step, 1e-9);
    }
    // Bounded by the timeline, not the clip.
    player().time = 0;
    preview->stepFrameBackward();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0);
    player().time = preview->timelineUpperBoundMs() / 1000.0;
    preview->stepFrameForward();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, preview->timelineUpperBoundMs() / 1000.0);
}

TEST_F(PreviewTransport, SkipsStopAtTheEndsOfTheTimeline)
{
    openPreview();
    const double end = preview->timelineUpperBoundMs() / 1000.0;
    player().time = end - 2;
    preview->skipForward(5);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, end);
    const auto seeks = player().seeks.size();
    player().time = end;
    preview->skipForward(5);
    EXPECT_EQ(player().seeks.size(), seeks);
    player().time = 3;
    preview->skipBackward(5);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0);
}

TEST_F(PreviewTransport, ThrottledSeeksGoAtOnceAndThenToTheLastValue)
{
    openPreview();
    player().seeks.clear();
    clockMs += 1000;
    preview->seekThrottled(1000);
    clockMs += 10;
    preview->seekThrottled(1010);
    clockMs += 10;
    preview->seekThrottled(1020);
    ASSERT_EQ(player().seeks.size(), 1);
    EXPECT_DOUBLE_EQ(player().seeks.first().seconds, 1.0);
    EXPECT_TRUE(preview->hasPendingThrottledSeek());
    preview->runThrottledSeek();
    ASSERT_EQ(player().seeks.size(), 2);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.02);
    EXPECT_DOUBLE_EQ(player().seeks.last().toleranceAfter, 0);
    EXPECT_FALSE(preview->hasPendingThrottledSeek());
}

TEST_F(PreviewTransport, BoundaryPausesNearTheEndAndBackwardsNearTheStart)
{
    openPreview();
    ASSERT_FALSE(player().boundaryTimes.isEmpty());
    const double end = player().boundaryTimes.last().last();
    EXPECT_DOUBLE_EQ(end, preview->timelineUpperBoundMs() / 1000.0);
    player().setRate(1);
    player().crossBoundary(end - 0.1);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    // Forwards at the start nothing stops; backwards it does.
    player().setRate(1);
    player().crossBoundary(0.1);
    EXPECT_DOUBLE_EQ(player().rate(), 1);
    player().time = 20;
    preview->stepSpeedReverse();
    player().crossBoundary(0.1);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
}

TEST_F(PreviewTransport, ClipModeBringsThePlayheadBackOnlyBeyondFiftyMs)
{
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s
    openPreview();
    const double in = preview->currentStartMs();
    struct Row {
        double offsetMs;
        bool restarts;
    };
    for (const Row row : {Row{-40, false}, Row{-60, true}}) {
        preview->setPlaybackMode(PreviewPlaybackMode::full);
        player().time = (in + row.offsetMs) / 1000.0;
        player().seeks.clear();
        preview->setPlaybackMode(PreviewPlaybackMode::clip);
        EXPECT_EQ(!player().seeks.isEmpty(), row.restarts) << row.offsetMs;
        if (row.restarts) {
            EXPECT_DOUBLE_EQ(player().seeks.last().seconds, in / 1000.0);
        }
    }
    EXPECT_EQ(preview->zoomedBounds(), preview->zoomClipWindow());
    preview->setPlaybackMode(PreviewPlaybackMode::full);
    EXPECT_EQ(preview->zoomedBounds(), std::make_pair(0.0, preview->timelineUpperBoundMs()));
}

TEST_F(PreviewTransport, MuteNeedsAPlayerAndIsStored)
{
    makePreview();
    preview->toggleMute(); // no player yet
    EXPECT_TRUE(preview->isMuted());
    EXPECT_FALSE(defaults->contains(DazudadurePreviewController::isMutedKey));
    preview->appear();
    EXPECT_TRUE(player().isMuted());
    preview->toggleMute();
    EXPECT_FALSE(player().isMuted());
    EXPECT_FALSE(defaults->boolValue(DazudadurePreviewController::isMutedKey));
}

TEST_F(PreviewTransport, InClipModePlaybackStopsAtTheOutPoint)
{
    struct Row {
        const char* name;
        PreviewPlaybackMode mode;
        std::function<void(DazudadurePreviewController&)> play;
        bool stops;
    };
    const Row rows[] = {
        {"space", PreviewPlaybackMode::clip, [](auto& p) { p.togglePlayPause(); }, true},
        {"shuttle forward", PreviewPlaybackMode::clip, [](auto& p) { p.stepSpeedForward(); }, true},
        {"the whole video", PreviewPlaybackMode::full, [](auto& p) { p.togglePlayPause(); }, false},
    };
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s of a 10-minute video
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPreview();
        player().boundaryTimes.clear();
        preview->setPlaybackMode(row.mode);
        EXPECT_EQ(player().boundaryTimes.contains(QList<double>{5.0}), row.stops);
        row.play(*preview);
        ASSERT_GT(player().rate(), 0);
        player().tick(4.9);
        EXPECT_GT(player().rate(), 0);
        player().crossBoundary(5.0);
        EXPECT_EQ(player().rate() == 0, row.stops);
        if (row.stops) {
            EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
            EXPECT_FALSE(preview->isPlaying());
        }
    }
}

TEST_F(PreviewTransport, PlayAtTheOutPointPlaysTheClipAgainFromItsIn)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    preview->togglePlayPause();
    player().crossBoundary(5.02);
    ASSERT_DOUBLE_EQ(player().rate(), 0);
    preview->togglePlayPause();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 2.0);
    EXPECT_DOUBLE_EQ(player().rate(), 1);
    // Paused inside the clip, play goes on from there.
    player().tick(3.5);
    preview->togglePlayPause();
    const auto seeks = player().seeks.size();
    preview->togglePlayPause();
    EXPECT_EQ(player().seeks.size(), seeks);
    EXPECT_DOUBLE_EQ(player().rate(), 1);
}

TEST_F(PreviewTransport, ATrimmedOutPointMovesTheStop)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    preview->handleTrimEditingChanged(true);
    preview->handleTrimEndChanged(4000);
    preview->handleTrimEditingChanged(false);
    EXPECT_TRUE(player().boundaryTimes.last() != QList<double>{5.0});
    EXPECT_TRUE(player().boundaryTimes.contains(QList<double>{4.0}));
    EXPECT_EQ(player().boundaryObserverCount(), 2); // the out point and the timeline's ends
    preview->togglePlayPause();
    player().crossBoundary(4.0);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
}

TEST_F(PreviewTransport, NonFiniteTicksAreIgnored)
{
    openPreview();
    player().tick(12.0);
    player().tick(std::nan(""));
    EXPECT_DOUBLE_EQ(preview->currentVideoTime(), 12.0);
}
