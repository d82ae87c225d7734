// The stream converter gives the encoder the very bytes of the one-picture conversion, on its
// quick path for a picture between bars and on the padded path alike, frame after frame.

#include "platform/media/YuvPictureConversion.h"

#include <QPainter>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <random>

namespace {

struct ConversionRow {
    const char* name;
    QSize frame;
    QSize picture;
    QColor background;
};

const ConversionRow conversionRows[] = {
    {"square between bars at 1080", {1920, 1080}, {1080, 1080}, Qt::white},
    {"square between bars at 720", {1280, 720}, {720, 720}, Qt::white},
    {"square between bars at 576", {720, 576}, {576, 576}, Qt::black},
    {"odd bar width", {1280, 720}, {718, 720}, Qt::white}, // bars of 281: the padded path
    {"narrow bars", {1120, 1080}, {1080, 1080}, Qt::white}, // bars of 20: the padded path
    {"scaled into the frame", {1280, 720}, {1080, 1080}, Qt::white},
    {"letterboxed", {1080, 1080}, {1920, 1080}, Qt::white},
    {"whole frame", {1920, 1080}, {1920, 1080}, Qt::white},
};

void PrintTo(const ConversionRow& row, std::ostream* out)
{
    *out << row.name;
}

// Noise, with saturated columns at both edges, where a filter reaching into the bars would
// show.
QImage noisyPicture(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random() | 0xff000000u;
        line[0] = qRgb(255, 0, 0);
        line[size.width() - 1] = qRgb(0, 0, 255);
    }
    return image;
}

bool samePlanes(const AVFrame* a, const AVFrame* b, QSize size)
{
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        for (int y = 0; y < (size.height() >> shift); ++y) {
            if (std::memcmp(a->data[plane] + y * a->linesize[plane],
                            b->data[plane] + y * b->linesize[plane],
                            size_t(size.width() >> shift)) != 0)
                return false;
        }
    }
    return true;
}

class YuvPictureConversionTest : public ::testing::TestWithParam<ConversionRow> {};

} // namespace

TEST_P(YuvPictureConversionTest, StreamGivesTheBytesOfTheOnePictureConversion)
{
    const ConversionRow& row = GetParam();
    // A writer's converter shares each picture among threads; the bytes stay the same.
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        YuvPictureConverter converter(row.frame, row.background, threads);
        const FrameHandle converted = makeYuvFrame(row.frame);
        ASSERT_TRUE(converted);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const QImage picture = noisyPicture(row.picture, seed);
            ASSERT_TRUE(converter.convert(picture, converted.get()));
            const FrameHandle expected = yuvFrameOfPicture(picture, row.frame, row.background);
            ASSERT_TRUE(expected);
            EXPECT_TRUE(samePlanes(converted.get(), expected.get(), row.frame))
                << "frame " << seed;
        }
        // A picture with an alpha channel is drawn over the background on the padded path.
        QImage translucent(row.picture, QImage::Format_ARGB32_Premultiplied);
        translucent.fill(QColor(0, 128, 0, 128));
        ASSERT_TRUE(converter.convert(translucent, converted.get()));
        const FrameHandle expected = yuvFrameOfPicture(translucent, row.frame, row.background);
        EXPECT_TRUE(samePlanes(converted.get(), expected.get(), row.frame));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, YuvPictureConversionTest, ::testing::ValuesIn(conversionRows));

// A grey picture of the frame's size is read as the colour picture it shows; its one byte a
// pixel was read as four, past the end of its lines.
TEST(YuvPictureConversion, GreyPictureOfTheFrameSizeIsReadAsItsColours)
{
    const QSize size(640, 360);
    QImage grey(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            grey.scanLine(y)[x] = uint8_t((x + 3 * y) % 256);
    }
    const FrameHandle converted = yuvFrameOfPicture(grey, size, Qt::white);
    const FrameHandle expected =
        yuvFrameOfPicture(grey.convertToFormat(QImage::Format_RGB32), size, Qt::white);
    ASSERT_TRUE(converted && expected);
    EXPECT_TRUE(samePlanes(converted.get(), expected.get(), size));
}
