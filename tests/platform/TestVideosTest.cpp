#include "support/TestVideos.h"

#include "platform/ExternalProgram.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What a program of the test videos printed, once it succeeded.
std::optional<QByteArray> outputOf(const QString& program, const QStringList& arguments)
{
    const ExternalProgramResult run = ExternalProgram(program).run(arguments, 30000);
    if (!run.succeeded())
        return std::nullopt;
    return run.standardOutput;
}

} // namespace

// The helper's own check: the counter in the picture matches the frame the ffmpeg program
// extracts, so media tests can trust it.
TEST(TestVideos, FrameCounterReadsBack)
{
    TestVideoSpec spec;
    spec.durationSeconds = 1.0;
    const QString path = TestVideos::path(spec);
    ASSERT_TRUE(QFileInfo::exists(path));

    for (int frame : {0, 1, 13, 24}) {
        const std::optional<QByteArray> png =
            outputOf(TestVideos::ffmpegProgram(),
                     {"-hide_banner", "-loglevel", "error", "-i", path, "-vf",
                      QStringLiteral("select=eq(n\\,%1)").arg(frame), "-frames:v", "1", "-f",
                      "image2pipe", "-vcodec", "png", "-"});
        ASSERT_TRUE(png);
        const QImage image = QImage::fromData(*png, "PNG");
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
    const std::optional<QByteArray> probed =
        outputOf(TestVideos::ffprobeProgram(),
                 {"-v", "error", "-select_streams", "v:0", "-show_entries",
                  "stream_side_data=rotation:stream_tags=rotate", "-of", "csv=p=0", path});
    ASSERT_TRUE(probed);
    const QString output = QString::fromUtf8(*probed);
    EXPECT_TRUE(output.contains("90")) << output.toStdString();
}

// The frame-accuracy tests rely on these: exact NTSC rates, B-frames when asked, and key frames
// only every keyframeInterval frames.
TEST(TestVideos, RatesBFramesAndKeyFramesAreAsAsked)
{
    struct Case {
        TestVideoSpec spec;
        QString rate;
        bool bFrames;
        QList<int> keyFrames;
    };
    const Case cases[] = {
        {{320, 240, 25.0, 2.0, false, 0, 12, 0}, "25/1", false, {0, 12, 24, 36, 48}},
        {{320, 240, 30000.0 / 1001.0, 2.0, false, 0, 40, 3}, "30000/1001", true, {0, 40}},
        {{320, 240, 25.0, 4.0, false, 0, 60, 2}, "25/1", true, {0, 60}},
    };
    for (const Case& c : cases) {
        const QString path = TestVideos::path(c.spec);
        ASSERT_TRUE(QFileInfo::exists(path));
        const std::optional<QByteArray> probed =
            outputOf(TestVideos::ffprobeProgram(),
                     {"-v", "error", "-select_streams", "v:0", "-show_entries",
                      "stream=r_frame_rate:frame=pict_type", "-of", "csv=p=0", path});
        ASSERT_TRUE(probed);
        const QStringList lines = QString::fromUtf8(*probed).split(u'\n', Qt::SkipEmptyParts);
        QList<int> keyFrames;
        bool bFrames = false;
        QString rate;
        int frame = 0;
        for (const QString& line : lines) {
            const QString field = line.section(u',', 0, 0).trimmed();
            if (field.contains(u'/')) {
                rate = field;
                continue;
            }
            if (field == u'I')
                keyFrames.append(frame);
            bFrames |= field == u'B';
            ++frame;
        }
        EXPECT_EQ(rate, c.rate) << path.toStdString();
        EXPECT_EQ(bFrames, c.bFrames) << path.toStdString();
        EXPECT_EQ(keyFrames, c.keyFrames) << path.toStdString();
    }
}
