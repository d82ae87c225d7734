// The clip preview played into its clip's edges over drawing players on a 50 fps counter video,
// every picture recorded: at every speed, with and without a busy main thread, forward play
// shows no frame past the clip and rests on its last frame; backwards it plays past the in
// point to the start of the video, and shows no frame past where it began.

#include "PreviewTestSupport.h"

#include "production/preview/TimelineEditor.h"
#include "state/MediaAppStatePlayer.h"
#include "support/ClipEdgePlays.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>

namespace {

constexpr double kEdgesFps = 50.0;

// The frames of a clip: from the one at its in point up to the one before its out point.
struct ClipFrames {
    qint64 inMs;
    qint64 outMs;
    int first() const { return int(std::floor(inMs * kEdgesFps / 1000.0 + 1e-6)); }
    int last() const { return int(std::ceil(outMs * kEdgesFps / 1000.0 - 1e-6)) - 1; }
};

using EdgePlay = ClipEdgePlay<DazudadurePreviewController>;

QList<EdgePlay> edgePlays()
{
    using C = DazudadurePreviewController;
    return clipEdgePlays<C>([](C& c) { c.togglePlayPause(); }, [](C& c) { c.stepSpeedForward(); },
                            [](C& c) { c.applySpeedMode(0, PreviewSpeedMode::Direction::reverse); },
                            [](C& c) { c.stepSpeedReverse(); });
}

class PreviewClipEdgesDisplay : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        TestVideoSpec spec;
        spec.fps = kEdgesFps;
        spec.durationSeconds = 6.0;
        const QString video = TestVideos::path(spec);
        ASSERT_FALSE(video.isEmpty());
        services.playerFactory = &drawingPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
        // The shape of a match's clip: in and out on frames, the out point's frame the first
        // one after the clip.
        inputs.list.items[1].overrideInMs = clip.inMs;
        inputs.list.items[1].overrideOutMs = clip.outMs;
        inputs.initialItemId = list.items[1].id;
    }

    DazudadurePreviewController& open()
    {
        DazudadurePreviewView& shown = showView();
        DazudadurePreviewController& c = shown.controller();
        EXPECT_TRUE(waitUntilSeen(
            [&] { return c.player() && !c.isAwaitingLength() && frameShown() == clip.first(); },
            20000))
            << frameShown();
        return c;
    }

    int frameShown() const
    {
        const auto* c = view ? &view->controller() : nullptr;
        MediaPlayer* player = c && c->player() ? c->player()->mediaPlayer() : nullptr;
        return player ? TestVideos::frameNumberInImage(player->videoFrameImage()) : -1;
    }

    // The playhead moved on the timeline to the time, and the picture there.
    bool scrubTo(DazudadurePreviewController& c, double ms)
    {
        c.handleTimelineScrub(ms);
        const int frame = int(std::floor(ms * kEdgesFps / 1000.0 + 1e-6));
        return waitUntilSteady([&] { return !c.isPlaying() && frameShown() == frame; }, 20000, 100);
    }

    // Plays forwards from where the playhead is, the main thread busy for a while right after,
    // until the preview stopped at the out point; then the pictures shown and where it rests.
    void expectStopsOnTheLastFrame(DazudadurePreviewController& c, const EdgePlay& way, int busyMs,
                                   const ClipFrames& frames)
    {
        ShownFrames shown(c.player()->mediaPlayer());
        ASSERT_TRUE(shown.draws());
        way.start(c);
        QThread::msleep(busyMs);
        ASSERT_TRUE(waitUntilSeen([&] { return !c.isPlaying(); }, 20000));
        EXPECT_TRUE(waitUntilSteady([&] { return frameShown() == frames.last(); }, 10000, 150))
            << "rests on " << frameShown() << ", shown " << shown.text();
        QTest::qWait(100);
        EXPECT_TRUE(shown.outside(frames.first(), frames.last()).isEmpty()) << shown.text();
        ASSERT_FALSE(shown.frames().isEmpty());
        EXPECT_EQ(shown.frames().last(), frames.last());
        EXPECT_EQ(c.speedMode(), PreviewSpeedMode::normal());
        // The time and the bar stand at the clip's end as the screen shows it.
        EXPECT_NEAR(c.currentVideoTime() * 1000.0, double(frames.outMs), 1.0);
        QCoreApplication::processEvents();
        EXPECT_NEAR(view->timelineEditor()->currentMs(), double(frames.outMs), 1.0);
    }

    // Plays backwards from the frame shown, the main thread busy for a while right after, until
    // the preview stopped: past the in point, within a tenth of a second of the video's start.
    void expectRunsBackToTheVideoStart(DazudadurePreviewController& c, const EdgePlay& way,
                                       int busyMs, const ClipFrames& frames)
    {
        const int from = frameShown();
        ShownFrames shown(c.player()->mediaPlayer());
        ASSERT_TRUE(shown.draws());
        way.start(c);
        QThread::msleep(busyMs);
        ASSERT_TRUE(waitUntilSeen([&] { return !c.isPlaying(); }, 20000));
        const int nearStart = int(0.1 * kEdgesFps);
        EXPECT_TRUE(waitUntilSteady([&] { return frameShown() >= 0 && frameShown() <= nearStart; },
                                    10000, 150))
            << "rests on " << frameShown() << ", shown " << shown.text();
        QTest::qWait(100);
        EXPECT_TRUE(shown.outside(0, from).isEmpty()) << shown.text();
        EXPECT_FALSE(shown.outside(frames.first(), frames.last()).isEmpty()) << shown.text();
        ASSERT_FALSE(shown.frames().isEmpty());
        EXPECT_LE(shown.frames().last(), nearStart);
        EXPECT_EQ(c.speedMode(), PreviewSpeedMode::normal());
        EXPECT_LE(c.currentVideoTime(), 0.1 + 1.0 / kEdgesFps);
    }

    // 2.78 s ... 4.40 s: frames 139 to 219, the out point's frame 220.
    const ClipFrames clip{2780, 4400};
    MediaAppStatePlayerFactory drawingPlayers{MpvCoreSettings{true, false}};
};

} // namespace

