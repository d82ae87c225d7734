// The render host's drawing: a player shown again where it was shown before (two videos switched
// back and forth) draws its picture without a new render; both renderers; a picture per surface
// size; frames that wait for a late main thread.

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"

#include "support/CameraShapeVideos.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <mpv/client.h>

#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

TEST(MpvRenderHostDisplay, APlayerShownAgainAtItsSizeNeedsNoNewRender)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    const QString path = TestVideos::path();
    ASSERT_FALSE(path.isEmpty());
    MediaPlayer first(MpvCoreSettings{true, false});
    MediaPlayer second(MpvCoreSettings{true, false});
    for (MediaPlayer* player : {&first, &second}) {
        player->loadFile(path);
        bool done = false;
        player->seek(0.52, 0, 0, [&](bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }
    PlayerSurface surface;
    surface.resize(320, 240);
    surface.show();
    surface.setPlayer(&first);
    MpvRenderHost* host = first.renderHost();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TestVideos::frameNumberInImage(host->frameImage()) == 13; }, 5000));
    const QSize shownSize = host->frameSize();
    surface.setPlayer(&second);
    QTest::qWait(100); // anything mpv still had to draw
    QSignalSpy rendered(host, &MpvRenderHost::frameReady);
    surface.setPlayer(&first);
    EXPECT_EQ(rendered.count(), 0);
    EXPECT_EQ(host->frameSize(), shownSize);
    EXPECT_EQ(TestVideos::frameNumberInImage(surface.grabFramebuffer()), 13);
}

// Either renderer, on its thread, draws the frame mpv holds, upright, opaque and in its colours,
// and redraws it after a seek.
TEST(MpvRenderHostDisplay, EitherRendererDrawsTheFrameMpvHolds)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    const QString path = TestVideos::derived(
        QStringLiteral("counter-red-box.mp4"), TestVideos::path(),
        {QStringLiteral("-vf"), QStringLiteral("drawbox=x=0:y=200:w=80:h=40:color=red:t=fill"),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"), QStringLiteral("12"),
         QStringLiteral("-bf"), QStringLiteral("0")});
    ASSERT_FALSE(path.isEmpty());
    for (const MpvRenderBackend backend : {MpvRenderBackend::software, MpvRenderBackend::openGL}) {
        SCOPED_TRACE(backend == MpvRenderBackend::software ? "software" : "OpenGL");
        QString failure;
        MpvHandle core = createMpvCore(MpvCoreSettings{true, false}, &failure);
        ASSERT_TRUE(core) << failure.toStdString();
        std::unique_ptr<MpvRenderHost> host = MpvRenderHost::create(core.get(), backend);
        ASSERT_NE(host, nullptr);
        host->setVideoSize(QSize(320, 240));
        QObject view;
        host->setViewSize(&view, QSize(640, 480));
        const auto command = [&](std::initializer_list<const char*> words) {
            std::vector<const char*> arguments(words);
            arguments.push_back(nullptr);
            mpv_node result;
            const int status = mpv_command_ret(core.get(), arguments.data(), &result);
            if (status >= 0)
                mpv_free_node_contents(&result);
            return status;
        };
        const QByteArray file = path.toUtf8();
        ASSERT_GE(command({"loadfile", file.constData()}), 0);
        // A seek is taken once the file is open.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return command({"seek", "0.52", "absolute+exact"}) >= 0; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return TestVideos::frameNumberInImage(host->frameImage()) == 13; }, 10000));
        ASSERT_GE(command({"seek", "1.2", "absolute+exact"}), 0);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return TestVideos::frameNumberInImage(host->frameImage()) == 30; }, 10000));
        const QImage frame = host->frameImage();
        EXPECT_EQ(frame.size(), QSize(640, 480));
        EXPECT_EQ(qAlpha(frame.pixel(frame.width() / 2, frame.height() / 2)), 255);
        // The red box at the bottom left, in its channels' order.
        const QColor box = frame.pixelColor(40, frame.height() - 40);
        EXPECT_GT(box.red(), 200);
        EXPECT_LT(box.green(), 60);
        EXPECT_LT(box.blue(), 60);
        host.reset();
    }
}

// Surfaces of two sizes show one frame, each in a picture made at its own size (painted without
// scaling), and a paused picture follows a resize at once.
TEST(MpvRenderHostDisplay, EachSurfaceGetsThePictureAtItsSize)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    MediaPlayer player(MpvCoreSettings{true, false});
    player.loadFile(TestVideos::path());
    bool done = false;
    player.seek(0.52, 0, 0, [&](bool) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    PlayerSurface large;
    large.resize(640, 480);
    PlayerSurface small;
    small.resize(200, 150);
    large.show();
    small.show();
    large.setPlayer(&player);
    small.setPlayer(&player);
    MpvRenderHost* host = player.renderHost();
    ASSERT_NE(host, nullptr);
    const qreal ratio = small.devicePixelRatioF();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TestVideos::frameNumberInImage(host->frameImage()) == 13; }, 5000));
    // The last one is wider than the picture: black bands at its sides.
    for (const QSize size : {QSize(200, 150), QSize(160, 120), QSize(300, 150)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        small.resize(size);
        const QSize expected = (QSizeF(640, 480) * ratio)
                                   .toSize()
                                   .scaled((QSizeF(size) * ratio).toSize(), Qt::KeepAspectRatio);
        const QImage picture = host->frameImage(&small);
        EXPECT_EQ(picture.size(), expected);
        EXPECT_EQ(TestVideos::frameNumberInImage(picture), 13);
        EXPECT_EQ(host->frameImage(&large).size(), (QSizeF(640, 480) * ratio).toSize());
        const QImage painted = small.grabFramebuffer();
        const QRect shown((painted.width() - picture.width()) / 2, 0, picture.width(), picture.height());
        EXPECT_EQ(painted.copy(shown), picture); // copied as it is, not resampled
    }
}

