#include "export/ExportPacketCopy.h"
#include "export/FFmpegRunner.h"
#include "export/ProductionItemExport.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaAsset.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ffprobe's video packets of a file: sizes in decode order, from the first shown at or after a
// time to the last shown before another; and the frames it decodes.
struct VideoPackets {
    QList<int> sizes;
    int frames = 0;
    bool hasSound = false;
};

VideoPackets videoPackets(const QString& path, double fromSeconds = 0, double toSeconds = 1e9)
{
    VideoPackets packets;
    const std::optional<QString> ffprobe = locateFFprobe();
    if (!ffprobe)
        return packets;
    const std::optional<QString> list = runProcessCapturingOutput(
        *ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time,size",
                   "-of", "csv=p=0", path});
    for (const QString& line : list.value_or(QString()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(',');
        const double shown = fields.value(0).toDouble();
        if (fields.size() >= 2 && shown >= fromSeconds - 1e-3 && shown < toSeconds - 1e-3)
            packets.sizes << fields[1].toInt();
    }
    const std::optional<QString> frames = runProcessCapturingOutput(
        *ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                   "stream=codec_type,nb_read_frames", "-of", "csv=p=0", path});
    for (const QString& line : frames.value_or(QString()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("video,"))
            packets.frames = line.section(',', 1, 1).toInt();
        packets.hasSound = packets.hasSound || line.startsWith("audio");
    }
    return packets;
}

class ExportPacketCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe())
            GTEST_SKIP() << "no ffprobe";
        folder = TestEnvironment::makeTempFolder();
    }

    static QString source(int bFrames)
    {
        TestVideoSpec spec;
        spec.durationSeconds = 4;
        spec.withAudio = true;
        spec.keyframeInterval = 12; // key frames at 0, 0.48, 0.96 ... s
        spec.bFrames = bFrames;
        return TestVideos::path(spec);
    }

    QString output(const QString& name) const { return QDir(folder).filePath(name); }

    QString folder;
};

// A range that starts on a key frame is its packets; any other range, size or stream is not.
TEST_F(ExportPacketCopyTest, CopiesRangesThatStartOnAKeyFrame)
{
    struct Case {
        const char* name;
        int bFrames;
        qint64 startMs;
        qint64 endMs;
        std::optional<QSize> size;
        bool sound;
        PacketCopyResult expected;
        int firstFrame;
        int frames;
    };
    const QList<Case> cases = {
        {"the first key frame", 0, 0, 2000, std::nullopt, true, PacketCopyResult::copied, 0, 50},
        {"a later key frame", 0, 480, 1480, QSize(320, 240), false, PacketCopyResult::copied, 12,
         25},
        {"within the key frame's time", 0, 490, 1490, std::nullopt, true, PacketCopyResult::copied,
         12, 26},
        {"with B-frames", 2, 960, 1960, std::nullopt, true, PacketCopyResult::copied, 24, 25},
        {"between key frames", 0, 520, 1520, std::nullopt, true, PacketCopyResult::notApplicable, 0,
         0},
        {"at another size", 0, 0, 1000, QSize(640, 480), true, PacketCopyResult::notApplicable, 0,
         0},
        {"from a transport stream", 0, 0, 1000, std::nullopt, true, PacketCopyResult::notApplicable,
         0, 0},
    };
    for (const Case& c : cases) {
        const QString path = output(QString("%1.mp4").arg(c.name));
        const QString video = QString(c.name) == "from a transport stream"
                                  ? TestVideos::derived("copy-source.ts", source(0), {"-c", "copy"})
                                  : source(c.bFrames);
        const PacketCopyResult result =
            copyClipPackets(video, c.startMs, c.endMs, path, c.size, c.sound, nullptr);
        EXPECT_EQ(result, c.expected) << c.name;
        if (c.expected != PacketCopyResult::copied) {
            EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
            continue;
        }
        const VideoPackets packets = videoPackets(path);
        // B-frames shown before the end need the next anchor: at most the reorder delay more.
        EXPECT_GE(packets.frames, c.frames) << c.name;
        EXPECT_LE(packets.frames, c.frames + c.bFrames) << c.name;
        EXPECT_EQ(packets.hasSound, c.sound) << c.name;
        FrameGrabber grabber(path);
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(0)), c.firstFrame) << c.name;
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab((c.frames - 1) / 25.0)),
                  c.firstFrame + c.frames - 1)
            << c.name;
    }
}

