// The add-clips viewer as the flow opens it, over drawing players on a 50 fps counter video,
// every picture its player hands the surface recorded: a picked mark played to its out point at
// ×1 to ×4 rests on its last frame, no picture after it shown, also while the main thread is
// busy; play there goes on into the video after it. Played backwards it runs on past its in
// towards the video's start.

#include "production/addclips/AddClipsViewerFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
        // Two marks, so that each round picks another: the out points lie within a frame and on
        // a frame's start.
        request.marks[0].tInMs = 2000;
        request.marks[0].tOutMs = 3650;
        request.marks[1].tInMs = 4200;
        request.marks[1].tOutMs = 5800;
        for (int i = 0; i < 2; ++i) {
            markIds[i] = request.marks[i].id;
            marks[i] = ClipFrames::of(request.marks[i].tInMs / 1000.0,
                                      request.marks[i].tOutMs / 1000.0, viewerEdgeFps);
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
    // The mark picked in the timeline: it plays from its in point.
    bool pickAndPlay(int index, double beyondInSeconds)
    {
        session->setPreviewMarkId(markIds[index]);
        const double in = marks[index].first / viewerEdgeFps;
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

    MediaAppStatePlayerFactory realPlayers{MpvCoreSettings{true, false}};
    QUuid markIds[2];
    ClipFrames marks[2];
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
