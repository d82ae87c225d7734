// A linked clip of a video in one of the shapes cameras write opens on the frame the player shows
// at its in point, at the picture's upright proportions, and plays on to its out point.

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/CameraShapeVideos.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace {

// The counter of the picture the player shows, which must be upright.
int uprightFrameShown(const PlayLinkedClipPlaybackSession& session, const CameraShape& shape)
{
    const QImage shown = session.player()->mediaPlayer()->videoFrameImage();
    return shown.size() == shape.upright ? shape.frameNumberOfUpright(shown) : -1;
}

class PlayLinkedClipCameraShapesTest : public ::testing::TestWithParam<CameraShape> {};

TEST_P(PlayLinkedClipCameraShapesTest, OpensOnTheInPointsFrameUpright)
{
    const CameraShape& shape = GetParam();
    const QString video = shape.path();
    ASSERT_FALSE(video.isEmpty());
    // In points inside a frame, in whole milliseconds as marks keep them.
    for (const int inFrame : {13, 26}) {
        const double start = shape.frameSeconds(inFrame);
        const double next = shape.frameSeconds(inFrame + 1);
        const qint64 inMs = qint64(std::floor((start + 0.6 * (next - start)) * 1000.0));
        SCOPED_TRACE(inMs);
        PlayLinkedClip clip;
        clip.link.targetId = QUuid::createUuid();
        clip.videoURL = QUrl::fromLocalFile(video);
        clip.startMs = inMs;
        clip.endMs = inMs + 500;
        PlayLinkedClipPlaybackSession session(
            std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{false, false}));
        session.setClips({clip});
        session.playClip(0, false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !session.isSeeking() && session.clipProgress() == 0 &&
                       session.player()->currentItemStatus() ==
                           AppStatePlayer::ItemStatus::readyToPlay &&
                       uprightFrameShown(session, shape) == inFrame;
            },
            15000))
            << "frame shown " << uprightFrameShown(session, shape);
        EXPECT_NEAR(session.videoAspectRatio(),
                    double(shape.upright.width()) / shape.upright.height(), 0.01);

        session.togglePlayPause();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return session.clipProgress() == 1.0 && !session.isSeeking() &&
                       !session.isPlaying();
            },
            15000));
        EXPECT_EQ(uprightFrameShown(session, shape), shape.frameShownAt((inMs + 500) / 1000.0));
        session.stop();
    }
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, PlayLinkedClipCameraShapesTest,
                         ::testing::ValuesIn(CameraShapeVideos::shapes()),
                         [](const ::testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
