#include "settings/CrestImageDecoding.h"
#include "settings/CrestPngDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

constexpr qint64 kLimit = 256ll * 1024 * 1024;

QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (24 - 8 * i)) & 0xff);
    return out;
}

QByteArray chunk(const char* type, const QByteArray& body)
{
    QByteArray typed = QByteArray(type, 4) + body;
    const quint32 crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.constData()),
                              uInt(typed.size()));
    return bigEndian(quint32(body.size())) + typed + bigEndian(crc);
}

int paethOf(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int a = std::abs(estimate - left), b = std::abs(estimate - up),
              c = std::abs(estimate - upLeft);
    return a <= b && a <= c ? left : (b <= c ? up : upLeft);
}

struct PngShape {
    int depth = 8;
    int colourType = 2; // 2 RGB, 6 RGBA
    int interlace = 0;
    // Filter of row y; every one of the five unless told.
    std::function<int(int)> filterOf = [](int y) { return y % 5; };
    int idatPieceBytes = 1000;
};

// The rows of the picture, each behind its filter byte, filtered as asked.
QByteArray filteredRows(const QImage& picture, int channels, const PngShape& shape)
{
    const int width = picture.width();
    const int rowBytes = width * channels;
    QByteArray raw;
    QByteArray above(rowBytes, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x * channels] = char(qRed(line[x]));
            row[x * channels + 1] = char(qGreen(line[x]));
            row[x * channels + 2] = char(qBlue(line[x]));
            if (channels == 4)
                row[x * channels + 3] = char(qAlpha(line[x]));
        }
        const int filter = shape.filterOf(y);
        raw.append(char(filter));
        for (int i = 0; i < rowBytes; ++i) {
            const int value = quint8(row[i]);
            const int left = i >= channels ? quint8(row[i - channels]) : 0;
            const int up = y > 0 ? quint8(above[i]) : 0;
            const int upLeft = y > 0 && i >= channels ? quint8(above[i - channels]) : 0;
            int predicted = 0;
            switch (filter) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paethOf(left, up, upLeft); break;
            default: break;
            }
            raw.append(char((value - predicted) & 0xff));
        }
        above = row;
    }
    return raw;
}

QByteArray compressed(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6);
    out.resize(qsizetype(size));
    return out;
}

QByteArray header(int width, int height, const PngShape& shape)
{
    const char fields[] = {char(shape.depth), char(shape.colourType), 0, 0, char(shape.interlace)};
    return bigEndian(quint32(width)) + bigEndian(quint32(height)) + QByteArray(fields, 5);
}

QByteArray pngOfData(int width, int height, const QByteArray& zlibData, const PngShape& shape,
                     const QByteArray& extraChunks = {})
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", header(width, height, shape));
    png += extraChunks;
    for (qsizetype at = 0; at < zlibData.size(); at += shape.idatPieceBytes)
        png += chunk("IDAT", zlibData.mid(at, shape.idatPieceBytes));
    png += chunk("IEND", {});
    return png;
}

QByteArray pngOf(const QImage& picture, const PngShape& shape = {}, const QByteArray& extra = {})
{
    const int channels = shape.colourType == 6 ? 4 : 3;
    return pngOfData(picture.width(), picture.height(),
                     compressed(filteredRows(picture, channels, shape)), shape, extra);
}

QImage noise(int width, int height, bool alpha, quint32 seed)
{
    QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Half the picture smooth, so that the predictors meet runs as well as noise.
            const quint32 value = x < width / 2 ? random.generate() : quint32(x * 3 + y * 5) * 0x010203u;
            line[x] = alpha ? value : (value | 0xff000000u);
        }
    }
    return picture;
}