// Frames that come while the main thread is held up wait for it and are each painted, instead of
// only the latest.
TEST(MpvRenderHostDisplay, FramesThatComeWhileTheMainThreadIsHeldUpAreAllPainted)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    MediaPlayer player(MpvCoreSettings{true, false});
    player.loadFile(TestVideos::path(TestVideoSpec{320, 240, 25.0, 4.0}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.status() == MediaPlayerStatus::readyToPlay; }, 10000));
    PlayerSurface surface;
    surface.resize(320, 240);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    surface.setPlayer(&player);
    MpvRenderHost* host = player.renderHost();
    ASSERT_NE(host, nullptr);
    QList<int> painted;
    QObject::connect(&surface, &PlayerSurface::frameSwapped, [&] {
        const int frame = TestVideos::frameNumberInImage(host->frameImage());
        if (frame >= 0 && (painted.isEmpty() || painted.last() != frame))
            painted.append(frame);
    });
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.size() >= 5; }, 5000));
    const int beforeStall = painted.last();
    std::this_thread::sleep_for(std::chrono::milliseconds(90)); // two frames and more
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.last() >= beforeStall + 6; }, 5000));
    player.pause();
    const qsizetype from = painted.indexOf(beforeStall);
    for (qsizetype i = from + 1; i < painted.size() && painted[i] <= beforeStall + 6; ++i)
        EXPECT_EQ(painted[i], painted[i - 1] + 1) << "painted " << QStringList([&] {
            QStringList texts;
            for (int frame : painted)
                texts.append(QString::number(frame));
            return texts;
        }()).join(u' ').toStdString();
}

// The picture a surface shows of a video in a camera's shape (a quarter turn, odd stored widths,
// a transport stream starting near 1.4 s, a variable rate) stands upright at its proportions and
// is the frame the player seeked to.
class MpvRenderHostCameraShapesDisplay : public ::testing::TestWithParam<CameraShape> {};

TEST_P(MpvRenderHostCameraShapesDisplay, TheSurfacesPictureIsTheSeekedFrameUpright)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    const CameraShape& shape = GetParam();
    const QString path = shape.path();
    ASSERT_FALSE(path.isEmpty());
    MediaPlayer player(MpvCoreSettings{true, false});
    player.loadFile(path);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.status() == MediaPlayerStatus::readyToPlay; }, 10000));
    PlayerSurface surface;
    surface.resize(640, 640);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    surface.setPlayer(&player);
    MpvRenderHost* host = player.renderHost();
    ASSERT_NE(host, nullptr);
    const auto shownFrame = [&] {
        const QImage picture = host->frameImage();
        if (picture.isNull())
            return -1;
        const QImage upright = picture.scaled(shape.upright, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        return shape.frameNumberOfUpright(upright);
    };
    for (const int frame : {13, 26}) {
        SCOPED_TRACE(frame);
        bool done = false;
        player.seek(shape.frameSeconds(frame) + 0.001, 0, 0, [&](bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownFrame() == frame; }, 5000))
            << "shown " << shownFrame();
        const QSize size = host->frameSize();
        ASSERT_FALSE(size.isEmpty());
        EXPECT_NEAR(double(size.width()) / size.height(),
                    double(shape.upright.width()) / shape.upright.height(), 0.02)
            << size.width() << " x " << size.height();
    }
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, MpvRenderHostCameraShapesDisplay,
                         ::testing::ValuesIn(CameraShapeVideos::shapes()),
                         [](const ::testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });

// A screen holding a player's pictures (until the frame it asked for has landed) and the player's
// own holds (while it opens, while a paused seek lands) each end only their own: a screen's
// release while the player opens shows no picture before the one asked for, and a seek landing
// while the screen holds shows nothing until the screen lets go.
TEST(MpvRenderHostDisplay, AScreensHoldAndThePlayersOwnEachEndOnlyTheirOwn)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MpvRenderHost::openGLAvailable());
    const QString path = TestVideos::path({320, 240, 25, 4.0});
    ASSERT_FALSE(path.isEmpty());
    {
        SCOPED_TRACE("the screen lets go while the player opens");
        MediaPlayer player(MpvCoreSettings{true, false});
        ASSERT_NE(player.renderHost(), nullptr);
        ShownFrames shown(&player);
        player.loadFile(path);
        player.seek(1.0, 0, 0);
        player.renderHost()->holdPictures();
        QCoreApplication::processEvents();
        player.renderHost()->releasePictures();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return TestVideos::frameNumberInImage(player.videoFrameImage()) == 25; },
            10000));
        QTest::qWait(200);
        EXPECT_EQ(shown.orderFault({{25, 25}}), "");
    }
    {
        SCOPED_TRACE("a paused seek lands while the screen holds");
        MediaPlayer player(MpvCoreSettings{true, false});
        player.loadFile(path);
        bool landed = false;
        player.seek(0.4, 0, 0, [&](bool) { landed = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, 10000));
        QTest::qWait(200);
        ShownFrames shown(&player);
        player.renderHost()->holdPictures();
        landed = false;
        player.seek(1.0, 0, 0, [&](bool) { landed = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, 10000));
        QTest::qWait(300);
        EXPECT_EQ(shown.frames(), QList<int>()) << shown.text();
        player.renderHost()->releasePictures();
        EXPECT_EQ(shown.orderFault({{25, 25}}), "");
    }
}