TEST_F(PreviewClipEdgesDisplay, ForwardsNoFramePastTheClipBackwardsToTheVideosStart)
{
    DazudadurePreviewController& c = open();
    for (const EdgePlay& way : edgePlays()) {
        for (const int busyMs : {0, 400}) {
            SCOPED_TRACE(testing::Message() << way.name << ", busy " << busyMs << " ms");
            ASSERT_TRUE(scrubTo(c, way.forwards ? clip.outMs - 300 : clip.inMs + 300))
                << frameShown();
            if (way.forwards)
                expectStopsOnTheLastFrame(c, way, busyMs, clip);
            else
                expectRunsBackToTheVideoStart(c, way, busyMs, clip);
        }
    }
}

TEST_F(PreviewClipEdgesDisplay, PlayedWholeATrimmedClipRestsOnItsLastFrame)
{
    DazudadurePreviewController& c = open();
    const ClipFrames trimmed{3000, 3800}; // frames 150 to 189
    c.handleTrimEditingChanged(true);
    c.handleTrimStartChanged(double(trimmed.inMs));
    c.handleTrimEndChanged(double(trimmed.outMs));
    c.handleTrimEditingChanged(false);
    ASSERT_TRUE(waitUntilSteady([&] { return frameShown() == trimmed.first(); }, 20000, 100))
        << frameShown();
    expectStopsOnTheLastFrame(c, edgePlays().first(), 0, trimmed);
    // Play there plays it again from its in point, to the same end.
    ShownFrames again(c.player()->mediaPlayer());
    c.togglePlayPause();
    ASSERT_TRUE(waitUntilSeen([&] { return c.isPlaying(); }, 10000));
    ASSERT_TRUE(waitUntilSeen([&] { return !c.isPlaying(); }, 20000));
    EXPECT_TRUE(waitUntilSteady([&] { return frameShown() == trimmed.last(); }, 10000, 150))
        << frameShown();
    EXPECT_TRUE(again.outside(trimmed.first(), trimmed.last()).isEmpty()) << again.text();
}

