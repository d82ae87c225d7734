#include "export/DetailedEditExportPlan.h"
#include "export/DetailedEditTimeMapping.h"
#include "export/FFmpegRunner.h"
#include "export/VideoExportJob.h"
#include "platform/media/FrameGrabber.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

struct ProbedStream {
    QString codec;
    int width = 0;
    int height = 0;
    QString frameRate;
    double durationSeconds = 0;
    int frames = 0;
    int sampleRate = 0;
    int channels = 0;
};

// ffprobe's view of a file's first video and audio streams.
struct Probed {
    std::optional<ProbedStream> video;
    std::optional<ProbedStream> audio;
};

Probed probe(const QString& path)
{
    Probed probed;
    const std::optional<QString> ffprobe = locateFFprobe();
    if (!ffprobe)
        return probed;
    const std::optional<QString> output = runProcessCapturingOutput(
        *ffprobe, {"-v", "error", "-count_frames", "-show_streams", "-of", "json", path});
    if (!output)
        return probed;
    for (const QJsonValue& value : QJsonDocument::fromJson(output->toUtf8())["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        ProbedStream entry;
        entry.codec = stream["codec_name"].toString();
        entry.width = stream["width"].toInt();
        entry.height = stream["height"].toInt();
        entry.frameRate = stream["r_frame_rate"].toString();
        entry.durationSeconds = stream["duration"].toString().toDouble();
        entry.frames = stream["nb_read_frames"].toString().toInt();
        entry.sampleRate = stream["sample_rate"].toString().toInt();
        entry.channels = stream["channels"].toInt();
        (stream["codec_type"].toString() == "video" ? probed.video : probed.audio) = entry;
    }
    return probed;
}

// The counter of the output frame at a time, read in the source's stored orientation.
int counterAt(FrameGrabber& grabber, double seconds, int turnBackDegrees = 0)
{
    QImage image = grabber.grab(seconds);
    if (turnBackDegrees != 0)
        image = image.transformed(QTransform().rotate(-turnBackDegrees));
    return TestVideos::frameNumberInImage(image);
}

// The mean absolute difference of the grey levels of two images of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < ga.height(); ++y) {
        for (int x = 0; x < ga.width(); ++x)
            sum += std::abs(int(ga.constScanLine(y)[x]) - int(gb.constScanLine(y)[x]));
    }
    return sum / (double(ga.width()) * ga.height());
}

class VideoExportJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe())
            GTEST_SKIP() << "no ffprobe";
        folder = TestEnvironment::makeTempFolder();
    }

    QString output(const QString& name = "out.mp4") const { return QDir(folder).filePath(name); }

    static ExportVideoFormat formatOf(QSize size, int fps)
    {
        ExportVideoFormat format;
        format.renderSize = size;
        format.framesPerSecond = fps;
        format.preset = "ultrafast";
        return format;
    }

    QStringList filesLeft() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    QString folder;
};

TEST_F(VideoExportJobTest, PlainRangeKeepsFramesAndSound)
{
    TestVideoSpec spec;
    spec.durationSeconds = 3;
    spec.withAudio = true;
    ExportTimeline timeline;
    timeline.sourcePath = TestVideos::path(spec);
    timeline.includeAudio = true;
    timeline.appendPlay(500, 1500, 1.0, timelineTicksFromMs(1000));
    VideoExportJob job({timeline, output(), formatOf({320, 240}, 25)});
    ASSERT_TRUE(job.run()) << job.error()->message.toStdString();
    EXPECT_EQ(job.state(), VideoExportJob::State::finished);

    const Probed probed = probe(output());
    ASSERT_TRUE(probed.video && probed.audio);
    EXPECT_EQ(probed.video->codec, "h264");
    EXPECT_EQ(probed.video->width, 320);
    EXPECT_EQ(probed.video->frames, 25);
    EXPECT_EQ(probed.video->frameRate, "25/1");
    EXPECT_EQ(probed.audio->codec, "aac");
    EXPECT_EQ(probed.audio->sampleRate, 48000);
    EXPECT_EQ(probed.audio->channels, 2);
    EXPECT_NEAR(probed.audio->durationSeconds, probed.video->durationSeconds, 0.04);

    FrameGrabber grabber(output());
    for (int n : {0, 1, 12, 24})
        EXPECT_EQ(counterAt(grabber, n / 25.0 + 0.001), 12 + n) << n;
    EXPECT_EQ(filesLeft(), QStringList{"out.mp4"});
}

TEST_F(VideoExportJobTest, DetailedEditFollowsTheTimeMapping)
{
    TestVideoSpec spec;
    spec.durationSeconds = 4;
    spec.withAudio = true;
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 1000;
    slow.slowEndMs = 2000;
    slow.factor = SlowMotionFactor::half;
    slow.rampMs = 0;
    slow.repeatNormalAfter = true;
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 500;
    freeze.durationMs = 1000;
    config.freezeFrames = {freeze};
    const std::optional<DetailedEditExportPlan> plan =
        DetailedEditExportPlan::build(400, 2400, config);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->freezeOverlays.isEmpty()); // no picture: held, no still
    ExportTimeline timeline;
    timeline.sourcePath = TestVideos::path(spec);
    timeline.includeAudio = true;
    timeline.pieces = plan->pieces;
    VideoExportJob job({timeline, output(), formatOf({320, 240}, 25)});
    ASSERT_TRUE(job.run()) << job.error()->message.toStdString();

    // 500 + hold 1000 + 100 + 2000 (slowed) + 400 + replay 2000 ms.
    const double total = timelineSeconds(timeline.totalTicks());
    EXPECT_NEAR(total, 6.0, 1e-9);
    EXPECT_EQ(detailedEditOutputDurationMs(400, 2400, config), 6000);
    const Probed probed = probe(output());
    ASSERT_TRUE(probed.video && probed.audio);
    EXPECT_EQ(probed.video->frames, int(std::ceil(total * 25 - 1e-6)));
    EXPECT_NEAR(probed.audio->durationSeconds, total, 0.04);
    FrameGrabber grabber(output());
    for (double t : {0.02, 0.3, 0.9, 1.2, 1.55, 2.5, 3.3, 4.2, 5.0, 5.97}) {
        const qint64 sourceMs = detailedEditSourceMs(400, 2400, config, t * 1000);
        EXPECT_EQ(counterAt(grabber, t), int(std::floor(sourceMs / 40.0 + 1e-9))) << t;
    }
    // The held frames are one picture (up to the encoder's loss).
    EXPECT_LT(meanDifference(grabber.grab(0.55), grabber.grab(1.45)), 1.0);
}

