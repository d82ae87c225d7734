#include "court/CourtPistaPlayerTransport.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"

#include "CourtStoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Transport = CourtPistaPlayerTransport;
using Mode = CourtPistaPlayerTransport::SpeedMode;

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixture.loadVideo(fixture.placeholderVideo()));
        ASSERT_NE(player, nullptr);
        player->completeSeeksAtOnce = true;
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
    }

    std::shared_ptr<FakeAppStatePlayer> player;
    CourtStoreFixture fixture{[this](const QUrl&) {
        player = std::make_shared<FakeAppStatePlayer>();
        return player;
    }};
    AppState& store = fixture.store();
};

TEST(CourtPistaPlayerTransport, WithoutAPlayerNothingChanges)
{
    CourtStoreFixture fixture;
    AppState& store = fixture.store();
    ASSERT_EQ(store.player(), nullptr);
    Mode mode = Mode::forward(3);
    Transport::togglePlayPause(store, mode);
    Transport::shuttleForward(store, mode);
    Transport::shuttleReverse(store, mode);
    Transport::applyReverseSpeed(store, 2, mode);
    Transport::stepForwardFrame(store, std::nullopt, mode);
    Transport::stepBackwardFrame(store, std::nullopt, mode);
    EXPECT_EQ(mode, Mode::forward(3));
}

TEST_F(TransportTest, ShuttleCyclesThroughTheRates)
{
    Mode mode;
    QList<double> forward;
    for (int i = 0; i < 8; ++i) {
        Transport::shuttleForward(store, mode);
        forward.append(player->rate());
    }
    EXPECT_EQ(forward, (QList<double>{2, 3, 4, 5, 10, 15, 1, 2}));
    EXPECT_EQ(mode, Mode::forward(1));
    Transport::shuttleReverse(store, mode);
    EXPECT_EQ(mode, Mode::normal());
    EXPECT_EQ(player->rate(), 1.0);

    QList<double> backward;
    for (int i = 0; i < 8; ++i) {
        Transport::shuttleReverse(store, mode);
        backward.append(player->rate());
    }
    EXPECT_EQ(backward, (QList<double>{-2, -3, -4, -5, -10, -15, -1, -2}));
    mode = Mode::reverse(6);
    Transport::shuttleReverse(store, mode);
    EXPECT_EQ(mode, Mode::reverse(0));
    mode = Mode::forward(6);
    Transport::shuttleForward(store, mode);
    EXPECT_EQ(mode, Mode::forward(0));
    mode = Mode::reverse(3);
    Transport::shuttleForward(store, mode);
    EXPECT_EQ(mode, Mode::normal());
    EXPECT_EQ(player->rate(), 1.0);
}

TEST_F(TransportTest, ReverseOnAnItemThatCannotPlayBackwardsPlaysForwards)
{
    player->reversible = false;
    Mode mode = Mode::reverse(2);
    Transport::shuttleReverse(store, mode);
    EXPECT_EQ(mode, Mode::normal());
    EXPECT_EQ(player->rate(), 1.0);
    // Without a current item the reverse rate is tried anyway.
    player->hasItem = false;
    Transport::shuttleReverse(store, mode);
    EXPECT_EQ(mode, Mode::reverse(1));
    EXPECT_EQ(player->rate(), -2.0);
}

TEST_F(TransportTest, PlayPauseAlwaysEndsInNormal)
{
    Mode mode = Mode::forward(5);
    Transport::togglePlayPause(store, mode);
    EXPECT_EQ(player->rate(), 1.0);
    EXPECT_EQ(mode, Mode::normal());
    mode = Mode::reverse(2);
    Transport::togglePlayPause(store, mode);
    EXPECT_EQ(player->rate(), 0.0);
    EXPECT_GE(player->pauses, 1);
    EXPECT_EQ(mode, Mode::normal());
}

