// Scrubbing a player with video output: the frames of the drag show on the render host (and so
// on every surface) while mpv stays where it was; the seek that ends the drag brings mpv there
// and its picture takes over with the same frame. Needs OpenGL: runs on a virtual display.

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"

#include "support/QtPrinting.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// 100 frames at 25 fps, a key frame every 12 frames.
const TestVideoSpec kScrubbedVideo{320, 240, 25.0, 4.0, false, 0, 12, 2};

class PlayerSurfaceScrubDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        if (!MpvRenderHost::openGLAvailable())
            GTEST_SKIP() << "no OpenGL context on this display";
        m_player = std::make_unique<MediaPlayer>(MpvCoreSettings{true, false});
        m_player->loadFile(TestVideos::path(kScrubbedVideo));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_player->status() == MediaPlayerStatus::readyToPlay; }, 10000));
        m_host = m_player->renderHost();
        ASSERT_NE(m_host, nullptr);
    }

    int hostFrame() const { return TestVideos::frameNumberInImage(m_host->frameImage()); }
    int mpvFrame() const { return TestVideos::frameNumberInImage(m_player->videoFrameImage()); }

    bool hostShows(int frame)
    {
        const bool shown = QTest::qWaitFor([&] { return hostFrame() == frame; }, 5000);
        EXPECT_TRUE(shown) << "shows frame " << hostFrame() << " instead of " << frame;
        return shown;
    }

    // Seeks exactly and reports the frame the host shows the moment the seek completes.
    int seekAndTakeHostFrame(double seconds)
    {
        std::optional<int> atCompletion;
        m_player->seek(seconds, 0, 0, [&](bool) { atCompletion = hostFrame(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return atCompletion.has_value(); }, 10000));
        return atCompletion.value_or(-1);
    }

    std::unique_ptr<MediaPlayer> m_player;
    MpvRenderHost* m_host = nullptr;
};

TEST_F(PlayerSurfaceScrubDisplay, DragFramesShowWhileMpvStaysThenTheSeekTakesOver)
{
    ASSERT_TRUE(hostShows(0));
    const struct {
        double seconds;
        int frame;
    } drag[] = {{0.52, 13}, {0.6, 15}, {1.0, 25}, {0.44, 11}, {2.0, 50}, {1.96, 49}};
    for (const auto& step : drag) {
        m_player->scrub(step.seconds);
        ASSERT_TRUE(hostShows(step.frame)) << "at " << step.seconds << " s";
        EXPECT_TRUE(m_host->showsStill());
        EXPECT_DOUBLE_EQ(m_player->currentTimeSeconds(), step.seconds);
        EXPECT_TRUE(m_player->isScrubbing());
    }
    EXPECT_EQ(mpvFrame(), 0); // mpv has not moved

    // The seek that ends the drag: the frame it asks for is on screen when it completes.
    EXPECT_EQ(seekAndTakeHostFrame(1.2), 30);
    EXPECT_FALSE(m_host->showsStill());
    EXPECT_FALSE(m_player->isScrubbing());
    EXPECT_EQ(mpvFrame(), 30);
    EXPECT_DOUBLE_EQ(m_player->currentTimeSeconds(), 1.2);
}

TEST_F(PlayerSurfaceScrubDisplay, PlayAndFrameStepsGoOnFromTheFrameShown)
{
    m_player->scrub(2.0);
    ASSERT_TRUE(hostShows(50));
    m_player->stepByFrames(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_player->isScrubbing(); }, 10000));
    EXPECT_EQ(mpvFrame(), 51);
    EXPECT_EQ(hostFrame(), 51);

    m_player->scrub(1.0);
    ASSERT_TRUE(hostShows(25));
    m_player->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_player->currentTimeSeconds() > 1.2; }, 10000));
    m_player->pause();
    EXPECT_FALSE(m_player->isScrubbing());
    EXPECT_LT(m_player->currentTimeSeconds(), 2.5); // from 1.0, not from where mpv was
}

TEST_F(PlayerSurfaceScrubDisplay, SurfacesShowTheDragFrames)
{
    PlayerSurface surface;
    surface.resize(320, 240);
    surface.show();
    surface.setPlayer(m_player.get());
    m_player->scrub(1.6);
    ASSERT_TRUE(hostShows(40));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TestVideos::frameNumberInImage(surface.grabFramebuffer()) == 40; }, 5000));
}

TEST_F(PlayerSurfaceScrubDisplay, LoadingAnotherFileEndsTheScrub)
{
    m_player->scrub(1.0);
    ASSERT_TRUE(hostShows(25));
    m_player->loadFile(TestVideos::path(kScrubbedVideo));
    EXPECT_FALSE(m_player->isScrubbing());
    EXPECT_FALSE(m_host->showsStill());
}

} // namespace
