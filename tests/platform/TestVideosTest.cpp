#include "support/TestVideos.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// The helper's own check: the counter in the picture matches the frame the ffmpeg program
// extracts, so media tests can trust it.
TEST(TestVideos, FrameCounterReadsBack)
{
    TestVideoSpec spec;
    spec.durationSeconds = 1.0;
    const QString path = TestVideos::path(spec);
    ASSERT_TRUE(QFileInfo::exists(path));

    for (int frame : {0, 1, 13, 24}) {
        QProcess ffmpeg;
        ffmpeg.start(TestVideos::ffmpegProgram(),
                     {"-hide_banner", "-loglevel", "error", "-i", path, "-vf",
                      QStringLiteral("select=eq(n\\,%1)").arg(frame), "-frames:v", "1", "-f",
                      "image2pipe", "-vcodec", "png", "-"});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        const QImage image = QImage::fromData(ffmpeg.readAllStandardOutput(), "PNG");
        EXPECT_EQ(TestVideos::frameNumberInImage(image), frame);
    }
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    EXPECT_EQ(TestVideos::frameNumberInImage(blank), -1);
}

TEST(TestVideos, RotationIsTagged)
{
    TestVideoSpec spec;
    spec.durationSeconds = 0.5;
    spec.rotationDegrees = 90;
    const QString path = TestVideos::path(spec);
    ASSERT_TRUE(QFileInfo::exists(path));
    QProcess ffprobe;
    ffprobe.start(TestVideos::ffprobeProgram(),
                  {"-v", "error", "-select_streams", "v:0", "-show_entries",
                   "stream_side_data=rotation:stream_tags=rotate", "-of", "csv=p=0", path});
    ASSERT_TRUE(ffprobe.waitForFinished(30000));
    const QString output = QString::fromUtf8(ffprobe.readAllStandardOutput());
    EXPECT_TRUE(output.contains("90")) << output.toStdString();
}
