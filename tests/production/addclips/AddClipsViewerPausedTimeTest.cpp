#include "production/addclips/AddClipsViewerFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "support/PausedTimeRounds.h"

#include <QTest>

#include <gtest/gtest.h>

// The add-clips viewer over a real player: paused by its K key, the play head it steps and trims
// from is the time of the frame shown.

namespace {

class AddClipsViewerPausedTime : public AddClipsViewerStoreTest {
protected:
    MediaAppStatePlayerFactory realPlayers{MpvCoreSettings{false, false}};
};

} // namespace

TEST_F(AddClipsViewerPausedTime, KPausesWithThePlayHeadOnTheFrameShown)
{
    const TestVideoSpec spec = pausedTimeVideoSpec();
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    ProductionAddClipsRequest request = requestFromStore();
    request.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    Mark& mark = request.marks.first();
    mark.tInMs = 1000;
    mark.tOutMs = 11000;
    const QUuid markId = mark.id;
    openViewer(request, realPlayers);
    ProductionAddClipsViewerController& c = viewer->controller();

    const auto pressK = [&] {
        KeyEventInfo k;
        k.keyCode = int(PlatformKeyCode::k);
        k.charactersIgnoringModifiers = QStringLiteral("k");
        EXPECT_TRUE(c.handleKey(k, false));
    };
    // A picked mark plays from its in point at once; K stops it there for the first round.
    session->setPreviewMarkId(markId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isPreviewPlaying(); }, 20000));
    pressK();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPreviewPlaying(); }, 20000));

    PausedTimeScreen viewerScreen;
    viewerScreen.fps = spec.fps;
    viewerScreen.player = [&] { return c.player(); };
    // The viewer shows no time: its steps, trims and arrows go from its player's.
    viewerScreen.timeShown = [&] { return c.player()->currentTimeSeconds(); };
    viewerScreen.isPlaying = [&] { return c.isPlaying(); };
    expectPausedTimeOnTheFrameShown(viewerScreen, {{"K", pressK}});
}