TEST_F(PreviewClipEdgesDisplay, AtTheClipsEndTheForwardShuttlePlaysOnPastTheOutPoint)
{
    DazudadurePreviewController& c = open();
    ASSERT_TRUE(scrubTo(c, clip.outMs - 300)) << frameShown();
    expectStopsOnTheLastFrame(c, edgePlays().first(), 0, clip);
    ShownFrames shown(c.player()->mediaPlayer());
    c.stepSpeedForward();
    ASSERT_TRUE(waitUntilSeen([&] { return frameShown() > clip.last() + 25; }, 20000))
        << frameShown() << ", shown " << shown.text();
    EXPECT_TRUE(c.isPlaying());
    EXPECT_EQ(c.speedMode(), PreviewSpeedMode::forward(1));
    c.pausePlayback();
    // On from the clip's last frame, not again from its in point.
    EXPECT_TRUE(shown.outside(clip.last(), 300).isEmpty()) << shown.text();
}

TEST_F(PreviewClipEdgesDisplay, AReplayStillToComePlaysFromTheInPointWithoutLeavingTheClip)
{
    DetailedEditConfig edit;
    edit.slowMotion = SlowMotionConfig{3200, 3600, SlowMotionFactor::half, 0, false, true, false};
    inputs.list.items[1].detailedEdit = edit;
    DazudadurePreviewController& c = open();
    ASSERT_TRUE(scrubTo(c, clip.outMs - 300)) << frameShown();
    ShownFrames shown(c.player()->mediaPlayer());
    c.togglePlayPause();
    QThread::msleep(400); // the slow pass ends meanwhile
    ASSERT_TRUE(waitUntilSeen(
        [&] { return c.detailedEditClipPhase() == DetailedEditClipPhase::repeatAfter; }, 20000));
    // The replay plays the whole clip and stops at its end.
    ASSERT_TRUE(waitUntilSeen([&] { return !c.isPlaying(); }, 20000));
    EXPECT_TRUE(waitUntilSteady([&] { return frameShown() == clip.last(); }, 10000, 150))
        << frameShown();
    EXPECT_TRUE(shown.frames().contains(clip.first())) << shown.text();
    EXPECT_TRUE(shown.outside(clip.first(), clip.last()).isEmpty()) << shown.text();
}

TEST_F(PreviewClipEdgesDisplay, AFreezeAtTheOutPointHoldsTheLastFrameAndTheClipEndsThere)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = clip.outMs - clip.inMs;
    freeze.durationMs = 500;
    DetailedEditConfig edit;
    edit.freezeFrames = {freeze};
    inputs.list.items[1].detailedEdit = edit;
    DazudadurePreviewController& c = open();
    ASSERT_TRUE(scrubTo(c, clip.outMs - 400)) << frameShown();
    ShownFrames shown(c.player()->mediaPlayer());
    c.togglePlayPause();
    ASSERT_TRUE(waitUntilSeen([&] { return c.activeDetailedFreeze().has_value(); }, 20000));
    ASSERT_TRUE(waitUntilSeen([&] { return !c.activeDetailedFreeze(); }, 20000));
    EXPECT_TRUE(
        waitUntilSteady([&] { return !c.isPlaying() && frameShown() == clip.last(); }, 10000, 300))
        << frameShown();
    EXPECT_TRUE(shown.outside(clip.first(), clip.last()).isEmpty()) << shown.text();
    EXPECT_NEAR(c.currentVideoTime() * 1000.0, double(clip.outMs), 1.0);
}
