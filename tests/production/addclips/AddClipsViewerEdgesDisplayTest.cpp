// The add-clips viewer as the flow opens it, over drawing players on a 50 fps counter video,
// every picture its player hands the surface recorded: a picked mark played to its out point at
// ×1 to ×4 rests on its last frame, no picture after it shown, also while the main thread is
// busy; play there goes on into the video after it. Played backwards it runs on past its in
// towards the video's start. Another mark picked (of the same file or, by a new player, of another
// one at 25 fps), the next or previous one, shows its in point's frame first and then the
// following frames in order.

#include "production/addclips/AddClipsViewerFixture.h"

#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr double viewerEdgeFps = 50.0;

class AddClipsViewerEdgesDisplay : public AddClipsViewerStoreTest {
protected:
    void SetUp() override
    {
        AddClipsViewerStoreTest::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        const QString video = TestVideos::path({320, 240, viewerEdgeFps, 8.0});
        ASSERT_FALSE(video.isEmpty());
        ProductionAddClipsRequest request = requestFromStore();
        request.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
        request.mediaItems.first().fps = viewerEdgeFps;
        // Two marks, so that each round picks another: the out points lie within a frame and on
        // a frame's start.
        request.marks[0].tInMs = 2000;
        request.marks[0].tOutMs = 3650;
        request.marks[1].tInMs = 4200;
        request.marks[1].tOutMs = 5800;
        // A third of another video, at 25 fps: its frames 10 to 39, first under the filter.
        const QString otherVideo = TestVideos::path({320, 240, 25.0, 4.0});
        ASSERT_FALSE(otherVideo.isEmpty());
        Media other = makeMedia(QStringLiteral("Otro.mp4"), QDir(root).filePath("otros"));
        other.videoPath = QUrl::fromLocalFile(otherVideo);
        request.mediaItems.append(other);
        request.marks[2].mediaId = other.id;
        request.marks[2].tInMs = 400;
        request.marks[2].tOutMs = 1600;
        for (int i = 0; i < 3; ++i) {
            const double fps = i == 2 ? 25.0 : viewerEdgeFps;
            markIds[i] = request.marks[i].id;
            marks[i] = ClipFrames::of(request.marks[i].tInMs / 1000.0,
                                      request.marks[i].tOutMs / 1000.0, fps);
        }
        openViewer(request, realPlayers);
    }

    ProductionAddClipsViewerController& controller() const { return viewer->controller(); }
    MediaPlayer* media() const
    {
        return controller().player() ? controller().player()->mediaPlayer() : nullptr;
    }
    void press(PlatformKeyCode code, const char* characters, int times = 1)
    {
        KeyEventInfo key;
        key.keyCode = int(code);
        key.charactersIgnoringModifiers = QString::fromLatin1(characters);
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(controller().handleKey(key, false));
    }
    // The mark picked in the timeline: it plays from its in point (picked again, as a click on
    // its play button plays it).
    bool pickAndPlay(int index, double beyondInSeconds)
    {
        if (session->previewMarkId() == markIds[index])
            controller().loadPreview(*session->previewMark());
        else
            session->setPreviewMarkId(markIds[index]);
        const double in = marks[index].first / (index == 2 ? 25.0 : viewerEdgeFps);
        return waitUntilSeen(
            [&] {
                return session->isPreviewPlaying() && media() &&
                       controller().player()->currentTimeSeconds() > in + beyondInSeconds;
            },
            20000);
    }
    bool stopped() const
    {
        return !session->isPreviewPlaying() && controller().player()->rate() == 0;
    }

    // The pictures of the viewer's player, a new one's from its making on.
    ShownFrames& shownNow() { return realPlayers.shownByLast(); }

    RecordingPlayerFactory realPlayers;
    QUuid markIds[3];
    ClipFrames marks[3];
};

} // namespace

