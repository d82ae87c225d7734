// The clip preview over a drawing player that records every picture, on a 50 fps counter video
// with its sound track: a clip whose detailed edit slows it to half for a part, without a ramp,
// played through that part, shows every frame in turn. Before, the frames after the slow
// motion's start were leapt over.

#include "PreviewTestSupport.h"

#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QTest>

namespace {

class PreviewSpeedChangeDisplay : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        services.playerFactory = &players;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
    }
    void TearDown() override
    {
        view.reset();
        PreviewView::TearDown();
    }

    int frameShown() const
    {
        MediaPlayer* player = c && c->player() ? c->player()->mediaPlayer() : nullptr;
        return player ? TestVideos::frameNumberInImage(player->videoFrameImage()) : -1;
    }

    RecordingPlayerFactory players;
    DazudadurePreviewController* c = nullptr;
};

} // namespace

// The clip of 1,000 to 4,500 ms (frames 50 to 224), slowed to half from 2,000 to 3,000 ms (frames
// 100 to 149), played from its in point: every frame in turn as the slow motion starts and as it
// ends (a frame a busy machine draws too late elsewhere may be left out, as at one speed).
TEST_F(PreviewSpeedChangeDisplay, ASlowMotionPartShowsEveryFrameInTurn)
{
    SlowMotionConfig slow;
    slow.slowStartMs = 2000;
    slow.slowEndMs = 3000;
    slow.factor = SlowMotionFactor::half;
    DetailedEditConfig edit;
    edit.slowMotion = slow;
    giveDetailedEdit(0, edit);
    inputs.list.items[0].overrideInMs = 1000;
    inputs.list.items[0].overrideOutMs = 4500;
    inputs.mediaItems.first().fps = 50.0;
    inputs.mediaItems.first().videoPath =
        QUrl::fromLocalFile(TestVideos::path({320, 240, 50, 6.0, true}));
    inputs.initialItemId = inputs.list.items[0].id;
    c = &showView().controller();
    ASSERT_TRUE(waitUntilSteady(
        [&] {
            return c->player() && !c->isAwaitingLength() && !c->isPlaying() && frameShown() == 50;
        },
        20000, 150))
        << "shown " << frameShown();
    ShownFrames& shown = players.shownByLast();
    c->togglePlayPause();
    ASSERT_TRUE(waitUntilSeen([&] { return frameShown() >= 175; }, 20000))
        << "shown " << frameShown();
    c->togglePlayPause();
    EXPECT_EQ(shown.everyFrameFault(95, 115), "");
    EXPECT_EQ(shown.everyFrameFault(145, 165), "");
}
