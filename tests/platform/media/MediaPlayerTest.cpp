#include "platform/media/MediaPlayer.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <mpv/client.h>

#include <cmath>

namespace {

constexpr double frameSeconds = 1.0 / 25.0;

MpvCoreSettings headless()
{
    return MpvCoreSettings{false, false};
}

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestVideos::path();
        ASSERT_FALSE(m_path.isEmpty());
    }

    void loadReady(MediaPlayer& player, const QString& path)
    {
        player.loadFile(path);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return player.status() != MediaPlayerStatus::unknown; }, 10000));
        ASSERT_EQ(player.status(), MediaPlayerStatus::readyToPlay)
            << player.errorText().toStdString();
    }

    // Seeks exactly and waits for the completion; returns whether it finished.
    bool seekAndWait(MediaPlayer& player, double seconds)
    {
        std::optional<bool> finished;
        player.seek(seconds, 0, 0, [&](bool done) { finished = done; });
        if (!QTest::qWaitFor([&] { return finished.has_value(); }, 10000))
            return false;
        return *finished;
    }

    int frameShown(MediaPlayer& player)
    {
        return TestVideos::frameNumberInImage(player.videoFrameImage());
    }

    QString m_path;
    MediaPlayer m_player{headless()};
};

TEST_F(MediaPlayerTest, MissingFileFailsAndRefusesSeeks)
{
    QSignalSpy ready(&m_player, &MediaPlayer::readyToPlay);
    m_player.loadFile(TestVideos::path().section(u'/', 0, -2) + QStringLiteral("/missing.mp4"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_player.status() == MediaPlayerStatus::failed; }, 10000));
    EXPECT_FALSE(m_player.errorText().isEmpty());
    EXPECT_TRUE(std::isnan(m_player.currentTimeSeconds()));
    EXPECT_FALSE(m_player.canPlayReverse());
    EXPECT_FALSE(seekAndWait(m_player, 0.5));
    EXPECT_EQ(ready.count(), 0);
}

TEST_F(MediaPlayerTest, NotAVideoFails)
{
    const QString path = TestEnvironment::makeTempFolder() + QStringLiteral("/text.mp4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no video");
    file.close();
    m_player.loadFile(path);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_player.status() == MediaPlayerStatus::failed; }, 10000));
}

TEST_F(MediaPlayerTest, ReadyGivesTimeDurationAndFrameRate)
{
    QSignalSpy ready(&m_player, &MediaPlayer::readyToPlay);
    EXPECT_TRUE(std::isnan(m_player.currentTimeSeconds()));
    loadReady(m_player, m_path);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), 0.0);
    EXPECT_NEAR(m_player.durationSeconds(), 2.0, 0.05);
    EXPECT_NEAR(m_player.nominalFrameRate(), 25.0, 0.01);
    EXPECT_EQ(m_player.presentationSize(), QSize(320, 240));
    EXPECT_EQ(m_player.rate(), 0.0);
    EXPECT_TRUE(m_player.canPlayReverse());
    EXPECT_EQ(frameShown(m_player), 0);
}

TEST_F(MediaPlayerTest, ExactSeekLandsOnTheFrame)
{
    loadReady(m_player, m_path);
    struct Case {
        double seconds;
        int frame;
    };
    // Between two frames the one on screen at that time is shown, as in playback; a time
    // truncated to milliseconds shows its frame.
    const Case cases[] = {{0.52, 13},  {1.0, 25},   {0.53, 13},  {0.0, 0},   {1.96, 49},
                          {0.759, 19}, {0.558, 13}, {0.559, 14}, {0.0785, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(seekAndWait(m_player, c.seconds)) << c.seconds;
        EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), c.seconds);
        EXPECT_EQ(frameShown(m_player), c.frame) << c.seconds;
    }
}

TEST_F(MediaPlayerTest, UnlimitedToleranceSeeksToAKeyframe)
{
    loadReady(m_player, m_path);
    std::optional<bool> finished;
    m_player.seek(1.1, MediaPlayer::unlimitedTolerance, MediaPlayer::unlimitedTolerance,
                  [&](bool done) { finished = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    EXPECT_TRUE(*finished);
    // Keyframes every 12 frames: the reported time is where the picture is.
    const int frame = frameShown(m_player);
    EXPECT_EQ(frame % 12, 0) << frame;
    EXPECT_NEAR(m_player.currentTimeSeconds(), frame * frameSeconds, 0.001);
}

TEST_F(MediaPlayerTest, OvertakenSeeksReportUnfinishedInOrder)
{
    loadReady(m_player, m_path);
    std::vector<std::pair<int, bool>> completions;
    const int seekCount = 12;
    for (int i = 0; i < seekCount; ++i) {
        m_player.seek(0.1 * (i + 1), 0, 0, [&completions, i](bool finished) {
            completions.push_back({i, finished});
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(completions.size()) == seekCount; }, 10000));
    for (int i = 0; i < seekCount; ++i) {
        EXPECT_EQ(completions[i].first, i);
        EXPECT_EQ(completions[i].second, i == seekCount - 1) << i;
    }
    EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), 1.2);
    EXPECT_EQ(frameShown(m_player), 30);
    QTest::qWait(50);
    EXPECT_EQ(int(completions.size()), seekCount); // each completion runs once
}

