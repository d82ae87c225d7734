// The production court view over the store's drawing player on a 50 fps counter video, with its
// video sidebar, as the production screen opens it; every picture the player hands its surfaces
// recorded: a clicked mark played to its out point at ×1 to ×4 rests on its last frame, and played
// backwards into its in point on its first. No picture outside the mark shows, also while the
// main thread is busy.

#include "CourtPistaStoreFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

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
    }
}

TEST_F(CourtPistaMarkEdgesDisplay, AMarkPlayedBackwardsIntoItsInRestsOnItsFirstFrame)
{
    int index = 0;
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        index = 1 - index;
        ASSERT_TRUE(clickAndPlay(index, 1.0));
        ShownFrames shown(mediaPlayer());
        // J from normal: 2, 3, 4, then seven presses give 1 (after 5, 10 and 15).
        press(PlatformKeyCode::j, "j", round.speed == 1 ? 7 : round.speed - 1);
        holdMainThreadAfterPlay(round);
        const ClipFrames mark = marks[index];
        ASSERT_TRUE(comesToRestOn(shown, mark.first, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(mark.first, mark.last).isEmpty()) << shown.text();
    }
}
