#include "FakeLinkedClipPlayers.h"

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

int frameShown(const PlayLinkedClipPlaybackSession& session)
{
    return TestVideos::frameNumberInImage(session.player()->mediaPlayer()->videoFrameImage());
}

class PlayLinkedClipRealPlayerTest : public ::testing::TestWithParam<double> {};

} // namespace

TEST_P(PlayLinkedClipRealPlayerTest, OpensOnTheInPointAndParksOnTheEnd)
{
    const double fps = GetParam();
    const QString video = TestVideos::path({320, 240, fps, 3.0});
    const QString other = TestVideos::path({320, 240, fps, 2.0});
    ASSERT_FALSE(video.isEmpty());
    PlayLinkedClipPlaybackSession session(
        std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{false, false}));
    session.setClips({playableLinkedClip(video, 1000, 1600), playableLinkedClip(video, 2000, 2400),
                      playableLinkedClip(other, 0, 800)});

    session.playClip(0, false);
    const int inFrame = int(fps); // the frame at 1 s
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !session.isSeeking() && session.clipProgress() == 0 &&
                   session.player()->currentItemStatus() ==
                       AppStatePlayer::ItemStatus::readyToPlay &&
                   frameShown(session) == inFrame;
        },
        15000))
        << "frame shown " << frameShown(session);
    EXPECT_DOUBLE_EQ(session.cachedNominalFPS(), fps);
    EXPECT_NEAR(session.videoAspectRatio(), 4.0 / 3.0, 1e-6);

    session.togglePlayPause();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return session.clipProgress() == 1.0 && !session.isSeeking() && !session.isPlaying();
        },
        15000));
    EXPECT_EQ(session.currentTimeMs(), 1600);
    // The clip's last frame: the one at its end is the first after it.
    EXPECT_EQ(frameShown(session), int(1.6 * fps + 1e-9) - 1);

    AppStatePlayer* first = session.player();
    session.playClip(1, false);
    EXPECT_EQ(session.player(), first) << "a clip of the same file reuses the player";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !session.isSeeking() && frameShown(session) == 2 * inFrame; }, 15000));
    session.playClip(2, false);
    EXPECT_NE(session.player()->mediaPlayer()->filePath(), video);
    session.stop();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PlayLinkedClipRealPlayerTest, ::testing::Values(25.0, 30.0));