TEST_F(TransportTest, FrameStepsSeekExactlyOneFrame)
{
    ASSERT_TRUE(store.currentMedia().has_value());
    const double fps = store.currentMedia()->fps; // the store's own fallback rate
    ASSERT_GT(fps, 0.0);
    player->time = 2.0;
    player->setRate(3.0);
    Mode mode = Mode::forward(2);
    Transport::stepForwardFrame(store, std::nullopt, mode);
    EXPECT_EQ(mode, Mode::normal());
    EXPECT_EQ(player->rate(), 0.0);
    ASSERT_EQ(player->seeks.size(), 1);
    EXPECT_NEAR(player->seeks[0].seconds, 2.0 + 1.0 / fps, 1e-9);
    EXPECT_EQ(player->seeks[0].toleranceBefore, 0.0);
    EXPECT_EQ(player->seeks[0].toleranceAfter, 0.0);
    Transport::stepBackwardFrame(store, std::nullopt, mode);
    EXPECT_NEAR(player->time, 2.0, 1e-9);

    player->time = 0.0;
    Transport::stepBackwardFrame(store, std::nullopt, mode);
    EXPECT_EQ(player->seeks.last().seconds, 0.0);

    // A player without a time yet is paused and not moved.
    player->status = AppStatePlayer::ItemStatus::unknown;
    const auto seeks = player->seeks.size();
    Transport::stepForwardFrame(store, std::nullopt, mode);
    EXPECT_EQ(player->seeks.size(), seeks);
}

TEST_F(TransportTest, FrameRateIsTheGivenVideosElseThePlayersOwn)
{
    Media current = *store.currentMedia();
    current.fps = 0.0;
    store.setCurrentMedia(current);
    player->frameRate = 0.0; // a player that has not read its file
    Mode mode = Mode::forward(1);
    Transport::stepForwardFrame(store, QUuid::createUuid(), mode);
    EXPECT_TRUE(player->seeks.isEmpty());
    EXPECT_EQ(mode, Mode::forward(1));

    Media other = current;
    other.id = QUuid::createUuid();
    other.fps = 50.0;
    store.setMediaItems({other});
    EXPECT_EQ(Transport::frameRate(store, other.id), 50.0);
    EXPECT_EQ(Transport::frameRate(store, std::nullopt), std::nullopt);
    // The given video's rate, not the current one's.
    current.fps = 30.0;
    store.setCurrentMedia(current);
    EXPECT_EQ(Transport::frameRate(store, other.id), 50.0);
    EXPECT_EQ(Transport::frameRate(store, current.id), 30.0);

    // A rate no media records (a store entry of the listing alone) is the player's own.
    other.fps = 0.0;
    store.setMediaItems({other});
    player->frameRate = 60.0;
    EXPECT_EQ(Transport::frameRate(store, other.id), 60.0);
    player->time = 1.0;
    Transport::stepForwardFrame(store, other.id, mode);
    ASSERT_EQ(player->seeks.size(), 1);
    EXPECT_NEAR(player->seeks[0].seconds, 1.0 + 1.0 / 60, 1e-9);
}

// The real player on a generated video: a step lands on the next frame.
TEST(CourtPistaPlayerTransport, RealPlayerStepsOneFrame)
{
    TestVideoSpec spec;
    spec.durationSeconds = 2.0;
    const QString path = TestVideos::path(spec);
    ASSERT_FALSE(path.isEmpty());
    std::shared_ptr<AppStatePlayer> real;
    CourtStoreFixture fixture([&](const QUrl& url) {
        real = std::make_shared<MediaAppStatePlayer>(url);
        return real;
    });
    ASSERT_TRUE(fixture.loadVideo(path));
    AppState& store = fixture.store();
    ASSERT_TRUE(CourtStoreFixture::waitFor(
        [&] { return real->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay; }));
    const double fps = *Transport::frameRate(store, std::nullopt);
    Mode mode;
    bool landed = false;
    real->seek(0.4, 0, 0, [&](bool) { landed = true; });
    ASSERT_TRUE(CourtStoreFixture::waitFor([&] { return landed; }));
    Transport::stepForwardFrame(store, std::nullopt, mode);
    EXPECT_TRUE(CourtStoreFixture::waitFor(
        [&] { return std::abs(real->currentTimeSeconds() - (0.4 + 1.0 / fps)) < 0.002; }));
    Transport::shuttleForward(store, mode);
    EXPECT_TRUE(CourtStoreFixture::waitFor([&] { return real->rate() == 2.0; }));
    Transport::togglePlayPause(store, mode);
    EXPECT_TRUE(CourtStoreFixture::waitFor([&] { return real->rate() == 0.0; }));
}

} // namespace
