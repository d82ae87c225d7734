// The production court view over the store's drawing player on a 50 fps counter video, with its
// video sidebar, as the production screen opens it; every picture the player hands its surfaces
// recorded: a clicked mark played to its out point at ×1 to ×4 rests on its last frame, no picture
// after it shown, also while the main thread is busy, and L there plays on into the match.
// Played backwards it runs on past its in point to the video's start.

#include "CourtPistaStoreFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

constexpr double courtEdgeFps = 50.0;

class CourtPistaMarkEdgesDisplay : public CourtPistaStoreTest {
protected:
    void SetUp() override
    {
        CourtPistaStoreTest::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        const QString video = TestVideos::path({320, 240, courtEdgeFps, 8.0});
        ASSERT_FALSE(video.isEmpty());
        playerFactory = &players;
        // Shots whose out points lie within a frame and on a frame's start.
        const QList<CourtPistaTestMark> shots{{2000, 3650}, {4200, 5800}};
        for (const CourtPistaTestMark& shot : shots)
            marks.append(ClipFrames::of(shot.inMs / 1000.0, shot.outMs / 1000.0, courtEdgeFps));
        videoFps = courtEdgeFps;
        openCourtView(shots, video);
        ASSERT_TRUE(controller);
        showSidebar();
    }

    AppStatePlayer* player() const { return state->player().get(); }
    MediaPlayer* mediaPlayer() const { return player() ? player()->mediaPlayer() : nullptr; }
    void press(PlatformKeyCode code, const char* characters, int times = 1)
    {
        KeyEventInfo key;
        key.keyCode = int(code);
        key.charactersIgnoringModifiers = QString::fromLatin1(characters);
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(controller->handlePistaKey(key, false));
    }
    // A click on the mark's shot: it plays from its in point.
    bool clickAndPlay(int index, double beyondInSeconds)
    {
        controller->playChartMark(analysis.marks[index],
                                  {analysis.marks[0].id, analysis.marks[1].id});
        const double in = analysis.marks[index].tInMs / 1000.0;
        return waitUntilSeen(
            [&] {
                return player() && player()->rate() > 0 &&
                       player()->currentTimeSeconds() > in + beyondInSeconds;
            },
            20000);
    }
    bool stopped() const
    {
        return player()->rate() == 0 &&
               controller->pistaSpeedMode() == CourtPistaPlayerTransport::SpeedMode::normal();
    }

    MediaAppStatePlayerFactory players{MpvCoreSettings{true, false}};
    QList<ClipFrames> marks;
};

} // namespace

TEST_F(CourtPistaMarkEdgesDisplay, AClickedMarkPlayedToItsOutRestsOnItsLastFrame)
{
    int index = 0;
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        index = 1 - index;
        ASSERT_TRUE(clickAndPlay(index, 0.0));
        ShownFrames shown(mediaPlayer());
        press(PlatformKeyCode::l, "l", round.speed - 1);
        holdMainThreadAfterPlay(round);
        const ClipFrames mark = marks[index];
        ASSERT_TRUE(comesToRestOn(shown, mark.last, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(mark.first, mark.last).isEmpty()) << shown.text();
        ASSERT_TRUE(controller->playingMark());
        EXPECT_EQ(controller->playingMark()->id, analysis.marks[index].id);
        // L there plays on into the rest of the match.
        press(PlatformKeyCode::l, "l");
        EXPECT_TRUE(waitUntilSeen(
            [&] { return !shown.frames().isEmpty() && shown.frames().last() > mark.last + 10; },
            20000))
            << shown.text();
        press(PlatformKeyCode::k, "k");
    }
}

TEST_F(CourtPistaMarkEdgesDisplay, AMarkPlayedBackwardsRunsOnPastItsInToTheVideosStart)
{
    int index = 0;
    for (const ClipEdgeRound& round : {ClipEdgeRound{1, false}, ClipEdgeRound{4, true}}) {
        SCOPED_TRACE(describeRound(round));
        index = 1 - index;
        ASSERT_TRUE(clickAndPlay(index, 1.0));
        ShownFrames shown(mediaPlayer());
        // J from normal: 2, 3, 4, then seven presses give 1 (after 5, 10 and 15).
        press(PlatformKeyCode::j, "j", round.speed == 1 ? 7 : round.speed - 1);
        holdMainThreadAfterPlay(round);
        const ClipFrames mark = marks[index];
        ASSERT_TRUE(comesToRestOn(shown, 0, [&] { return player()->rate() == 0; })) << shown.text();
        EXPECT_TRUE(shown.outside(0, mark.last).isEmpty()) << shown.text();
        const QList<int>& frames = shown.frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](int frame) { return frame > 0 && frame < mark.first; }))
            << "nothing of the video before the mark shown: " << shown.text();
        EXPECT_TRUE(controller->playingMark()) << "it still ends at its out point";
    }
}

// Resting on a mark's end the time reads its out point while its last frame shows: N and M move
// one frame from that frame, whether the out point lies within a frame or on a frame's start.
TEST_F(CourtPistaMarkEdgesDisplay, FrameStepsFromAMarksEndMoveOneFrame)
{
    for (int index = 0; index < 2; ++index) {
        const ClipFrames mark = marks[index];
        SCOPED_TRACE(mark.last);
        for (const auto& [code, characters, frame] :
             {std::tuple{PlatformKeyCode::n, "n", mark.last - 1},
              std::tuple{PlatformKeyCode::m, "m", mark.last + 1}}) {
            ASSERT_TRUE(clickAndPlay(index, 0.0));
            ShownFrames shown(mediaPlayer());
            ASSERT_TRUE(comesToRestOn(shown, mark.last, [&] { return stopped(); })) << shown.text();
            press(code, characters);
            EXPECT_TRUE(comesToRestOn(shown, frame, [&] { return player()->rate() == 0; }))
                << characters << ": " << shown.text();
        }
    }
}
