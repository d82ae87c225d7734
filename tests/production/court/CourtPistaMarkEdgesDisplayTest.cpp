// The production court view over the store's drawing player on a 50 fps counter video, with its
// video sidebar, as the production screen opens it; every picture the player hands its surfaces
// recorded: a clicked mark played to its out point at ×1 to ×4 rests on its last frame, no picture
// after it shown, also while the main thread is busy, and L there plays on into the match.
// Played backwards it rests on its in point's frame, and play there plays it forwards. A mark
// clicked, the
// playlist's next or previous mark, a replay of an ended mark and the in/out sheet opened from a
// mark show the in point's frame first and then the following frames in order.

#include "CourtPistaStoreFixture.h"

#include "production/court/ProductionPistaMarkInOutSheet.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

constexpr double courtEdgeFps = 50.0;

class CourtPistaMarkEdgesDisplay : public CourtPistaStoreTest {
public:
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

    // The store's players: the court view's, recorded from its making on.
    ShownFrames& shownNow() { return players.shownByLast(); }
    bool restsOnTheEndOf(int index)
    {
        return comesToRestOn(shownNow(), marks[index].last, [&] { return stopped(); });
    }

    RecordingPlayerFactory players;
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

TEST_F(CourtPistaMarkEdgesDisplay, AMarkPlayedBackwardsRestsOnItsInThenPlaysForwardsAgain)
{
    int index = 0;
    for (const ClipEdgeRound& round : {ClipEdgeRound{1, false}, ClipEdgeRound{2, false},
                                       ClipEdgeRound{4, true}, ClipEdgeRound{2, true}}) {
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
        ASSERT_TRUE(controller->playingMark());
        EXPECT_EQ(controller->playingMark()->id, analysis.marks[index].id);
        // Play from there goes forwards through the mark, to its out point.
        shown.clear();
        press(PlatformKeyCode::k, "k");
        ASSERT_TRUE(comesToRestOn(shown, mark.last, [&] { return stopped(); })) << shown.text();
        EXPECT_EQ(shown.orderFaultAfter(mark.first, {{mark.first + 1, mark.last}}), "");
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

namespace {

struct CourtMove {
    const char* name;
    int from;
    bool fromItsEnd; // resting on its last frame, else playing
    int to;
    // 'c' a click on the mark's shot, 'h' the playlist's next, 'g' its previous, 'k' play on an
    // ended mark.
    char how;
};

const CourtMove courtMoves[] = {
    {"a click on a later mark while playing", 0, false, 1, 'c'},
    {"a click on an earlier mark while playing", 1, false, 0, 'c'},
    {"a click on a later mark from an ended one", 0, true, 1, 'c'},
    {"a click on an earlier mark from an ended one", 1, true, 0, 'c'},
    {"the playlist's next while playing", 0, false, 1, 'h'},
    {"the playlist's previous from an ended mark", 1, true, 0, 'g'},
    {"play on an ended mark", 1, true, 1, 'k'},
};

} // namespace

TEST_F(CourtPistaMarkEdgesDisplay, AMarkPlayedShowsItsInPointFirstThenPlaysOnInOrder)
{
    for (const CourtMove& move : courtMoves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(clickAndPlay(move.from, 0.3));
        if (move.fromItsEnd) {
            ASSERT_TRUE(restsOnTheEndOf(move.from)) << shownNow().text();
        }
        const QList<int> before = shownNow().frames();
        ASSERT_FALSE(before.isEmpty());
        shownNow().clear();
        switch (move.how) {
        case 'c':
            controller->playChartMark(analysis.marks[move.to],
                                      {analysis.marks[0].id, analysis.marks[1].id});
            break;
        case 'h':
            press(PlatformKeyCode::h, "h");
            break;
        case 'g':
            press(PlatformKeyCode::g, "g");
            break;
        default:
            press(PlatformKeyCode::k, "k");
        }
        const ClipFrames to = marks[move.to];
        ASSERT_TRUE(waitUntilSeen(
            [&] {
                const QList<int>& frames = shownNow().frames();
                return player()->rate() > 0 && frames.contains(to.first) &&
                       frames.last() >= to.first + 5;
            },
            20000))
            << shownNow().text();
        press(PlatformKeyCode::k, "k");
        ASSERT_TRUE(waitUntilSeen([&] { return player()->rate() == 0; }, 20000));
        if (move.fromItsEnd) {
            EXPECT_EQ(shownNow().orderFault({{to.first, to.last, false}}), "");
        } else {
            EXPECT_EQ(moveIntoClipFault(shownNow().frames(), before.last(), to), "")
                << shownNow().text();
        }
    }
}

// The sheet that adjusts a mark no list holds yet, opened from the court on that mark while
// another one rests on its end: the player shows the mark's in point first.
TEST_F(CourtPistaMarkEdgesDisplay, TheInOutSheetOpensOnTheMarksInPoint)
{
    const Mark mark = analysis.marks[0];
    const ProductionList list = state->productionLists().first();
    for (const ProductionItem& item : list.items)
        if (item.markId == mark.id)
            state->listEditor().deleteProductionItem(list.id, item.id);
    std::unique_ptr<ProductionPistaMarkInOutSheet> sheet;
    const QMetaObject::Connection presents = QObject::connect(
        controller.get(), &ProductionCourtPistaController::markInOutSheetRequested, [&] {
            sheet = std::make_unique<ProductionPistaMarkInOutSheet>(
                *state, *controller->markInOutSheetMark());
            sheet->show();
        });
    ASSERT_TRUE(clickAndPlay(1, 0.3));
    ASSERT_TRUE(restsOnTheEndOf(1)) << shownNow().text();
    shownNow().clear();
    controller->openMark(mark);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(comesToRestOn(shownNow(), marks[0].first, [&] { return player()->rate() == 0; }))
        << shownNow().text();
    EXPECT_EQ(shownNow().orderFault({{marks[0].first, marks[0].first}}), "");
    QObject::disconnect(presents);
    sheet.reset();
}

namespace {

// N and M from the end of the mark `index` show the frame stepped to and nothing else on the
// way: no seek of the player's own off the mark's end (M leaves the mark) before the step's.
void expectStepsFromTheEndShowOnlyTheirFrame(CourtPistaMarkEdgesDisplay& test, int index)
{
    const ClipFrames mark = test.marks[index];
    for (const auto& [code, characters, frame] :
         {std::tuple{PlatformKeyCode::n, "n", mark.last - 1},
          std::tuple{PlatformKeyCode::m, "m", mark.last + 1}}) {
        SCOPED_TRACE(testing::Message() << characters << " from " << mark.last);
        ASSERT_TRUE(test.clickAndPlay(index, 0.0));
        ASSERT_TRUE(test.restsOnTheEndOf(index)) << test.shownNow().text();
        test.shownNow().clear();
        test.press(code, characters);
        ASSERT_TRUE(comesToRestOn(test.shownNow(), frame, [&] {
            return test.player()->rate() == 0;
        })) << test.shownNow().text();
        EXPECT_EQ(test.shownNow().orderFault({{frame, frame}}), "");
    }
}

} // namespace

TEST_F(CourtPistaMarkEdgesDisplay, FrameStepsFromAMarksEndShowOnlyTheFrameSteppedTo)
{
    expectStepsFromTheEndShowOnlyTheirFrame(*this, 0); // the out point within a frame
}

// The out point on a frame's start: the step's time lies in the last millisecond of the frame
// stepped to.
TEST_F(CourtPistaMarkEdgesDisplay, FrameStepsFromAnOutPointOnAFramesStartShowOnlyTheirFrame)
{
    expectStepsFromTheEndShowOnlyTheirFrame(*this, 1);
}

// The right arrow from a mark's end jumps five seconds on into the match: nothing of the mark
// (its last frame again, or the one after it) shows on the way.
TEST_F(CourtPistaMarkEdgesDisplay, AJumpPastAMarksEndGoesStraightThere)
{
    const ClipFrames mark = marks[0];
    ASSERT_TRUE(clickAndPlay(0, 0.0));
    ASSERT_TRUE(restsOnTheEndOf(0)) << shownNow().text();
    shownNow().clear();
    press(PlatformKeyCode::rightArrow, "");
    ASSERT_TRUE(waitUntilSteady(
        [&] {
            const QList<int>& frames = shownNow().frames();
            return player()->rate() == 0 && !frames.isEmpty() && frames.last() > mark.last + 100;
        },
        20000, 200))
        << shownNow().text();
    EXPECT_TRUE(shownNow().outside(mark.last + 100, 400).isEmpty()) << shownNow().text();
}
