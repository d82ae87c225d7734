#include "platform/media/VideoWriter.h"

#include "platform/ExternalProgram.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaAsset.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// A picture carrying its number in the block code that TestVideos::frameNumberInImage reads.
QImage counterFrame(int number, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x50, 0x60));
    QPainter painter(&image);
    for (int bit = 0; bit < 16; ++bit) {
        const QRectF block(bit * size.width() / 16.0, 0, size.width() / 16.0, size.height() / 6.0);
        painter.fillRect(block, (number >> bit) & 1 ? Qt::white : Qt::black);
    }
    return image;
}

struct ProbedVideo {
    int frameCount = -1;
    double durationSeconds = -1;
    QSize size;
    QString codec;
    bool hasAudio = false;
};

ProbedVideo probe(const QString& path)
{
    ExternalProgram ffprobe(QStringLiteral("ffprobe"));
    const ExternalProgramResult result = ffprobe.run(
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height,nb_read_frames:format=duration"),
         QStringLiteral("-of"), QStringLiteral("json"), path},
        60000);
    EXPECT_TRUE(result.succeeded()) << result.errorText.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(result.standardOutput).object();
    ProbedVideo video;
    video.durationSeconds =
        root[QStringLiteral("format")][QStringLiteral("duration")].toString().toDouble();
    for (const QJsonValue& stream : root[QStringLiteral("streams")].toArray()) {
        if (stream[QStringLiteral("codec_type")] == QStringLiteral("audio")) {
            video.hasAudio = true;
            continue;
        }
        video.frameCount = stream[QStringLiteral("nb_read_frames")].toString().toInt();
        video.size = QSize(stream[QStringLiteral("width")].toInt(),
                           stream[QStringLiteral("height")].toInt());
        video.codec = stream[QStringLiteral("codec_name")].toString();
    }
    return video;
}

class VideoWriterTest : public ::testing::Test {
protected:
    QString folder = TestEnvironment::makeTempFolder(QStringLiteral("writer"));
    QString destination = folder + QStringLiteral("/clip.mp4");

    static VideoWriterSettings smallSettings(int frameCount = 0)
    {
        VideoWriterSettings settings;
        settings.size = QSize(320, 240);
        settings.frameRateNumerator = 25;
        settings.preset = QStringLiteral("ultrafast");
        settings.expectedFrameCount = frameCount;
        return settings;
    }

    QStringList folderEntries() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QByteArray destinationBytes() const
    {
        QFile file(destination);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

struct WriteCase {
    const char* name;
    int frames;
    int rateNumerator;
    int rateDenominator;
    bool withAudio;
};

class VideoWriterFramesTest : public VideoWriterTest,
                              public ::testing::WithParamInterface<WriteCase> {};

TEST_P(VideoWriterFramesTest, WritesTheFramesAskedFor)
{
    const WriteCase& row = GetParam();
    VideoWriterSettings settings = smallSettings(row.frames);
    settings.frameRateNumerator = row.rateNumerator;
    settings.frameRateDenominator = row.rateDenominator;
    settings.withAudio = row.withAudio;
    const double rate = double(row.rateNumerator) / row.rateDenominator;
    VideoWriter writer(destination, settings);
    ASSERT_TRUE(writer.open()) << writer.error()->message.toStdString();
    const int samplesPerFrame = int(std::lround(48000 / rate));
    std::vector<float> tone(size_t(samplesPerFrame) * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.2f * float(std::sin(double(i / 2) * 0.05));
    for (int frame = 0; frame < row.frames; ++frame) {
        ASSERT_TRUE(writer.appendFrame(counterFrame(frame, settings.size)));
        if (row.withAudio) {
            ASSERT_TRUE(writer.appendAudio(tone.data(), samplesPerFrame));
        }
    }
    ASSERT_TRUE(writer.finish()) << writer.error()->message.toStdString();
    EXPECT_EQ(writer.state(), VideoWriter::State::finished);
    EXPECT_DOUBLE_EQ(writer.progress(), 1.0);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("clip.mp4")});

    const ProbedVideo video = probe(destination);
    EXPECT_EQ(video.frameCount, row.frames);
    EXPECT_NEAR(video.durationSeconds, row.frames / rate, row.withAudio ? 0.05 : 0.002);
    EXPECT_EQ(video.size, QSize(320, 240));
    EXPECT_EQ(video.codec, QStringLiteral("h264"));
    EXPECT_EQ(video.hasAudio, row.withAudio);

    FrameGrabber grabber(destination);
    for (const int frame : {0, 1, row.frames / 2, row.frames - 1}) {
        if (frame < row.frames) {
            EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(frame / rate)), frame);
        }
    }
    EXPECT_NEAR(MediaAsset::load(destination).nominalFrameRate(), rate, 0.01);
}

