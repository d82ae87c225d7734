// The detailed edit's preview played into its clip's edges over drawing players on a 50 fps
// counter video, presented as the clip preview presents it, every picture recorded: at every
// speed, forwards to the out point and backwards to the in point, with and without a busy main
// thread, no frame outside the clip is shown. A pass played to the out point goes back to the in
// point; reverse play rests on the clip's first frame.

#include "export/DetailedEditModal.h"
#include "export/DetailedEditModalModel.h"
#include "state/MediaAppStatePlayer.h"
#include "state/ProductionListsFixture.h"
#include "support/ClipEdgeFrames.h"
#include "support/ClipEdgePlays.h"
#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

constexpr double kModalEdgesFps = 50.0;
// 2.78 s ... 4.40 s: frames 139 to 219, the out point's frame 220.
constexpr qint64 kModalClipIn = 2780;
constexpr qint64 kModalClipOut = 4400;
constexpr int kModalFirstFrame = 139;
constexpr int kModalLastFrame = 219;

using ModalEdgePlay = ClipEdgePlay<DetailedEditModalModel>;

QList<ModalEdgePlay> modalEdgePlays()
{
    using M = DetailedEditModalModel;
    return clipEdgePlays<M>([](M& m) { m.togglePreviewPlayback(); },
                            [](M& m) { m.cycleForwardSpeed(); },
                            [](M& m) { m.startModalPlayback(ModalSpeedMode::reverse(0)); },
                            [](M& m) { m.cycleReverseSpeed(); });
}

// From the preview paused: play at ×1, or L once (×2) or three times (×4).
struct ModalForwardSpeed {
    int speed;
    std::function<void(DetailedEditModalModel&)> start;
};

const ModalForwardSpeed modalForwardSpeeds[] = {
    {1, [](DetailedEditModalModel& m) { m.togglePreviewPlayback(); }},
    {2, [](DetailedEditModalModel& m) { m.cycleForwardSpeed(); }},
    {4,
     [](DetailedEditModalModel& m) {
         for (int press = 0; press < 3; ++press)
             m.cycleForwardSpeed();
     }},
};

