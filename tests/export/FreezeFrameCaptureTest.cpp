#include "export/FreezeFrameCapture.h"

#include "support/FakeAppStatePlayer.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Long stretches between key frames: an exact capture decodes on from the key frame before.
TestVideoSpec longGopSpec()
{
    TestVideoSpec spec;
    spec.fps = 25;
    spec.durationSeconds = 4;
    spec.keyframeInterval = 100;
    spec.bFrames = 2;
    return spec;
}

class PlayerWithFile : public FakeAppStatePlayer {
public:
    QUrl url;
    QUrl currentItemUrl() const override { return url; }
};

bool isTiff(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

} // namespace

TEST(FreezeFrameCapture, GivesTheExactFrameAtThePlayersTime)
{
    const QString video = TestVideos::path(longGopSpec());
    ASSERT_FALSE(video.isEmpty());
    struct Row {
        double seconds;
        int frame;
        qint64 timestampMs;
    };
    const Row rows[] = {
        {0.0, 0, 0}, {1.52, 38, 1520}, {2.0, 50, 2000}, {3.7, 92, 3700}, {2.9999, 75, 2999},
        {1.2345, 30, 1234},
    };
    for (const Row& row : rows) {
        const auto frame = captureVideoFrameImageData(video, row.seconds);
        ASSERT_TRUE(frame) << row.seconds;
        EXPECT_EQ(frame->timestampMs, row.timestampMs) << "truncated, not rounded";
        EXPECT_TRUE(isTiff(frame->imageData));
        const QImage decoded = QImage::fromData(frame->imageData);
        ASSERT_FALSE(decoded.isNull()) << "every reader decodes the picture";
        EXPECT_EQ(decoded.size(), QSize(320, 240)) << "full size";
        EXPECT_EQ(frame->size, QSize(320, 240));
        EXPECT_EQ(TestVideos::frameNumberInImage(decoded), row.frame) << row.seconds;
        // LZW: far smaller than the frame's 230 kB of pixels.
        EXPECT_LT(frame->imageData.size(), 320 * 240 * 3 / 2);
    }
}

TEST(FreezeFrameCapture, PortraitRecordingsComeUpright)
{
    TestVideoSpec spec;
    spec.rotationDegrees = 90;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    const auto frame = captureVideoFrameImageData(video, 1.0);
    ASSERT_TRUE(frame);
    const QImage decoded = QImage::fromData(frame->imageData);
    EXPECT_EQ(decoded.size(), QSize(240, 320));
    int counter = -1;
    for (const double turn : {90.0, 270.0}) {
        const int found =
            TestVideos::frameNumberInImage(decoded.transformed(QTransform().rotate(turn)));
        counter = std::max(counter, found);
    }
    EXPECT_EQ(counter, 25);
}

TEST(FreezeFrameCapture, GivesNothingWithoutAFrame)
{
    const QString video = TestVideos::path(longGopSpec());
    ASSERT_FALSE(video.isEmpty());
    const QString folder = TestEnvironment::makeTempFolder();
    const QString truncated = folder + "/truncated.mp4";
    {
        QFile source(video);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QFile copy(truncated);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(source.read(source.size() / 3));
    }
    QFile garbage(folder + "/garbage.mp4");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    struct Row {
        QString path;
        double seconds;
        const char* why;
    };
    const Row rows[] = {
        {folder + "/missing.mp4", 1.0, "a missing video"},
        {garbage.fileName(), 1.0, "not a video"},
        {QString(), 1.0, "no file"},
        {video, 4.5, "past the end (the grabber would answer the last frame)"},
        {video, std::nan(""), "a time that is not a number"},
        {video, -2.0, "before the start"},
        {truncated, 3.5, "past the part of a truncated file that is there"},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(captureVideoFrameImageData(row.path, row.seconds)) << row.why;
    EXPECT_TRUE(captureVideoFrameImageData(video, 3.99)) << "the last frame, before the end";
}

TEST(FreezeFrameCapture, ReadsThePlayersFileAndTime)
{
    EXPECT_FALSE(captureVideoFrameImageData(static_cast<const AppStatePlayer*>(nullptr)));
    PlayerWithFile player;
    player.hasItem = false;
    EXPECT_FALSE(captureVideoFrameImageData(&player)) << "nothing loaded";
    player.hasItem = true;
    player.status = AppStatePlayer::ItemStatus::readyToPlay;
    player.time = 2.0;
    player.url = QUrl::fromLocalFile(TestVideos::path(longGopSpec()));
    const auto frame = captureVideoFrameImageData(&player);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->timestampMs, 2000);
    EXPECT_EQ(TestVideos::frameNumberInImage(QImage::fromData(frame->imageData)), 50);
}
