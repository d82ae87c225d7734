// The projection over real players on generated 30 fps videos with a frame counter, wired as the
// application wires it: the frames clips open on, held freeze frames, restarted passes, the
// slow-motion rate, and the session in the production file.

#include "ProjectionRealPlayerSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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

// A detailed freeze on a clip's last frame or at its out point lies inside the clip's end check
// (30 ms before the out point); the export holds it on the clip's last frame, so the projection
// does too. One past the out point is held by neither, and every clip ends at its out point.
TEST_F(ProjectionRealPlayers, AFreezeOnTheLastFrameIsHeldAsTheExportHoldsIt)
{
    const QList<qint64> freezeOutputMs{967, 1000, 1500}; // of 1 s clips: last frame, end, past
    QHash<QUuid, qint64> exportHeldMs;
    for (int i = 0; i < freezeOutputMs.size(); ++i) {
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = freezeOutputMs[i];
        // Long enough for the held frame to be drawn on a loaded machine: the last frame seen
        // during the hold is the one compared.
        freeze.durationMs = 1500;
        DetailedEditConfig edit;
        edit.freezeFrames = {freeze};
        const qint64 in = 2000 + 3000 * i;
        setItem(i, in, in + 1000, edit);
        for (const OutputSegment& segment : planDetailedEditSegments(in, in + 1000, edit))
            if (segment.kind == OutputSegment::Kind::freezeHold)
                exportHeldMs.insert(list.items[i].id, segment.sourceMs());
    }
    setItem(3, 12000, 13000);
    ASSERT_EQ(exportHeldMs.size(), 2);
    services.freezeHoldIntervalMs = [](qint64 ms) { return int(ms); };
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(waitFor([&] { return p.player() && !p.isSeeking(); }));
    p.togglePlayPause();
    QHash<QUuid, int> heldFrames;
    QHash<QUuid, double> latestTimes;
    ASSERT_TRUE(waitFor([&] {
        const std::optional<QUuid> current = p.currentClipItemId();
        if (current == list.items[3].id)
            return true;
        if (current && p.activeFreezeFrame() && !p.isSeeking() && shownFrame() >= 0)
            heldFrames.insert(*current, shownFrame());
        if (current && p.player() && !p.isSeeking())
            latestTimes[*current] = std::max(latestTimes.value(*current), p.currentTime());
        return false;
    }));
    QList<QUuid> held = heldFrames.keys();
    QList<QUuid> exported = exportHeldMs.keys();
    std::sort(held.begin(), held.end());
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(held, exported);
    EXPECT_EQ(exportHeldMs.value(list.items[0].id), 2967);
    EXPECT_EQ(heldFrames.value(list.items[0].id), 2967 * 30 / 1000);
    // Held at the out point: the clip's last frame, not the out point's own.
    EXPECT_EQ(exportHeldMs.value(list.items[1].id), 6000);
    EXPECT_EQ(heldFrames.value(list.items[1].id), 6000 * 30 / 1000 - 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(latestTimes.value(list.items[i].id), 2.0 + 3.0 * i + 1.0 + 0.05) << i;
}
