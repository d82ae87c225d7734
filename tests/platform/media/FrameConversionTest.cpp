// Frames of every stored width convert without swscale writing outside its picture: widths that
// are a multiple of 8 but not of 16 (568, 1080), others (854), odd ones (321) and a small picture
// turned a quarter, through the grabber, the sampler and back out through the writer. Run under
// AddressSanitizer (scripts/sanitize) these catch any write past a line or past the last one.

#include "platform/media/FrameGrabber.h"
#include "platform/media/FrameSampler.h"
#include "platform/media/VideoWriter.h"

#include "MediaTestFiles.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QTransform>

#include <gtest/gtest.h>

namespace {

constexpr double ntscFps = 30000.0 / 1001.0;

struct ConversionCase {
    const char* name;
    TestVideoSpec spec;
    QSize upright; // as shown
    // Made anew from the described video: label and ffmpeg arguments; none when used as made.
    const char* label = nullptr;
    QStringList arguments = {};
};

const ConversionCase conversionCases[] = {
    // A phone recording: stored 568 x 320, turned a quarter, its sound track listed first.
    {"phone568",
     {568, 320, ntscFps, 1.0, true, 90, 12},
     {320, 568},
     "soundfirst",
     {"-map", "0:a", "-map", "0:v", "-c", "copy"}},
    {"width1080", {1080, 608, 25.0, 1.0, false, 0, 12}, {1080, 608}},
    {"width854", {854, 480, 25.0, 1.0, false, 0, 12}, {854, 480}},
    {"width321",
     {320, 240, 25.0, 1.0, false, 0, 12},
     {321, 240},
     "odd321",
     {"-vf", "scale=321:240,setsar=1", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
      "yuv444p", "-g", "12"}},
    {"small100x60turned", {100, 60, 25.0, 1.0, false, 90, 12}, {60, 100}},
};

void PrintTo(const ConversionCase& row, std::ostream* out)
{
    *out << row.name;
}

// The counter of an upright picture, read in the stored orientation (a tag of 90 turns the
// stored picture a quarter to the left).
int frameNumberOf(const QImage& upright, int tagDegrees)
{
    if (tagDegrees == 0)
        return TestVideos::frameNumberInImage(upright);
    return TestVideos::frameNumberInImage(upright.transformed(QTransform().rotate(tagDegrees)));
}

class FrameConversionTest : public ::testing::TestWithParam<ConversionCase> {
protected:
    void SetUp() override
    {
        const ConversionCase& row = GetParam();
        m_path = TestVideos::path(row.spec);
        ASSERT_FALSE(m_path.isEmpty());
        if (row.label) {
            m_path = MediaTestFiles::converted(m_path, QString::fromLatin1(row.label),
                                               row.arguments, QStringLiteral("mp4"));
        }
    }

    int rotation() const { return GetParam().spec.rotationDegrees; }
    double fps() const { return GetParam().spec.fps; }

    QString m_path;
};

TEST_P(FrameConversionTest, GrabberGivesWholeUprightFramesAtEverySize)
{
    FrameGrabber grabber(m_path);
    ASSERT_TRUE(grabber.isOpen());
    const QSize upright = GetParam().upright;
    EXPECT_EQ(grabber.naturalSize(), upright);
    // Full size, then fitted sizes whose widths are not multiples of 16 either.
    const QSize sizes[] = {QSize(), QSize(200, 200), QSize(90, 90), QSize(37, 1000)};
    for (const QSize& maxSize : sizes) {
        for (const int frame : {0, 7, 13}) {
            const QImage image = grabber.grab((frame + 0.5) / fps(), maxSize);
            ASSERT_FALSE(image.isNull()) << "frame " << frame << " fitted in " << maxSize.width();
            EXPECT_EQ(image.size(), FFmpegFrameConverter::fittedSize(upright, maxSize));
            if (!maxSize.isValid()) {
                EXPECT_EQ(frameNumberOf(image, rotation()), frame) << "frame " << frame;
            }
        }
    }
}

TEST_P(FrameConversionTest, SamplerGivesWholeGreyFramesBothWays)
{
    FrameSampler sampler(m_path);
    ASSERT_TRUE(sampler.isOpen());
    const QSize expected = FFmpegFrameConverter::fittedSize(GetParam().upright, QSize(160, 90));
    QList<int> keyFrames;
    ASSERT_TRUE(sampler.sampleKeyFramesAt({0.0, 13.5 / fps()}, [&](const FrameSample& sample) {
        EXPECT_EQ(sample.image.size(), expected);
        keyFrames.append(frameNumberOf(sample.image, rotation()));
        return true;
    }));
    EXPECT_EQ(keyFrames, (QList<int>{0, 12}));
    int sampled = 0;
    ASSERT_TRUE(sampler.sampleEveryNthFrame(5, [&](const FrameSample& sample) {
        EXPECT_EQ(sample.image.size(), expected);
        EXPECT_EQ(sample.image.format(), QImage::Format_Grayscale8);
        ++sampled;
        return true;
    }));
    EXPECT_GE(sampled, 4);
}

TEST_P(FrameConversionTest, WriterTakesFramesOfTheStoredWidth)
{
    const QSize upright = GetParam().upright;
    // The writer makes sizes even; the frames keep theirs and are fitted.
    const QSize even(upright.width() & ~1, upright.height() & ~1);
    const QString output =
        TestEnvironment::makeTempFolder(QStringLiteral("conversion")) + QStringLiteral("/out.mp4");
    VideoWriterSettings settings;
    settings.size = even;
    settings.frameRateNumerator = 25;
    settings.preset = QStringLiteral("ultrafast");
    FrameGrabber grabber(m_path);
    VideoWriter writer(output, settings);
    ASSERT_TRUE(writer.open());
    for (const int frame : {0, 1, 2})
        ASSERT_TRUE(writer.appendFrame(grabber.grab((frame + 0.5) / fps())));
    ASSERT_TRUE(writer.finish()) << writer.error()->message.toStdString();
    FrameGrabber written(output);
    EXPECT_EQ(written.naturalSize(), even);
    const QImage second = written.grab(1.5 / 25.0);
    EXPECT_EQ(frameNumberOf(second, rotation()), 1);
}

INSTANTIATE_TEST_SUITE_P(StoredWidths, FrameConversionTest, ::testing::ValuesIn(conversionCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PaddedImageTest, LinesArePaddedAndTheImageOwnsItsBuffer)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        QImage image = FFmpegFrameConverter::paddedImage(QSize(321, 7), format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), format);
        EXPECT_EQ(image.bytesPerLine() % 64, 0);
        EXPECT_EQ(reinterpret_cast<quintptr>(image.constBits()) % 64, 0u);
        image.fill(Qt::white);
        const QImage copy = image; // shares the buffer until one of them changes
        image = QImage();
        EXPECT_EQ(qGray(copy.pixel(320, 6)), 255);
    }
    EXPECT_TRUE(FFmpegFrameConverter::paddedImage(QSize(0, 5), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(FFmpegFrameConverter::paddedImage(QSize(5, 5), QImage::Format_Mono).isNull());
}

} // namespace
