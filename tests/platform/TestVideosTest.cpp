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
