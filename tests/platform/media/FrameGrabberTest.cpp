#include "platform/media/FrameGrabber.h"

#include "MediaTestFiles.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestVideos.h"

#include <QTransform>

#include <gtest/gtest.h>

namespace {

// 50 frames at 25 fps, a key frame every 12 frames.
const TestVideoSpec kVideo{320, 240, 25.0, 2.0, false, 0, 12};

int frameNumberAt(FrameGrabber& grabber, double seconds, double* frameSeconds = nullptr)
{
    const QImage image = grabber.grab(seconds, {}, frameSeconds);
    EXPECT_FALSE(image.isNull()) << "at " << seconds;
    return TestVideos::frameNumberInImage(image);
}

struct GrabCase {
    double seconds;
    int frame;
};

TEST(FrameGrabberTest, GrabsTheExactFrameInAnyOrder)
{
    FrameGrabber grabber(TestVideos::path(kVideo));
    ASSERT_TRUE(grabber.isOpen());
    // Frame times, times inside a frame, key frames and the frames right after them, visited
    // forwards, backwards and across key frames. Up to 1 ms before a frame counts as the frame.
    const GrabCase cases[] = {{0.0, 0},    {0.04, 1},   {0.4785, 11}, {0.479, 12},  {0.48, 12},
                              {0.5, 12},   {0.52, 13},  {1.5, 37},    {1.5185, 37}, {1.519, 38},
                              {1.52, 38},  {0.1, 2},    {1.96, 49},   {0.92, 23},   {0.96, 24},
                              {0.0389, 0}, {0.0399, 1}, {1.0, 25},    {1.01, 25}};
    for (const GrabCase& row : cases) {
        double frameSeconds = -1;
        EXPECT_EQ(frameNumberAt(grabber, row.seconds, &frameSeconds), row.frame)
            << "at " << row.seconds;
        EXPECT_NEAR(frameSeconds, row.frame / 25.0, 1e-6) << "at " << row.seconds;
    }
}

TEST(FrameGrabberTest, TimesOutsideTheVideoGiveTheFirstOrLastFrame)
{
    FrameGrabber grabber(TestVideos::path(kVideo));
    EXPECT_EQ(frameNumberAt(grabber, -3.0), 0);
    EXPECT_EQ(frameNumberAt(grabber, 2.0), 49);
    EXPECT_EQ(frameNumberAt(grabber, 60.0), 49);
    EXPECT_EQ(frameNumberAt(grabber, 0.3), 7);
}

TEST(FrameGrabberTest, NtscFrameTimes)
{
    FrameGrabber grabber(TestVideos::path({320, 240, 30000.0 / 1001.0, 1.0, false, 0, 12}));
    for (const int frame : {0, 1, 14, 15, 29}) {
        EXPECT_EQ(frameNumberAt(grabber, frame * 1001.0 / 30000.0), frame);
        EXPECT_EQ(frameNumberAt(grabber, (frame + 0.9) * 1001.0 / 30000.0), frame);
    }
}

TEST(FrameGrabberTest, ScalesToFitTheRequestedSize)
{
    FrameGrabber grabber(TestVideos::path(kVideo));
    EXPECT_EQ(grabber.naturalSize(), QSize(320, 240));
    EXPECT_EQ(grabber.grab(0.5).size(), QSize(320, 240));
    EXPECT_EQ(grabber.grab(0.5, QSize(160, 160)).size(), QSize(160, 120));
    EXPECT_EQ(grabber.grab(0.5, QSize(1000, 60)).size(), QSize(80, 60));
    EXPECT_EQ(grabber.grab(0.5, QSize(640, 480)).size(), QSize(320, 240)); // never enlarged
    EXPECT_EQ(grabber.grab(0.5).format(), QImage::Format_RGB32);
}

TEST(FrameGrabberTest, RotatedVideosComeUprightAsTheFfmpegProgramShowsThem)
{
    const QString plain = TestVideos::path(kVideo);
    for (const int tag : {90, 180, 270}) {
        const QString rotated = MediaTestFiles::rotatedCopy(plain, tag);
        FrameGrabber grabber(rotated);
        ASSERT_TRUE(grabber.isOpen());
        const QImage image = grabber.grab(0.6);
        const QImage reference = MediaTestFiles::ffmpegFrame(rotated, 0.6);
        ASSERT_EQ(image.size(), reference.size()) << "tag " << tag;
        EXPECT_LT(MediaTestFiles::meanDifference(image, reference), 4.0) << "tag " << tag;
        EXPECT_EQ(image.size(), tag == 180 ? QSize(320, 240) : QSize(240, 320));
    }
}

TEST(FrameGrabberTest, MatchesTheFfmpegProgramsPicture)
{
    const QString video = TestVideos::path(kVideo);
    FrameGrabber grabber(video);
    // At a frame's own time: between frames the program takes the next frame, the grabber the one
    // on screen.
    EXPECT_LT(MediaTestFiles::meanDifference(grabber.grab(1.32),
                                             MediaTestFiles::ffmpegFrame(video, 1.32)),
              3.0);
}

// A capture opens a grabber for one frame: it seeks to the key frame and decodes on, leaving out
// frames nothing after them needs. Every frame of long stretches with B-frames (reference and
// not, in MP4 and in a transport stream without an index) must still come out exactly.
TEST(FrameGrabberTest, AFreshGrabberGivesEveryFrameOfALongStretchWithBFrames)
{
    const QString mp4 = TestVideos::path({320, 240, 25.0, 4.0, false, 0, 100, 3});
    ASSERT_FALSE(mp4.isEmpty());
    const QString mpeg2 = MediaTestFiles::converted(
        mp4, QStringLiteral("mpeg2-b2"),
        {QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-q:v"),
         QStringLiteral("2"), QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-bf"),
         QStringLiteral("2")},
        QStringLiteral("ts"));
    for (const QString& video : {mp4, mpeg2}) {
        const CameraShapeVideos::ProbedStart start = CameraShapeVideos::probedStart(video);
        const double firstFrame = start.videoSeconds - start.formatSeconds;
        for (int frame = 0; frame < 100; ++frame) {
            FrameGrabber grabber(video);
            ASSERT_TRUE(grabber.isOpen()) << qPrintable(video);
            // Inside the frame, as a player's time is.
            EXPECT_EQ(frameNumberAt(grabber, firstFrame + (frame + 0.5) / 25.0), frame)
                << qPrintable(video) << " frame " << frame;
        }
    }
    // One grabber going back and forth within the stretch and across it.
    FrameGrabber grabber(mp4);
    for (const int frame : {97, 3, 50, 51, 49, 99, 98, 2, 75, 76, 74})
        EXPECT_EQ(frameNumberAt(grabber, (frame + 0.5) / 25.0), frame) << "frame " << frame;
}

TEST(FrameGrabberTest, UnusableFileReportsItsError)
{
    FrameGrabber grabber(QStringLiteral("/quillmere/absent.mp4"));
    EXPECT_FALSE(grabber.isOpen());
    ASSERT_TRUE(grabber.error().has_value());
    EXPECT_EQ(grabber.error()->kind, MediaErrorKind::fileNotFound);
    EXPECT_TRUE(grabber.grab(1.0).isNull());
}

} // namespace