TEST_F(AddClipsViewerEdgesDisplay, APickedMarkPlayedToItsOutRestsOnItsLastFrame)
{
    int index = 0;
    for (const ClipEdgeRound& round : clipEdgeRounds()) {
        SCOPED_TRACE(describeRound(round));
        index = 1 - index;
        ASSERT_TRUE(pickAndPlay(index, 0.0));
        ShownFrames shown(media());
        press(PlatformKeyCode::l, "l", round.speed - 1);
        holdMainThreadAfterPlay(round);
        const ClipFrames mark = marks[index];
        ASSERT_TRUE(comesToRestOn(shown, mark.last, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(mark.first, mark.last).isEmpty()) << shown.text();
        // Play at the out point goes on into the video after the mark.
        press(PlatformKeyCode::k, "k");
        EXPECT_TRUE(waitUntilSeen(
            [&] { return !shown.frames().isEmpty() && shown.frames().last() > mark.last + 10; },
            20000))
            << shown.text();
        EXPECT_TRUE(session->isPreviewPlaying());
        press(PlatformKeyCode::k, "k");
    }
}

TEST_F(AddClipsViewerEdgesDisplay, AMarkPlayedBackwardsRunsOnPastItsInToTheVideosStart)
{
    int index = 0;
    for (const ClipEdgeRound& round : {ClipEdgeRound{1, false}, ClipEdgeRound{4, true}}) {
        SCOPED_TRACE(describeRound(round));
        index = 1 - index;
        ASSERT_TRUE(pickAndPlay(index, 1.0));
        ShownFrames shown(media());
        // J from normal: 2, 3, 4, then seven presses give 1 (after 5, 10 and 15).
        press(PlatformKeyCode::j, "j", round.speed == 1 ? 7 : round.speed - 1);
        holdMainThreadAfterPlay(round);
        const ClipFrames mark = marks[index];
        ASSERT_TRUE(comesToRestOn(shown, 0, [&] { return stopped(); })) << shown.text();
        EXPECT_TRUE(shown.outside(0, mark.last).isEmpty()) << shown.text();
        const QList<int>& frames = shown.frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](int frame) { return frame > 0 && frame < mark.first; }))
            << "nothing of the video before the mark shown: " << shown.text();
    }
}

namespace {

struct ViewerMove {
    const char* name;
    int from;
    bool fromItsEnd; // resting on its last frame, else playing
    int to;
    // 'p' the mark picked in the timeline, 'h' the next mark, 'g' the previous one.
    char how;
};

const ViewerMove viewerMoves[] = {
    {"a later mark picked while playing", 0, false, 1, 'p'},
    {"an earlier mark picked while playing", 1, false, 0, 'p'},
    {"a later mark picked from an ended one", 0, true, 1, 'p'},
    {"an earlier mark picked from an ended one", 1, true, 0, 'p'},
    {"H while playing", 0, false, 1, 'h'},
    {"G from an ended mark", 1, true, 0, 'g'},
    {"another video's mark picked while playing", 0, false, 2, 'p'},
    {"back to the first video by H from an ended mark", 2, true, 0, 'h'},
};

} // namespace

TEST_F(AddClipsViewerEdgesDisplay, AMarkMovedToShowsItsInPointFirstThenPlaysOnInOrder)
{
    for (const ViewerMove& move : viewerMoves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(pickAndPlay(move.from, 0.3));
        if (move.fromItsEnd) {
            ASSERT_TRUE(comesToRestOn(shownNow(), marks[move.from].last, [&] { return stopped(); }))
                << shownNow().text();
        }
        const int before = shownNow().frames().isEmpty() ? -1 : shownNow().frames().last();
        shownNow().clear();
        const int madeBefore = realPlayers.madeCount();
        if (move.how == 'p')
            session->setPreviewMarkId(markIds[move.to]);
        else
            press(move.how == 'h' ? PlatformKeyCode::h : PlatformKeyCode::g,
                  move.how == 'h' ? "h" : "g");
        ASSERT_EQ(session->previewMarkId(), markIds[move.to]);
        const bool newPlayer = realPlayers.madeCount() > madeBefore;
        EXPECT_EQ(newPlayer, (move.from == 2) != (move.to == 2));
        const ClipFrames to = marks[move.to];
        ASSERT_TRUE(waitUntilSeen(
            [&] {
                const QList<int>& frames = shownNow().frames();
                return session->isPreviewPlaying() && frames.contains(to.first) &&
                       frames.last() >= to.first + 5;
            },
            20000))
            << shownNow().text();
        press(PlatformKeyCode::k, "k");
        ASSERT_TRUE(waitUntilSeen([&] { return stopped(); }, 20000));
        if (move.fromItsEnd || newPlayer) {
            EXPECT_EQ(shownNow().orderFault({{to.first, to.last, false}}), "");
        } else {
            EXPECT_EQ(moveIntoClipFault(shownNow().frames(), before, to), "") << shownNow().text();
        }
    }
}

// N on a mark that rests on its end shows the frame before its last and nothing else on the
// way, also with the out point on a frame's start (a mark's time written from a frame), where
// the step's time lies in the last millisecond of that frame.
TEST_F(AddClipsViewerEdgesDisplay, NFromAnOutPointOnAFramesStartShowsOnlyTheFrameBefore)
{
    const ClipFrames mark = marks[1];
    ASSERT_TRUE(pickAndPlay(1, 0.3));
    ASSERT_TRUE(comesToRestOn(shownNow(), mark.last, [&] { return stopped(); }))
        << shownNow().text();
    shownNow().clear();
    press(PlatformKeyCode::n, "n");
    ASSERT_TRUE(comesToRestOn(shownNow(), mark.last - 1, [&] { return stopped(); }))
        << shownNow().text();
    EXPECT_EQ(shownNow().orderFault({{mark.last - 1, mark.last - 1}}), "");
}
