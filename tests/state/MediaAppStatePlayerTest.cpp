#include "state/MediaAppStatePlayer.h"

#include "platform/media/MediaPlayer.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    return waitUntilSeen(condition, timeoutMs, 20);
}

} // namespace

TEST(MediaAppStatePlayerTest, ExactSeekRateAndObserversReachTheRealPlayer)
{
    TestVideoSpec spec;
    spec.durationSeconds = 3.0;
    const QString path = TestVideos::path(spec);
    ASSERT_FALSE(path.isEmpty());
    auto player = std::make_unique<MediaAppStatePlayer>(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitFor(
        [&] { return player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay; }));
    EXPECT_EQ(player->presentationSize(), QSize(320, 240));
    EXPECT_DOUBLE_EQ(player->nominalFrameRate(), 25.0);
    EXPECT_TRUE(player->errorText().isEmpty());

    std::optional<bool> landed;
    player->seek(1.0, 0.0, 0.0, [&](bool finished) { landed = finished; });
    ASSERT_TRUE(waitFor([&] { return landed.has_value(); }));
    EXPECT_TRUE(*landed);
    EXPECT_NEAR(player->currentTimeSeconds(), 1.0, 0.001);

    QList<double> rates;
    int ticks = 0;
    const auto rateToken = player->observeRate([&](double rate) { rates.append(rate); });
    const auto tickToken = player->addPeriodicTimeObserver(0.1, [&](double) { ++ticks; });
    player->play();
    ASSERT_TRUE(waitFor([&] { return ticks >= 3; }));
    player->pause();
    ASSERT_TRUE(waitFor([&] { return rates.contains(0.0); }));
    EXPECT_EQ(rates.first(), 1.0);

    // Tokens dropped after their player are harmless.
    player.reset();
}

TEST(MediaAppStatePlayerTest, AFileThatIsNoVideoFailsWithAReason)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("not-a-video.mp4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is text, not a video");
    file.close();
    MediaAppStatePlayer player(QUrl::fromLocalFile(path));
    ASSERT_TRUE(
        waitFor([&] { return player.currentItemStatus() == AppStatePlayer::ItemStatus::failed; }));
    EXPECT_FALSE(player.errorText().isEmpty());
    EXPECT_TRUE(std::isnan(player.currentTimeSeconds()));
}