TEST_F(VideoExportJobTest, RotatedOddSourceComesUprightAndCentred)
{
    TestVideoSpec spec;
    spec.width = 322;
    spec.height = 240;
    spec.fps = 29.97;
    spec.rotationDegrees = 90;
    ExportTimeline timeline;
    timeline.sourcePath = TestVideos::path(spec);
    timeline.appendPlay(0, 1000, 1.0, timelineTicksFromMs(1000));
    // Upright 240 x 322, fitted into 640 x 360 with bars left and right.
    VideoExportJob job({timeline, output(), formatOf({640, 360}, 30)});
    ASSERT_TRUE(job.run()) << job.error()->message.toStdString();
    FrameGrabber grabber(output());
    const QImage frame = grabber.grab(0.5);
    ASSERT_EQ(frame.size(), QSize(640, 360));
    EXPECT_LT(qGray(frame.pixel(20, 180)), 30); // a bar
    const QRect picture(QPoint(320 - 134, 0), QSize(268, 360));
    const QImage upright = frame.copy(picture);
    // Shown a quarter turn left, as ffmpeg shows the tag; the frame rule gives frame 15.
    EXPECT_EQ(TestVideos::frameNumberInImage(upright.transformed(QTransform().rotate(90))),
              int(std::floor((0.5 + 0.001) * 30000.0 / 1001.0)));
    EXPECT_TRUE(probe(output()).video);
    EXPECT_FALSE(probe(output()).audio);
}

TEST_F(VideoExportJobTest, OverlaysShowInTheirRectangleAndTime)
{
    ExportTimeline timeline;
    timeline.sourcePath = TestVideos::path({});
    timeline.appendPlay(0, 2000, 1.0, timelineTicksFromMs(2000));
    QImage square(40, 40, QImage::Format_ARGB32_Premultiplied);
    square.fill(QColor(255, 255, 0));
    ExportOverlay badge;
    badge.image = square;
    badge.position = QPoint(100, 120);
    badge.opacityKeys = {{0, 0}, {0.9999, 0}, {1.0, 1}, {1.5, 1}, {1.5001, 0}, {2, 0}};
    timeline.overlays << badge;
    VideoExportJob job({timeline, output(), formatOf({320, 240}, 25)});
    ASSERT_TRUE(job.run());
    FrameGrabber grabber(output());
    const auto yellowAt = [&](double t, QPoint point) {
        const QColor c = grabber.grab(t).pixelColor(point);
        return c.red() > 200 && c.green() > 200 && c.blue() < 80;
    };
    EXPECT_FALSE(yellowAt(0.5, {120, 140}));
    EXPECT_TRUE(yellowAt(1.2, {120, 140}));
    EXPECT_FALSE(yellowAt(1.2, {150, 140})); // outside its rectangle
    EXPECT_FALSE(yellowAt(1.8, {120, 140}));
    EXPECT_EQ(counterAt(grabber, 1.2), 30); // the rest of the picture untouched
}

TEST_F(VideoExportJobTest, CancelAndFailuresLeaveNothing)
{
    TestVideoSpec spec;
    spec.durationSeconds = 20;
    spec.width = 640;
    spec.height = 480;
    ExportTimeline timeline;
    timeline.sourcePath = TestVideos::path(spec);
    timeline.appendPlay(0, 20000, 0.25, timelineTicksFromMs(80000));
    VideoExportJob job({timeline, output(), formatOf({1280, 960}, 30)});
    std::thread canceller([&] {
        while (job.progress() < 0.01 && job.state() != VideoExportJob::State::failed)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        job.cancel();
    });
    EXPECT_FALSE(job.run());
    canceller.join();
    EXPECT_EQ(job.state(), VideoExportJob::State::cancelled);
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();

    ExportTimeline missing;
    missing.sourcePath = QDir(folder).filePath("gone.mp4");
    missing.appendPlay(0, 1000, 1.0, timelineTicksFromMs(1000));
    VideoExportJob failed({missing, output(), formatOf({320, 240}, 25)});
    EXPECT_FALSE(failed.run());
    EXPECT_EQ(failed.error()->kind, MediaErrorKind::fileNotFound);

    ExportTimeline good;
    good.sourcePath = TestVideos::path({});
    good.appendPlay(0, 1000, 1.0, timelineTicksFromMs(1000));
    VideoExportJob unwritable({good, "/proc/no-such-folder/out.mp4", formatOf({320, 240}, 25)});
    EXPECT_FALSE(unwritable.run());
    EXPECT_EQ(unwritable.state(), VideoExportJob::State::failed);
    EXPECT_TRUE(filesLeft().isEmpty());
}

} // namespace