class DetailedEditClipEdgesDisplay : public ProductionListsTest {
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
    }
    void TearDown() override
    {
        delete modal.data();
        ProductionListsTest::TearDown();
    }

    DetailedEditModalModel& present(const std::optional<DetailedEditConfig>& edit = std::nullopt,
                                    bool withSound = false)
    {
        TestVideoSpec spec;
        spec.fps = kModalEdgesFps;
        spec.durationSeconds = 6.0;
        spec.withAudio = withSound;
        const QString video = TestVideos::path(spec);
        EXPECT_FALSE(video.isEmpty());
        AppState& s = openProduction();
        DetailedEditContext context;
        context.id = QUuid::createUuid();
        context.item = itemsOf(firstList().id).first();
        context.item.detailedEdit = edit;
        context.videoUrl = QUrl::fromLocalFile(video);
        context.clipIn = kModalClipIn;
        context.clipOut = kModalClipOut;
        DetailedEditModalServices services;
        services.playerFactory = &drawingPlayers;
        modal = DetailedEditModal::present(s, services, context, {}, {}, {}, nullptr);
        DetailedEditModalModel& model = modal->model();
        EXPECT_TRUE(waitUntilSeen(
            [&] { return model.isPreviewReady() && frameShown() == kModalFirstFrame; }, 20000))
            << frameShown();
        return model;
    }

    int frameShown() const
    {
        AppStatePlayer* player = modal ? modal->model().player() : nullptr;
        MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        return media ? TestVideos::frameNumberInImage(media->videoFrameImage()) : -1;
    }

    // Until no picture came for a while.
    static void settle(const ShownFrames& shown)
    {
        qsizetype count = -1;
        waitUntilSteady(
            [&] { return std::exchange(count, shown.frames().size()) == shown.frames().size(); },
            5000, 200);
    }

    bool scrubTo(DetailedEditModalModel& model, qint64 ms)
    {
        model.scrubToSource(ms);
        const int frame = int(std::floor(double(ms) * kModalEdgesFps / 1000.0 + 1e-6));
        return waitUntilSteady([&] { return frameShown() == frame; }, 20000, 100);
    }

    void playPassesIntoTheOutPoint(bool busyMainThread)
    {
        DetailedEditConfig replayAfter;
        replayAfter.slowMotion =
            SlowMotionConfig{3200, 3600, SlowMotionFactor::half, 0, false, true, false};
        for (const bool withSound : {false, true}) {
            for (const bool replay : {false, true}) {
                for (const ModalForwardSpeed& way : modalForwardSpeeds) {
                    SCOPED_TRACE(testing::Message()
                                 << "×" << way.speed << (withSound ? ", with sound" : "")
                                 << (replay ? ", replay after" : ""));
                    // A new preview each time: a pass started off the in point keeps its phase.
                    present(replay ? std::optional(replayAfter) : std::nullopt, withSound);
                    playAPassIntoTheOutPoint(way, replay, {way.speed, busyMainThread});
                    delete modal.data();
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
    void playAPassIntoTheOutPoint(const ModalForwardSpeed& way, bool replay,
                                  const ClipEdgeRound& round)
    {
        DetailedEditModalModel& model = modal->model();
        const int from = 205; // 4.1 s
        // The phase a replay after leaves behind it.
        const DetailedEditClipPhase restsIn =
            replay ? DetailedEditClipPhase::repeatAfter : DetailedEditClipPhase::main;
        ShownFrames& shown = drawingPlayers.shownByLast();
        settle(shown); // the window's first redraws of the picture at rest
        shown.clear();
        ASSERT_TRUE(scrubTo(model, 4100)) << frameShown();
        way.start(model);
        holdMainThreadAfterPlay(round);
        ASSERT_TRUE(waitUntilSeen(
            [&] {
                return model.previewClipPhase() == restsIn && !model.isPreviewPlaybackActive() &&
                       !model.isPlayingPreview() && !shown.frames().isEmpty() &&
                       shown.frames().last() == kModalFirstFrame;
            },
            20000))
            << shown.text();
        ASSERT_TRUE(waitUntilSteady([&] { return frameShown() == kModalFirstFrame; }, 10000, 150))
            << frameShown();
        if (replay)
            EXPECT_EQ(shown.orderFault({{from, kModalLastFrame},
                                        {kModalFirstFrame, kModalLastFrame},
                                        {kModalFirstFrame, kModalFirstFrame}}),
                      "");
        else
            EXPECT_EQ(
                shown.orderFault({{from, kModalLastFrame}, {kModalFirstFrame, kModalFirstFrame}}),
                "");
    }

    RecordingPlayerFactory drawingPlayers;
    QPointer<DetailedEditModal> modal;
};

} // namespace

TEST_F(DetailedEditClipEdgesDisplay, NoFrameOutsideTheClipAtAnySpeedInEitherDirection)
{
    DetailedEditModalModel& model = present();
    for (const ModalEdgePlay& way : modalEdgePlays()) {
        for (const int busyMs : {0, 400}) {
            SCOPED_TRACE(testing::Message() << way.name << ", busy " << busyMs << " ms");
            ASSERT_TRUE(scrubTo(model, way.forwards ? kModalClipOut - 300 : kModalClipIn + 300))
                << frameShown();
            ShownFrames shown(model.player()->mediaPlayer());
            ASSERT_TRUE(shown.draws());
            way.start(model);
            QThread::msleep(busyMs);
            ASSERT_TRUE(waitUntilSeen(
                [&] { return !model.isPreviewPlaybackActive() && !model.isPlayingPreview(); },
                20000));
            // Either way the pass ends on the clip's in point.
            EXPECT_TRUE(
                waitUntilSteady([&] { return frameShown() == kModalFirstFrame; }, 10000, 150))
                << "rests on " << frameShown() << ", shown " << shown.text();
            QTest::qWait(100);
            EXPECT_TRUE(shown.outside(kModalFirstFrame, kModalLastFrame).isEmpty()) << shown.text();
            EXPECT_EQ(model.speedMode(), ModalSpeedMode::normal());
            EXPECT_NEAR(model.playerSourceMs().value_or(-1), double(kModalClipIn), 1.0);
        }
    }
}

TEST_F(DetailedEditClipEdgesDisplay, AReplayAfterPlaysTheClipAgainWithoutLeavingIt)
{
    DetailedEditConfig edit;
    edit.slowMotion = SlowMotionConfig{3200, 3600, SlowMotionFactor::half, 0, false, true, false};
    DetailedEditModalModel& model = present(edit);
    ASSERT_TRUE(scrubTo(model, kModalClipOut - 300)) << frameShown();
    ShownFrames shown(model.player()->mediaPlayer());
    model.togglePreviewPlayback();
    QThread::msleep(400); // the slow pass ends meanwhile
    ASSERT_TRUE(waitUntilSeen(
        [&] { return model.previewClipPhase() == DetailedEditClipPhase::repeatAfter; }, 20000));
    ASSERT_TRUE(waitUntilSeen(
        [&] { return !model.isPreviewPlaybackActive() && !model.isPlayingPreview(); }, 20000));
    EXPECT_TRUE(waitUntilSteady([&] { return frameShown() == kModalFirstFrame; }, 10000, 150))
        << frameShown();
    // The replay played the clip from its in point to (a tick before) its out point.
    const QList<int>& frames = shown.frames();
    const qsizetype replay = frames.indexOf(kModalFirstFrame);
    ASSERT_GE(replay, 0) << shown.text();
    EXPECT_GE(*std::max_element(frames.begin() + replay, frames.end()), kModalLastFrame - 4)
        << shown.text();
    EXPECT_TRUE(shown.outside(kModalFirstFrame, kModalLastFrame).isEmpty()) << shown.text();
}

TEST_F(DetailedEditClipEdgesDisplay, AFreezeAtTheOutPointHoldsTheLastFrameAndThePassEnds)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = kModalClipOut - kModalClipIn;
    freeze.durationMs = 500;
    freeze.canvasSize = {320, 240};
    DetailedEditConfig edit;
    edit.freezeFrames = {freeze};
    DetailedEditModalModel& model = present(edit);
    ASSERT_TRUE(scrubTo(model, kModalClipOut - 300)) << frameShown();
    ShownFrames shown(model.player()->mediaPlayer());
    model.togglePreviewPlayback();
    ASSERT_TRUE(waitUntilSeen([&] { return model.isHoldPending(); }, 20000));
    // After the hold nothing is left to play: the pass ends, back at the in point.
    ASSERT_TRUE(waitUntilSeen(
        [&] {
            return !model.isHoldPending() && !model.isPreviewPlaybackActive() &&
                   !model.isPlayingPreview();
        },
        20000));
    EXPECT_TRUE(waitUntilSteady([&] { return frameShown() == kModalFirstFrame; }, 10000, 150))
        << frameShown();
    EXPECT_TRUE(shown.frames().contains(kModalLastFrame)) << shown.text();
    EXPECT_TRUE(shown.outside(kModalFirstFrame, kModalLastFrame).isEmpty()) << shown.text();
}

// The preview's player opens on the clip's in point: its first picture is that frame, never the
// video's first one or another on the way; a click on the bar and the frame steps then show the
// frame asked for, and nothing before it.
TEST_F(DetailedEditClipEdgesDisplay, ItsPlayerShowsTheFrameAskedForFirst)
{
    for (const bool withSound : {false, true}) {
        SCOPED_TRACE(withSound ? "with sound" : "without sound");
        DetailedEditModalModel& model = present(std::nullopt, withSound);
        ASSERT_TRUE(drawingPlayers.madeCount() > 0);
        ShownFrames& shown = drawingPlayers.shownByLast();
        ASSERT_TRUE(shown.draws());
        settle(shown);
        EXPECT_EQ(shown.orderFault({{kModalFirstFrame, kModalFirstFrame}}), "") << "opening";

        shown.clear();
        ASSERT_TRUE(scrubTo(model, 3500)) << frameShown(); // frame 175
        settle(shown);
        EXPECT_EQ(shown.orderFault({{175, 175}}), "") << "a click on the bar";

        shown.clear();
        model.stepModalFrame(false);
        ASSERT_TRUE(waitUntilSteady([&] { return frameShown() == 174; }, 20000, 100))
            << frameShown();
        settle(shown);
        EXPECT_EQ(shown.orderFault({{174, 174}}), "") << "N";

        shown.clear();
        model.stepModalFrame(true);
        ASSERT_TRUE(waitUntilSteady([&] { return frameShown() == 175; }, 20000, 100))
            << frameShown();
        settle(shown);
        EXPECT_EQ(shown.orderFault({{175, 175}}), "") << "M";
        delete modal.data();
    }
}

// A pass played into the out point shows the clip's frames up to its last, then goes back to the
// in point: to rest there, or, with a replay after, to play the clip again from its first frame
// to its last before it rests on the in point. At ×1, ×2 and ×4, with sound and without.
TEST_F(DetailedEditClipEdgesDisplay, APassShowsTheClipUpToItsLastFrameThenGoesBackToTheInPoint)
{
    playPassesIntoTheOutPoint(false);
}

// The same while the main thread hears of the pass's end late.
TEST_F(DetailedEditClipEdgesDisplay, APassEndHeardLateShowsTheClipUpToItsLastFrameThenTheInPoint)
{
    playPassesIntoTheOutPoint(true);
}
