#include "AppStateFixture.h"

#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/FakeAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

// Seeks complete at once, as the resume seek's tests expect.
class FakePlayer : public FakeAppStatePlayer {
public:
    FakePlayer() { completeSeeksAtOnce = true; }
};

class FakePlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl&) override
    {
        last = std::make_shared<FakePlayer>();
        return last;
    }
    std::shared_ptr<FakePlayer> last;
};

} // namespace

class AppStateResumeSeekTest : public AppStateTest {
protected:
    AppState& makeStateWithPlayers()
    {
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.playerFactory = &factory;
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        return *state;
    }

    QUuid writeAnalysisWithVideo()
    {
        const QString video = QDir(root).filePath("Partido.mp4");
        QFile file(video);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        Media media = makeMedia("Partido.mp4");
        media.videoPath = QUrl::fromLocalFile(video);
        const QUuid category = QUuid::createUuid();
        storage->writeAnalysisFile(makeAnalysis(media,
                                                {makeMark(media.id, category, 5000, 6000),
                                                 makeMark(media.id, category, 125000, 126000),
                                                 makeMark(media.id, category, 125000, 127000)},
                                                {}));
        return media.id;
    }

    FakePlayerFactory factory;
};

TEST_F(AppStateResumeSeekTest, SeeksToTheLatestMarkOnceTheItemIsReady)
{
    const QUuid mediaId = writeAnalysisWithVideo();
    AppState& s = makeStateWithPlayers();
    s.loadAnalysis(mediaId, false);
    const auto player = factory.last;
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->muted);
    EXPECT_TRUE(s.hasAnalysisAutoResumeSeekObservation());
    // The viewer waits for the resume point's picture until the seek has landed.
    EXPECT_TRUE(s.isAwaitingResumeFrame());
    player->becomeReady();
    drainEvents();
    ASSERT_EQ(player->seeks.size(), 1);
    EXPECT_EQ(player->seeks[0].seconds, 125.0);
    // The exact frame, not the key frame before it.
    EXPECT_FALSE(player->seeks[0].fast);
    EXPECT_EQ(player->seeks[0].toleranceBefore, 0.0);
    EXPECT_EQ(player->seeks[0].toleranceAfter, 0.0);
    EXPECT_EQ(player->pauses, 1);
    EXPECT_FALSE(s.isAwaitingResumeFrame());
}

TEST_F(AppStateResumeSeekTest, NothingWaitsForAResumePointThatWillNotCome)
{
    const QUuid mediaId = writeAnalysisWithVideo();
    AppState& s = makeStateWithPlayers();
    // A video that fails to open.
    s.loadAnalysis(mediaId, false);
    ASSERT_TRUE(s.isAwaitingResumeFrame());
    factory.last->changeStatus(AppStatePlayer::ItemStatus::failed);
    drainEvents();
    EXPECT_FALSE(s.isAwaitingResumeFrame());
    // The analyst takes over before the video is ready.
    s.loadAnalysis(mediaId, false);
    ASSERT_TRUE(s.isAwaitingResumeFrame());
    s.cancelAnalysisAutoResumeSeek();
    EXPECT_FALSE(s.isAwaitingResumeFrame());
    // An analysis without marks has no resume point.
    const QUuid empty = QUuid::createUuid();
    Media media = makeMedia("Vacio.mp4");
    media.id = empty;
    media.videoPath = s.currentMedia()->videoPath;
    storage->writeAnalysisFile(makeAnalysis(media, {}, {}));
    s.loadAnalysis(empty, false);
    EXPECT_FALSE(s.isAwaitingResumeFrame());
}

TEST_F(AppStateResumeSeekTest, UserActionCancelsTheResumeSeek)
{
    const QUuid mediaId = writeAnalysisWithVideo();
    AppState& s = makeStateWithPlayers();
    s.loadAnalysis(mediaId, false);
    const auto player = factory.last;
    s.cancelAnalysisAutoResumeSeek();
    player->becomeReady();
    drainEvents();
    EXPECT_TRUE(player->seeks.isEmpty());
    // keep-player leaves the existing player untouched.
    s.loadAnalysis(mediaId, true);
    EXPECT_EQ(factory.last, player);
}

TEST_F(AppStateResumeSeekTest, DurationComesFromThePlayerOnlyWhileUnknown)
{
    AppState& s = makeStateWithPlayers();
    const QUuid mediaId = writeAnalysisWithVideo();
    s.loadAnalysis(mediaId, false);
    Media media = *s.currentMedia();
    media.durationMs = 0;
    s.setCurrentMedia(media);
    factory.last->duration = std::nullopt;
    s.updateCurrentMediaDurationFromPlayer();
    EXPECT_EQ(s.currentMedia()->durationMs, 0);
    factory.last->duration = 61.5;
    s.updateCurrentMediaDurationFromPlayer();
    EXPECT_EQ(s.currentMedia()->durationMs, 61500);
    factory.last->duration = 10.0;
    s.updateCurrentMediaDurationFromPlayer();
    EXPECT_EQ(s.currentMedia()->durationMs, 61500);
}

TEST_F(AppStateResumeSeekTest, RealPlayerResumesNearTheLatestMark)
{
    TestVideoSpec spec;
    spec.durationSeconds = 4.0;
    const QString path = TestVideos::path(spec);
    ASSERT_FALSE(path.isEmpty());
    Media media = makeMedia("Resume.mp4", 4000);
    media.videoPath = QUrl::fromLocalFile(path);
    const QUuid category = QUuid::createUuid();
    storage->writeAnalysisFile(makeAnalysis(media, {makeMark(media.id, category, 2500, 3000)}, {}));
    MediaAppStatePlayerFactory players;
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    services.playerFactory = &players;
    AppState s(services);
    s.loadAnalysis(media.id, false);
    auto* player = dynamic_cast<MediaAppStatePlayer*>(s.player().get());
    ASSERT_TRUE(player);
    QElapsedTimer clock;
    clock.start();
    double now = std::numeric_limits<double>::quiet_NaN();
    while (clock.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        now = player->currentTimeSeconds();
        if (std::isfinite(now) && now > 1.0)
            break;
    }
    EXPECT_NEAR(now, 2.5, 0.001); // the exact frame of the mark's start
    EXPECT_TRUE(player->isMuted());
    EXPECT_FALSE(s.isAwaitingResumeFrame());
}