TEST_F(MediaPlayerTest, SeekBeforeReadyWaitsForTheItem)
{
    std::optional<bool> finished;
    m_player.loadFile(m_path);
    m_player.seek(0.8, 0, 0, [&](bool done) { finished = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    EXPECT_TRUE(*finished);
    EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), 0.8);
    EXPECT_EQ(frameShown(m_player), 20);
}

TEST_F(MediaPlayerTest, FrameStepsMoveByWholeFrames)
{
    loadReady(m_player, m_path);
    ASSERT_TRUE(seekAndWait(m_player, 0.4));
    struct Case {
        std::vector<int> steps;
        int frame;
    };
    const Case cases[] = {{{1}, 11}, {{-2}, 9}, {{1, 1, 1}, 12}, {{-20}, 0}, {{-1}, 0}};
    for (const Case& c : cases) {
        for (int step : c.steps)
            m_player.stepByFrames(step);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frameShown(m_player) == c.frame; }, 5000))
            << "expected frame " << c.frame << ", shows " << frameShown(m_player);
        EXPECT_EQ(m_player.rate(), 0.0);
    }
}

TEST_F(MediaPlayerTest, ReplacingTheItemLoadsTheNewOne)
{
    TestVideoSpec shortSpec;
    shortSpec.durationSeconds = 1.0;
    const QString shortPath = TestVideos::path(shortSpec);
    m_player.loadFile(shortPath);
    loadReady(m_player, m_path);
    EXPECT_EQ(m_player.filePath(), m_path);
    EXPECT_NEAR(m_player.durationSeconds(), 2.0, 0.05);

    QSignalSpy status(&m_player, &MediaPlayer::statusChanged);
    m_player.clearItem();
    EXPECT_FALSE(m_player.hasItem());
    EXPECT_EQ(m_player.status(), MediaPlayerStatus::unknown);
    EXPECT_TRUE(std::isnan(m_player.durationSeconds()));
    QTest::qWait(100);
    EXPECT_EQ(m_player.status(), MediaPlayerStatus::unknown);
}

TEST_F(MediaPlayerTest, TwoPlayersShowTheSameFileApart)
{
    MediaPlayer other(headless());
    loadReady(m_player, m_path);
    loadReady(other, m_path);
    ASSERT_TRUE(seekAndWait(m_player, 0.4));
    ASSERT_TRUE(seekAndWait(other, 1.2));
    EXPECT_EQ(frameShown(m_player), 10);
    EXPECT_EQ(frameShown(other), 30);
}

TEST_F(MediaPlayerTest, APlayerOnACoreStartedAheadPlays)
{
    MediaPlayer::prepareToMake(headless());
    MediaPlayer ahead(headless());
    loadReady(ahead, m_path);
    ASSERT_TRUE(seekAndWait(ahead, 0.4));
    EXPECT_EQ(frameShown(ahead), 10);
}

// A core started ahead goes only to a core asked for with its settings.
TEST(MpvCoreTest, ACoreStartedAheadKeepsItsSettings)
{
    const auto option = [](const MpvHandle& core, const char* name) {
        char* value = mpv_get_property_string(core.get(), name);
        const QString text = value ? QString::fromUtf8(value) : QStringLiteral("<none>");
        mpv_free(value);
        return text;
    };
    struct Row {
        MpvCoreSettings asked;
        QString videoOutput;
    };
    // Sound goes where this machine has it ("null" where it has none, as here and on CI).
    const QString sound = QString::fromLatin1(mpvAudioOutputs(SoundOutputs::ofThisMachine()));
    prepareMpvCore(MpvCoreSettings{true, true});
    for (const Row& row : {Row{{false, false}, "null"}, Row{{true, true}, "libmpv"},
                           Row{{true, true}, "libmpv"}, Row{{false, true}, "null"}}) {
        QString error;
        const MpvHandle core = createMpvCore(row.asked, &error);
        ASSERT_TRUE(core) << error.toStdString();
        EXPECT_EQ(option(core, "options/vo"), row.videoOutput) << row.asked.rendersVideo;
        EXPECT_EQ(option(core, "options/ao"), row.asked.playsAudio ? sound : "null")
            << row.asked.playsAudio;
        EXPECT_EQ(option(core, "options/pause"), "yes");
    }
}

TEST_F(MediaPlayerTest, AudioSettingsAreKept)
{
    loadReady(m_player, m_path);
    m_player.setMuted(true);
    m_player.setVolume(1.7);
    EXPECT_TRUE(m_player.isMuted());
    EXPECT_EQ(m_player.volume(), 1.0);
}

} // namespace
