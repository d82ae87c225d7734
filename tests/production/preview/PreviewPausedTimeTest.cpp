#include "PreviewTestSupport.h"

#include "production/preview/TimelineEditor.h"
#include "state/MediaAppStatePlayer.h"
#include "support/PausedTimeRounds.h"

#include <QTest>
#include <QToolButton>

// The clip preview over a real player, shown as the production screen shows it: paused by its K
// key or its play button, its timeline's play head stands at the time of the frame shown.

namespace {

class PreviewPausedTime : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        const QString video = TestVideos::path(spec);
        ASSERT_FALSE(video.isEmpty());
        services.playerFactory = &realPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    }

    const TestVideoSpec spec = pausedTimeVideoSpec();
    MediaAppStatePlayerFactory realPlayers{MpvCoreSettings{false, false}};
};

} // namespace

TEST_F(PreviewPausedTime, PausedThePlayHeadStandsOnTheFrameShown)
{
    DazudadurePreviewView& shown = showView();
    DazudadurePreviewController& c = shown.controller();
    // The whole video plays on, past the clip's out point.
    c.setPlaybackMode(PreviewPlaybackMode::full);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return c.player() && !c.isAwaitingLength() && c.timelineUpperBoundMs() == 12000; },
        20000));
    auto* playPause = shown.findChild<QToolButton*>(QStringLiteral("previewPlayPause"));
    ASSERT_NE(playPause, nullptr);
    const auto pressK = [&] {
        PreviewKeyPress k;
        k.info.keyCode = int(PlatformKeyCode::k);
        k.info.charactersIgnoringModifiers = QStringLiteral("k");
        EXPECT_TRUE(c.handlePreviewKeyDown(k));
    };
    PausedTimeScreen preview;
    preview.fps = spec.fps;
    preview.player = [&] { return c.player(); };
    preview.timeShown = [&] { return shown.timelineEditor()->currentMs() / 1000.0; };
    preview.isPlaying = [&] { return c.isPlaying(); };
    expectPausedTimeOnTheFrameShown(
        preview,
        {{"K", pressK},
         {"the play button", [&] { QTest::mouseClick(playPause, Qt::LeftButton); }}});
}
