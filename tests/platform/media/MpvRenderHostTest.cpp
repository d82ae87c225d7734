// The render host's drawing on the main thread: a player shown again where it was shown before
// (two videos switched back and forth) draws its picture without a new render.

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"

#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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