// The clips mode writes a plain clip at its own size as its source's packets: the same packets
// as the source's range, not a new encoding; a range off the key frames is encoded.
TEST_F(ExportPacketCopyTest, TheClipsModeCopiesAPlainClipAtItsOwnSize)
{
    ItemExportContext context;
    context.options.mode = ExportMode::clips;
    context.options.mute = false;
    const QString video = source(0);
    const QString copied = output("copied.mp4");
    ASSERT_TRUE(exportPreparedItem(context, ProductionItem{}, std::nullopt, video, 480, 1480,
                                   copied, true, true));
    EXPECT_EQ(videoPackets(copied).sizes, videoPackets(video, 0.48, 1.48).sizes);
    EXPECT_TRUE(videoPackets(copied).hasSound);

    const QString encoded = output("encoded.mp4");
    ASSERT_TRUE(exportPreparedItem(context, ProductionItem{}, std::nullopt, video, 520, 1520,
                                   encoded, true, true));
    EXPECT_NE(videoPackets(encoded).sizes, videoPackets(video, 0.52, 1.52).sizes);
    EXPECT_EQ(TestVideos::frameNumberInImage(FrameGrabber(encoded).grab(0)), 13);
}

// Over the shapes real cameras write, a plain range from a key frame (the first, and the one 12
// frames on) is either copied as the player shows it (upright, the same range, every click with
// its frame) or left to the encoder with nothing written.
class ExportPacketCopyShapeTest : public ::testing::TestWithParam<CameraShape> {};

TEST_P(ExportPacketCopyShapeTest, CopiesExactlyOrLeavesItToTheEncoder)
{
    if (!locateFFprobe() || !locateFFmpeg())
        GTEST_SKIP() << "no ffmpeg";
    const CameraShape& shape = GetParam();
    const QString video = shape.path();
    ASSERT_FALSE(video.isEmpty());
    const QString folder = TestEnvironment::makeTempFolder();
    for (const int key : {0, 12}) {
        SCOPED_TRACE(::testing::Message() << "from frame " << key);
        const double keySeconds = shape.frameSeconds(key);
        const qint64 startMs = qint64(std::ceil(keySeconds * 1000.0));
        const qint64 endMs = startMs + 1200;
        const QString path = QDir(folder).filePath(QStringLiteral("from-%1.mp4").arg(key));
        const PacketCopyResult result =
            copyClipPackets(video, startMs, endMs, path, std::nullopt, true, nullptr);
        ASSERT_NE(result, PacketCopyResult::failed);
        if (result == PacketCopyResult::notApplicable) {
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        const MediaAsset asset = MediaAsset::load(path);
        ASSERT_TRUE(asset.isValid());
        EXPECT_EQ(asset.naturalSize(), shape.upright);
        ASSERT_TRUE(asset.hasAudio());
        const std::optional<qint64> length = probeDurationMs(path);
        ASSERT_TRUE(length);
        EXPECT_NEAR(double(*length), double(endMs - startMs), 1000.0 / shape.fps + 1);
        FrameGrabber grabber(path);
        ASSERT_TRUE(grabber.isOpen());
        EXPECT_EQ(shape.frameNumberOfUpright(grabber.grab(0.0)), key);
        const double lastSeconds = asset.durationSeconds() - 0.001;
        EXPECT_NEAR(shape.frameNumberOfUpright(grabber.grab(lastSeconds)),
                    shape.frameShownAt(keySeconds + lastSeconds), 1);
        // The clicks of the picture's whole seconds inside the range, each at its time after
        // the key frame and with its frame.
        QList<double> planned;
        for (int second = 0; second < 4; ++second) {
            const double at = shape.frameSeconds(0) + second;
            if (at > keySeconds + 0.3 && at < endMs / 1000.0 - 0.05)
                planned << at;
        }
        const QList<double> heard = CameraShapeVideos::clickSeconds(path);
        ASSERT_EQ(heard.size(), planned.size());
        for (qsizetype i = 0; i < heard.size(); ++i) {
            EXPECT_NEAR(heard[i], planned[i] - keySeconds, 0.025);
            EXPECT_NEAR(shape.frameNumberOfUpright(grabber.grab(heard[i])),
                        shape.frameShownAt(planned[i]), 1)
                << "click at " << heard[i] << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, ExportPacketCopyShapeTest,
                         ::testing::ValuesIn(CameraShapeVideos::shapes()),
                         [](const ::testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
