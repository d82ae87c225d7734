#include "MarkingStoreFixture.h"
#include "support/PausedTimeRounds.h"

#include <QTest>

// The marking viewer over a real player, as the shell wires it: K pauses on a frame and the scrub
// bar stands at that frame's time.

namespace {

class RealPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        return std::make_shared<MediaAppStatePlayer>(videoUrl, MpvCoreSettings{false, false});
    }
};

class MarkingPausedTime : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        // The store again, over players without a picture output (the frame is read back).
        AppStateServices services;
        services.storage = storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.playerFactory = &realPlayers;
        services.timings = {0, 0, 0};
        store = std::make_unique<AppState>(services);
    }

    RealPlayers realPlayers;
};

} // namespace

TEST_F(MarkingPausedTime, KPausesWithTheScrubBarOnTheFrameShown)
{
    const TestVideoSpec spec = pausedTimeVideoSpec();
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openVideo(video);
    QWidget screen;
    screen.resize(400, 300);
    screen.show();
    session->attachPlayerObservers(*store);
    session->installKeyMonitor(model, *store);
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    session->markPlayerSurfaceReady(*store);

    PausedTimeScreen viewer;
    viewer.fps = spec.fps;
    viewer.player = [&] { return store->player().get(); };
    viewer.timeShown = [&] {
        return session->timelineProgressValue() * session->videoDurationSeconds(*store).value_or(0);
    };
    viewer.isPlaying = [&] { return store->player()->rate() != 0.0; };
    expectPausedTimeOnTheFrameShown(viewer, {{"K", [&] { QTest::keyClick(&screen, Qt::Key_K); }}});
    session->removeKeyMonitor();
    session->detachPlayerObservers();
}
