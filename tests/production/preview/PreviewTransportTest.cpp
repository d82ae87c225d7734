// The preview's transport over a fake player: shuttle, simulated reverse, frame steps, skips,
// the throttled seek, the boundary pause and the clip-mode rule.

#include "PreviewTestSupport.h"

#include <cmath>
#include <optional>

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
    EXPECT_EQ(player().boundaryObserverCount(), 1); // the timeline's ends
}

TEST_F(PreviewTransport, InClipModeReversePlaysPastTheInPointToTheStartOfTheVideo)
{
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s
    for (const bool simulated : {false, true}) {
        SCOPED_TRACE(simulated ? "simulated" : "native");
        players.reversible = !simulated;
        openPreview();
        player().time = 3.0;
        preview->stepSpeedReverse();
        // The player's window ends forward play at the out point; it has no start to stop at.
        EXPECT_EQ(player().window, std::make_pair(0.0, 5.0));
        if (simulated) {
            player().time = 2.1;
            preview->simulatedReverseTick();
            EXPECT_NEAR(player().seeks.last().seconds, 2.1 - 0.16, 1e-9);
            ASSERT_TRUE(preview->isSimulatingReverse());
            player().time = 0.2;
            preview->simulatedReverseTick();
            EXPECT_FALSE(preview->isSimulatingReverse());
            clockMs += 100;
            QCoreApplication::processEvents();
            EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 0.0);
        } else {
            player().tick(1.0);
            EXPECT_DOUBLE_EQ(player().rate(), -2);
            EXPECT_TRUE(preview->speedMode().isReverse());
            player().time = 0.0;
            player().setRate(0);
            player().playBackToStart();
        }
        EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
        // Played from there, the clip ends at its out point again.
        preview->togglePlayPause();
        EXPECT_EQ(player().window, std::make_pair(0.0, 5.0));
    }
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

TEST_F(PreviewTransport, InClipModeThePlayersWindowStopsPlaybackAtTheOutPoint)
{
    struct Row {
        const char* name;
        PreviewPlaybackMode mode;
        std::function<void(DazudadurePreviewController&)> play;
        std::optional<std::pair<double, double>> window;
    };
    const std::pair<double, double> clip{0.0, 5.0}; // to the out point, from the video's start
    const Row rows[] = {
        {"space", PreviewPlaybackMode::clip, [](auto& p) { p.togglePlayPause(); }, clip},
        {"shuttle forward", PreviewPlaybackMode::clip, [](auto& p) { p.stepSpeedForward(); },
         clip},
        {"shuttle backward", PreviewPlaybackMode::clip, [](auto& p) { p.stepSpeedReverse(); },
         clip},
        {"the whole video", PreviewPlaybackMode::full, [](auto& p) { p.togglePlayPause(); },
         std::nullopt},
    };
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s of a 10-minute video
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPreview();
        preview->setPlaybackMode(row.mode);
        player().time = 3.0;
        row.play(*preview);
        ASSERT_NE(player().rate(), 0);
        EXPECT_EQ(player().window, row.window);
        EXPECT_EQ(player().boundaryObserverCount(), 1); // the timeline's ends, not the out point
        player().tick(4.9);
        EXPECT_NE(player().rate(), 0);
    }
    // The player stops on the clip's last frame by itself: the preview stops with it.
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "to the out point" : "back to the start of the video");
        openPreview();
        player().time = 3.0;
        forwards ? preview->stepSpeedForward() : preview->stepSpeedReverse();
        player().setRate(0);
        forwards ? player().playToEnd() : player().playBackToStart();
        EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
        EXPECT_FALSE(preview->isPlaying());
        EXPECT_EQ(preview->forwardCaption(), QStringLiteral("×1"));
        EXPECT_EQ(preview->reverseCaption(), QStringLiteral("×1"));
    }
}