QImage readByQt(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

void expectSamePixels(const QImage& ours, const QImage& expected)
{
    ASSERT_EQ(ours.format(), expected.format());
    ASSERT_EQ(ours.size(), expected.size());
    for (int y = 0; y < ours.height(); ++y) {
        ASSERT_EQ(0, std::memcmp(ours.constScanLine(y), expected.constScanLine(y),
                                 size_t(ours.width()) * 4))
            << "row " << y;
    }
}

TEST(CrestPngDecoding, GivesQtsPixelsForEveryFilterSizeAndChannelCount)
{
    struct Case {
        int width, height;
        bool alpha;
        int idatPieceBytes = 1000;
    };
    // Pieces of one byte split even the stream's header between chunks.
    const Case cases[] = {{1, 1, false}, {1, 9, true}, {37, 23, false}, {37, 23, true, 1},
                          {300, 7, false}, {2, 300, true}};
    quint32 seed = 1;
    for (const Case& c : cases) {
        PngShape shape;
        shape.colourType = c.alpha ? 6 : 2;
        shape.idatPieceBytes = c.idatPieceBytes;
        const QImage picture = noise(c.width, c.height, c.alpha, seed++);
        const QByteArray png = pngOf(picture, shape);
        const std::optional<QImage> ours = decodePlainPngPipelined(png, 0, kLimit);
        ASSERT_TRUE(ours) << c.width << "x" << c.height;
        const QImage qt = readByQt(png);
        ASSERT_FALSE(qt.isNull());
        expectSamePixels(*ours, qt);
        expectSamePixels(*ours, picture);
    }
}

TEST(CrestPngDecoding, LeavesToQtWhatItDoesNotFollowAndRefusesFaults)
{
    const QImage picture = noise(40, 30, false, 7);
    const QByteArray good = pngOf(picture);
    const QByteArray data = compressed(filteredRows(picture, 3, {}));

    QByteArray badCrc = good;
    badCrc[badCrc.size() - 20] = char(badCrc[badCrc.size() - 20] ^ 0x40);
    // A first block of the reserved type; a stream header naming another method.
    QByteArray brokenBlock = data;
    brokenBlock[2] = char(0x07);
    QByteArray otherMethod = data;
    otherMethod[0] = char(0x79);
    PngShape badFilter;
    badFilter.filterOf = [](int y) { return y == 10 ? 5 : 0; };
    PngShape sixteenBit;
    sixteenBit.depth = 16;
    PngShape palette;
    palette.colourType = 3;
    PngShape interlaced;
    interlaced.interlace = 1;

    struct Case {
        const char* name;
        QByteArray png;
        qint64 minimumPixels = 0;
        qint64 limit = kLimit;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a png", "GIF89a and more bytes than a signature"},
        {"cut in its image data", good.left(good.size() / 2)},
        {"cut before its end chunk", good.left(good.size() - 12)},
        {"a chunk's checksum wrong", badCrc},
        {"image data that does not inflate", pngOfData(40, 30, brokenBlock, {})},
        {"image data of another method", pngOfData(40, 30, otherMethod, {})},
        {"fewer rows of data than the header says", pngOfData(40, 31, data, {})},
        {"more data than the picture", pngOfData(40, 29, data, {})},
        {"an unknown filter", pngOf(picture, badFilter)},
        {"16 bits", pngOfData(40, 30, data, sixteenBit)},
        {"a palette", pngOfData(40, 30, data, palette)},
        {"interlaced", pngOfData(40, 30, data, interlaced)},
        {"a colour key", pngOf(picture, {}, chunk("tRNS", QByteArray(6, '\0')))},
        {"an unknown critical chunk", pngOf(picture, {}, chunk("ZZZZ", "x"))},
        {"fewer pixels than asked", good, 40 * 30 + 1},
        {"more memory than allowed", good, 0, 40 * 30 * 4 - 1},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodePlainPngPipelined(c.png, c.minimumPixels, c.limit)) << c.name;
    // Ancillary chunks do not change the picture.
    EXPECT_TRUE(decodePlainPngPipelined(pngOf(picture, {}, chunk("tEXt", QByteArray("a\0b", 3))),
                                        0, kLimit));
}

TEST(CrestPngDecoding, ALargeCrestSavedByQtDecodesToWhatQtReads)
{
    for (const bool alpha : {false, true}) {
        const QImage picture = noise(1200, 900, alpha, 11);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        ASSERT_TRUE(decodePlainPngPipelined(png, kCrestPipelinedMinimumPixels, kLimit));
        const std::optional<QImage> crest = decodeCrestImage(png);
        ASSERT_TRUE(crest);
        expectSamePixels(*crest, readByQt(png));
    }
}

} // namespace