INSTANTIATE_TEST_SUITE_P(VideoWriterCases, VideoWriterFramesTest,
                         ::testing::Values(WriteCase{"pal", 30, 25, 1, false},
                                           WriteCase{"ntsc", 45, 30000, 1001, false},
                                           WriteCase{"withAudio", 25, 25, 1, true},
                                           WriteCase{"oneFrame", 1, 30, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoWriterTest, FramesOfAnotherShapeAreFittedOnTheBackground)
{
    VideoWriterSettings settings = smallSettings();
    settings.background = Qt::white;
    VideoWriter writer(destination, settings);
    ASSERT_TRUE(writer.open());
    QImage square(100, 100, QImage::Format_ARGB32);
    square.fill(QColor(200, 30, 30));
    ASSERT_TRUE(writer.appendFrame(square));
    ASSERT_TRUE(writer.finish());
    const QImage frame = FrameGrabber(destination).grab(0);
    EXPECT_GT(qGray(frame.pixel(10, 120)), 240); // bar left of the square
    EXPECT_GT(qRed(frame.pixel(160, 120)), 170); // the square, scaled to full height
    EXPECT_LT(qGreen(frame.pixel(160, 120)), 70);
}

TEST_F(VideoWriterTest, CancelLeavesNothingAndKeepsAnEarlierFile)
{
    QFile earlier(destination);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export");
    earlier.close();

    VideoWriter writer(destination, smallSettings(10));
    ASSERT_TRUE(writer.open());
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(writer.appendFrame(counterFrame(frame, QSize(320, 240))));
    EXPECT_DOUBLE_EQ(writer.progress(), 0.5);
    writer.cancel();
    EXPECT_FALSE(writer.appendFrame(counterFrame(5, QSize(320, 240))));
    EXPECT_EQ(writer.state(), VideoWriter::State::cancelled);
    ASSERT_TRUE(writer.error().has_value());
    EXPECT_EQ(writer.error()->kind, MediaErrorKind::cancelled);
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("clip.mp4")});
    EXPECT_EQ(destinationBytes(), QByteArray("an earlier export"));
}

TEST_F(VideoWriterTest, CancelFromAnotherThreadStopsTheWriter)
{
    VideoWriter writer(destination, smallSettings());
    ASSERT_TRUE(writer.open());
    std::thread canceller([&] {
        while (writer.framesWritten() < 3)
            std::this_thread::yield();
        writer.cancel();
    });
    int frame = 0;
    while (writer.appendFrame(counterFrame(frame, QSize(320, 240))) && frame < 100000)
        ++frame;
    canceller.join();
    EXPECT_EQ(writer.state(), VideoWriter::State::cancelled);
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(VideoWriterTest, AbandonedWriterRemovesItsTemporaryFile)
{
    {
        VideoWriter writer(destination, smallSettings());
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.appendFrame(counterFrame(0, QSize(320, 240))));
        EXPECT_EQ(folderEntries().size(), 1); // the temporary file, hidden
        EXPECT_FALSE(QFile::exists(destination));
    }
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(VideoWriterTest, FailuresLeaveNothingBehind)
{
    VideoWriter noFrames(destination, smallSettings());
    ASSERT_TRUE(noFrames.open());
    EXPECT_FALSE(noFrames.finish());
    EXPECT_EQ(noFrames.error()->kind, MediaErrorKind::invalidArgument);

    VideoWriterSettings badPreset = smallSettings();
    badPreset.preset = QStringLiteral("warp-speed");
    VideoWriter refused(destination, badPreset);
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(refused.error()->kind, MediaErrorKind::encodeFailed);
    EXPECT_EQ(refused.state(), VideoWriter::State::failed);

    VideoWriter noFolder(folder + QStringLiteral("/missing/clip.mp4"), smallSettings());
    EXPECT_FALSE(noFolder.open());
    EXPECT_EQ(noFolder.error()->kind, MediaErrorKind::writeFailed);

    VideoWriterSettings empty = smallSettings();
    empty.size = QSize(1, 0);
    VideoWriter emptySize(destination, empty);
    EXPECT_FALSE(emptySize.open());
    EXPECT_EQ(emptySize.error()->kind, MediaErrorKind::invalidArgument);

    EXPECT_TRUE(folderEntries().isEmpty());
}

} // namespace