TEST_F(PreviewTransport, APlayheadTakenPastTheOutPointPlaysOnFreely)
{
    inputs.initialItemId = list.items[2].id; // 2 s to 5 s
    openPreview();
    using Window = std::optional<std::pair<double, double>>;
    const Window clip = std::make_pair(0.0, 5.0);
    struct Row {
        const char* name;
        std::function<void()> move;
        Window window;
    };
    const Row rows[] = {
        {"scrubbed before the in point", [&] { preview->handleTimelineScrub(1000); }, clip},
        {"scrubbed past the out point", [&] { preview->handleTimelineScrub(7000); }, {}},
        {"scrubbed into the clip", [&] { preview->handleTimelineScrub(3000); }, clip},
        {"skipped past the out point", [&] { preview->skipForward(5); }, {}},
        {"back at the in point", [&] { preview->restartFromClipIn(false); }, clip},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.move();
        EXPECT_EQ(player().window, row.window);
    }
    // Played before the in point it plays into the clip and ends at its out point.
    preview->handleTimelineScrub(1000);
    preview->togglePlayPause();
    EXPECT_EQ(player().window, clip);
    // A handle being dragged shows what it passes; the whole video plays without a window.
    preview->pausePlayback();
    preview->handleTrimEditingChanged(true);
    EXPECT_FALSE(player().window);
    preview->handleTrimEditingChanged(false);
    EXPECT_EQ(player().window, clip);
    preview->setPlaybackMode(PreviewPlaybackMode::full);
    EXPECT_FALSE(player().window);
}

TEST_F(PreviewTransport, PlayAtTheOutPointPlaysTheClipAgainFromItsIn)
{
    inputs.initialItemId = list.items[2].id;
    // Stopped at the window's end, the player's time is the out point.
    const auto playToTheEnd = [&] {
        player().time = 5.0;
        player().setRate(0);
        player().playToEnd();
        ASSERT_FALSE(preview->isPlaying());
    };
    openPreview();
    preview->togglePlayPause();
    playToTheEnd();
    preview->togglePlayPause();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 2.0);
    EXPECT_DOUBLE_EQ(player().rate(), 1);
    // The shuttle there plays on past the out point, freed from the player's window, until the
    // end of the timeline.
    playToTheEnd();
    preview->stepSpeedForward();
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 5.0);
    EXPECT_FALSE(player().window);
    EXPECT_DOUBLE_EQ(player().rate(), 2);
    EXPECT_EQ(preview->forwardCaption(), QStringLiteral("×2"));
    player().tick(6.0);
    EXPECT_DOUBLE_EQ(player().rate(), 2);
    // Back into the clip, play holds its out point again.
    preview->pausePlayback();
    player().time = 3.0;
    preview->stepSpeedForward();
    EXPECT_EQ(player().window, std::make_pair(0.0, 5.0));
    // Paused inside the clip, play goes on from there.
    player().tick(3.5);
    preview->togglePlayPause();
    const auto seeks = player().seeks.size();
    preview->togglePlayPause();
    EXPECT_EQ(player().seeks.size(), seeks);
    EXPECT_DOUBLE_EQ(player().rate(), 1);
}

TEST_F(PreviewTransport, ATrimmedRangeMovesTheWindow)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    EXPECT_EQ(player().window, std::make_pair(0.0, 5.0));
    preview->handleTrimEditingChanged(true);
    preview->handleTrimStartChanged(2500);
    preview->handleTrimEndChanged(4000);
    preview->handleTrimEditingChanged(false);
    EXPECT_EQ(player().window, std::make_pair(0.0, 4.0));
    // The in and out keys trim it too, the picture left where it is: the out point at the
    // playhead leaves the playhead past the clip.
    player().time = 3.5;
    preview->setOutPointAtPlayhead();
    EXPECT_FALSE(player().window);
    player().time = 3.0;
    preview->setInPointAtPlayhead();
    EXPECT_EQ(player().window, std::make_pair(0.0, 3.5));
}

TEST_F(PreviewTransport, AtTheClipsEndFrameStepsCountFromItsLastFrame)
{
    inputs.initialItemId = list.items[2].id;
    inputs.mediaItems.first().fps = 25;
    openPreview();
    preview->togglePlayPause();
    player().time = 5.0; // the window's end: the picture is the frame before the out point
    player().setRate(0);
    player().playToEnd();
    preview->stepFrameBackward();
    EXPECT_NEAR(player().seeks.last().seconds, 4.999 - 0.04, 1e-9);
    player().time = 5.0;
    preview->stepFrameForward(); // the out point's frame, past the clip
    EXPECT_NEAR(player().seeks.last().seconds, 4.999 + 0.04, 1e-9);
    EXPECT_FALSE(player().window);
}

TEST_F(PreviewTransport, NonFiniteTicksAreIgnored)
{
    openPreview();
    player().tick(12.0);
    player().tick(std::nan(""));
    EXPECT_DOUBLE_EQ(preview->currentVideoTime(), 12.0);
}
