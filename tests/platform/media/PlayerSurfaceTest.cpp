#include "platform/media/PlayerSurface.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"

#include "support/QtPrinting.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Needs OpenGL for the player's render host: scripts/test runs it on a virtual display.
class PlayerSurfaceDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        ASSERT_TRUE(MpvRenderHost::openGLAvailable());
        m_path = TestVideos::path();
        ASSERT_FALSE(m_path.isEmpty());
    }

    std::unique_ptr<MediaPlayer> readyPlayer(double seconds)
    {
        auto player = std::make_unique<MediaPlayer>(MpvCoreSettings{true, false});
        player->loadFile(m_path);
        bool done = false;
        player->seek(seconds, 0, 0, [&](bool) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return player;
    }

    static std::unique_ptr<PlayerSurface> shownSurface()
    {
        auto surface = std::make_unique<PlayerSurface>();
        surface->resize(320, 240);
        surface->show();
        return surface;
    }

    static bool showsFrame(PlayerSurface& surface, int frame)
    {
        int shown = -1;
        const bool ok = QTest::qWaitFor(
            [&] {
                shown = TestVideos::frameNumberInImage(surface.grabFramebuffer());
                return shown == frame;
            },
            5000);
        if (!ok) {
            ADD_FAILURE() << "shows frame " << shown << " instead of " << frame;
            surface.grabFramebuffer().save(QStringLiteral("/tmp/probe/grab.png"));
        }
        return ok;
    }

    QString m_path;
};

TEST_F(PlayerSurfaceDisplay, HostRendersTheFrameShown)
{
    const auto player = readyPlayer(0.52);
    MpvRenderHost* host = player->renderHost();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TestVideos::frameNumberInImage(host->frameImage()) == 13; }, 5000));
}

TEST_F(PlayerSurfaceDisplay, TwoSurfacesShowOnePlayerAtOnce)
{
    const auto player = readyPlayer(0.8);
    const auto first = shownSurface();
    const auto second = shownSurface();
    first->setPlayer(player.get());
    second->setPlayer(player.get());
    EXPECT_TRUE(showsFrame(*first, 20));
    EXPECT_TRUE(showsFrame(*second, 20));

    bool done = false;
    player->seek(1.2, 0, 0, [&](bool) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(showsFrame(*first, 30));
    EXPECT_TRUE(showsFrame(*second, 30));
}

TEST_F(PlayerSurfaceDisplay, AnotherPlayerIsShownAtOnceAndAGonePlayerLeavesBlack)
{
    auto playerA = readyPlayer(0.4);
    const auto playerB = readyPlayer(1.6);
    const auto surface = shownSurface();
    surface->setPlayer(playerA.get());
    EXPECT_TRUE(showsFrame(*surface, 10));
    surface->setPlayer(playerB.get());
    EXPECT_TRUE(showsFrame(*surface, 40));

    surface->setPlayer(playerA.get());
    playerA.reset();
    EXPECT_EQ(surface->player(), nullptr);
    const QImage black = surface->grabFramebuffer();
    EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black));
}

TEST_F(PlayerSurfaceDisplay, MovedToAnotherWindowItShowsThePlayerAgainAndGoesCleanly)
{
    const auto player = readyPlayer(0.4);
    auto surface = shownSurface();
    surface->setPlayer(player.get());
    ASSERT_TRUE(showsFrame(*surface, 10));

    // The host keeps its size for the surface across the move.
    QWidget window;
    window.resize(400, 300);
    window.show();
    surface->setParent(&window);
    surface->show();
    EXPECT_TRUE(showsFrame(*surface, 10));

    // The host forgets the surface with it: nothing may call back into it (a sanitized build
    // reports it).
    surface.reset();
    QTest::qWait(50);
}

// The window stays a raster window (an OpenGL child would make Qt compose all of it through
// OpenGL), and what other views lay over the picture shows on screen above it.
TEST_F(PlayerSurfaceDisplay, ItsWindowStaysRasterAndWidgetsOverThePictureShow)
{
    const auto player = readyPlayer(0.4);
    QWidget window;
    window.resize(320, 240);
    auto* surface = new PlayerSurface(&window);
    surface->setGeometry(window.rect());
    auto* badge = new QWidget(&window);
    badge->setGeometry(140, 180, 40, 40);
    badge->setStyleSheet(QStringLiteral("background: #ff0000;"));
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy painted(surface, &PlayerSurface::frameSwapped);
    surface->setPlayer(player.get());
    ASSERT_TRUE(showsFrame(*surface, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 5000));

    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    EXPECT_EQ(surface->windowHandle(), nullptr) << "the surface made a native window of its own";
    QImage onScreen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            onScreen = window.screen()->grabWindow(window.winId()).toImage();
            return TestVideos::frameNumberInImage(onScreen) == 10;
        },
        5000));
    EXPECT_EQ(onScreen.pixelColor(160, 200), QColor(255, 0, 0));
}

TEST_F(PlayerSurfaceDisplay, ANewFrameIsPaintedAndReported)
{
    const auto player = readyPlayer(0.4);
    const auto surface = shownSurface();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    surface->setPlayer(player.get());
    ASSERT_TRUE(showsFrame(*surface, 10));
    QTest::qWait(50);
    QSignalSpy painted(surface.get(), &PlayerSurface::frameSwapped);
    bool done = false;
    player->seek(1.2, 0, 0, [&](bool) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 5000));
    EXPECT_TRUE(showsFrame(*surface, 30));
}

TEST(PlayerSurface, LeftClickIsReported)
{
    PlayerSurface surface;
    surface.resize(200, 100);
    QSignalSpy clicked(&surface, &PlayerSurface::clicked);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(&surface, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicked.count(), 1);
}

// The same player handed again changes nothing; another one (or none) replaces it; the surface
// never has controls of its own, and a player without picture output shows black.
TEST(PlayerSurface, HandingPlayersAgainAndNoControls)
{
    PlayerSurface surface;
    surface.resize(160, 90);
    MediaPlayer first(MpvCoreSettings{false, false});
    MediaPlayer second(MpvCoreSettings{false, false});
    surface.setPlayer(&first);
    surface.setPlayer(&first);
    EXPECT_EQ(surface.player(), &first);
    surface.setPlayer(&second);
    EXPECT_EQ(surface.player(), &second);
    EXPECT_TRUE(surface.findChildren<QWidget*>().isEmpty());
    const QImage picture = surface.grabFramebuffer();
    EXPECT_EQ(picture.pixelColor(80, 45), QColor(Qt::black));
    surface.setPlayer(nullptr);
    EXPECT_EQ(surface.player(), nullptr);
}

} // namespace
