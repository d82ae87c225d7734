// A player of a video with sound plays it on a machine without a sound output (no sound server,
// no sound card: this one and CI's) without a line on standard error: mpv's attempts at every
// output it has made the sound libraries write theirs, for each player.

#include "platform/media/MediaPlayer.h"
#include "support/StandardErrorCapture.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(PlayerSound, AVideoWithSoundPlaysWithoutAWordOnStandardError)
{
    const QString video = TestVideos::path({.durationSeconds = 3.0, .withAudio = true});
    ASSERT_FALSE(video.isEmpty());
    StandardErrorCapture capture;
    for (int player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        MediaPlayer playing(MpvCoreSettings{.rendersVideo = false, .playsAudio = true});
        playing.loadFile(video);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return playing.status() == MediaPlayerStatus::readyToPlay; }, 10000));
        playing.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return playing.currentTimeSeconds() > 0.5; }, 10000));
        playing.pause();
    }
    EXPECT_EQ(capture.finish(), QByteArray());
}
