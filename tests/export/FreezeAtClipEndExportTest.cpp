// A freeze frame at a clip's out point, exported through the runs of both modes and read back:
// after the clip's last frame the hold keeps that frame, with the freeze's drawing, for the
// freeze's length; a freeze mid-clip is held where it stands.

#include "export/ClipsExportRun.h"
#include "export/ExportTimeline.h"
#include "export/FFmpegRunner.h"
#include "export/FreezeFrameCapture.h"
#include "export/MontageConcatenation.h"
#include "export/MontageExportRun.h"
#include "support/ExportReadBack.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEndHoldSourceFps = 25.0;
constexpr qint64 kEndHoldClipInMs = 1000;
constexpr qint64 kEndHoldClipOutMs = 2000; // frames 25 ... 49; frame 50 is the out point's
constexpr qint64 kEndHoldMs = 3000;
const QColor kEndHoldDrawn(0, 255, 0);
// Where the drawn line crosses the middle of the picture, in unit coordinates.
const QPointF kEndHoldLinePoint(0.5, 0.7);

// The freeze as the editor leaves it: the picture of a source frame, a line and a circle.
DetailedFreezeFrame drawnEndHoldFreeze(const QString& video, qint64 outputTimeMs,
                                std::optional<double> pictureSeconds)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = outputTimeMs;
    freeze.durationMs = kEndHoldMs;
    freeze.canvasSize = {160, 120};
    if (pictureSeconds) {
        const std::optional<CapturedVideoFrame> frame =
            captureVideoFrameImageData(video, *pictureSeconds);
        EXPECT_TRUE(frame);
        if (frame) {
            freeze.capturedImageData = frame->imageData;
            freeze.canvasSize = {double(frame->size.width()), double(frame->size.height())};
        }
    }
    FreezeFrameObject line;
    line.id = QUuid::createUuid();
    line.type = FreezeFrameObjectType::line;
    line.position = {0.1, kEndHoldLinePoint.y()};
    line.size = {0.8, 0};
    line.rotation = 0;
    line.colorHex = kEndHoldDrawn.name();
    line.strokeWidth = 0.06;
    FreezeFrameObject circle = line;
    circle.id = QUuid::createUuid();
    circle.type = FreezeFrameObjectType::circle;
    circle.position = {0.5, 0.45};
    circle.size = {0.3, 0.3};
    circle.rotation.reset();
    freeze.objects = {line, circle};
    return freeze;
}

ProductionItem endHoldItem(const QUuid& markId, const std::optional<DetailedFreezeFrame>& freeze,
                        qint64 position)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.position = position;
    if (freeze) {
        DetailedEditConfig edit;
        edit.freezeFrames = {*freeze};
        item.detailedEdit = edit;
    }
    return item;
}

bool isEndHoldDrawnColour(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 110 && qBlue(pixel) < 110;
}

// Whether the written frame at a time shows the drawn line, where the picture lies in it.
bool showsTheDrawnLine(const QString& file, double seconds)
{
    const QImage frame = copyVideoFrameImage(file, seconds);
    EXPECT_FALSE(frame.isNull()) << seconds;
    if (frame.isNull())
        return false;
    const PictureRect picture = exportPictureRect(frame.size(), {160, 120});
    return isEndHoldDrawnColour(frame.pixel(int(picture.x + kEndHoldLinePoint.x() * picture.width),
                                     int(picture.y + kEndHoldLinePoint.y() * picture.height)));
}

// The source frames a clip of the test video shows at the rate, held from a frame on.
struct EndHeldClip {
    int holdAt;      // output frames of the clip before the hold
    int heldFrame;   // the source frame held
    bool drawn;      // the hold shows the drawing
    int clipFrames;  // output frames of the clip's own pictures, the hold left out

    QList<int> counters(double fps) const
    {
        QList<int> frames;
        const auto sourceFrameAt = [&](int n) {
            return int(std::floor((kEndHoldClipInMs / 1000.0 + n / fps + 0.001) * kEndHoldSourceFps));
        };
        for (int n = 0; n < holdAt; ++n)
            frames << sourceFrameAt(n);
        for (int n = 0; n < int(std::lround(kEndHoldMs / 1000.0 * fps)); ++n)
            frames << heldFrame;
        for (int n = holdAt; n < clipFrames; ++n)
            frames << sourceFrameAt(n);
        return frames;
    }
};

class FreezeAtClipEndExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe() || !locateFFmpeg())
            GTEST_SKIP() << "no ffmpeg";
        video = TestVideos::path({160, 120, kEndHoldSourceFps, 4.0, false, 0, 12});
        ASSERT_FALSE(video.isEmpty());
        mediaId = QUuid::createUuid();
    }

    QUuid markOf(ClipExportSources& sources, qint64 inMs, qint64 outMs) const
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = inMs;
        mark.tOutMs = outMs;
        sources.marks << mark;
        sources.productionVideoPaths.insert(mediaId, video);
        return mark.id;
    }

    QString video;
    QUuid mediaId;
};

// One file per clip at the source's rate: the clip's 25 frames, then 3 s of the held frame.
TEST_F(FreezeAtClipEndExportTest, TheSingleClipHoldsItsLastFrameWithTheDrawing)
{
    // The last frame (49) starts 40 ms before the out point; the preview rests there.
    const double lastFrameSeconds = 1.96;
    struct Row {
        const char* name;
        DetailedFreezeFrame freeze;
        EndHeldClip expected;
    };
    const Row rows[] = {
        {"at the out point", drawnEndHoldFreeze(video, 1000, lastFrameSeconds), {25, 49, true, 25}},
        {"at the out point, no picture", drawnEndHoldFreeze(video, 1000, std::nullopt),
         {25, 49, false, 25}},
        {"mid-clip", drawnEndHoldFreeze(video, 500, 1.5), {12, 37, true, 25}},
    };
    ClipsExportRunInput input;
    input.destinationFolder = TestEnvironment::makeTempFolder();
    input.context.options.mode = ExportMode::clips;
    input.context.options.resolution = ExportResolution::original;
    input.context.options.mute = true;
    input.context.cancellation = std::make_shared<ExportCancellation>();
    input.lanes = 1;
    for (const Row& row : rows)
        input.items << endHoldItem(markOf(input.sources, kEndHoldClipInMs, kEndHoldClipOutMs), row.freeze,
                                input.items.size());
    const ClipsExportRunResult result = runClipsExport(input);
    ASSERT_EQ(result.outcome, ExportRunOutcome::completed);
    ASSERT_EQ(result.writtenFiles.size(), qsizetype(std::size(rows)));

    for (qsizetype i = 0; i < result.writtenFiles.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const QString& file = result.writtenFiles[i];
        const double fps = ExportReadBack::frameRate(file);
        ASSERT_NEAR(fps, kEndHoldSourceFps, 1e-6);
        const std::optional<qint64> lengthMs = probeFormatDurationMs(file);
        ASSERT_TRUE(lengthMs);
        EXPECT_NEAR(double(*lengthMs), double(kEndHoldClipOutMs - kEndHoldClipInMs + kEndHoldMs), 1000 / fps);
        EXPECT_EQ(ExportReadBack::frameCounters(file), row.expected.counters(fps));
        const int holdAt = row.expected.holdAt;
        EXPECT_FALSE(showsTheDrawnLine(file, (holdAt - 1) / fps)) << "the frame before the hold";
        EXPECT_EQ(showsTheDrawnLine(file, (holdAt + 37) / fps), row.expected.drawn) << "in the hold";
    }
}

// The montage at its own rate: the clip, 3 s of its last frame with the drawing, then the next
// clip from its first frame.
TEST_F(FreezeAtClipEndExportTest, TheMontageHoldsTheLastFrameBeforeTheNextClip)
{
    MontageExportRunInput input;
    input.listName = QStringLiteral("Finales");
    input.destinationFolder = TestEnvironment::makeTempFolder();
    input.temporaryRoot = TestEnvironment::makeTempFolder();
    input.context.options.mode = ExportMode::montage;
    input.context.options.resolution = ExportResolution::sd;
    input.context.options.mute = true;
    input.context.cancellation = std::make_shared<ExportCancellation>();
    input.items << endHoldItem(markOf(input.sources, kEndHoldClipInMs, kEndHoldClipOutMs),
                            drawnEndHoldFreeze(video, 1000, 1.96), 0)
                << endHoldItem(markOf(input.sources, 2000, 2600), std::nullopt, 1);

    const MontageExportRunResult result = runMontageExport(input);
    ASSERT_EQ(result.outcome, ExportRunOutcome::completed) << result.statusMessage.toStdString();
    ASSERT_TRUE(result.completionFile);
    const QString& file = *result.completionFile;
    const double fps = kMontageFramesPerSecond;
    EXPECT_NEAR(ExportReadBack::frameRate(file), fps, 1e-6);
    const std::optional<qint64> lengthMs = probeFormatDurationMs(file);
    ASSERT_TRUE(lengthMs);
    EXPECT_NEAR(double(*lengthMs), 1000.0 + kEndHoldMs + 600.0, 1000 / fps);

    QList<int> expected = EndHeldClip{30, 49, true, 30}.counters(fps);
    for (int n = 0; n < 18; ++n)
        expected << int(std::floor((2.0 + n / fps + 0.001) * kEndHoldSourceFps));
    EXPECT_EQ(ExportReadBack::frameCounters(file), expected);
    EXPECT_FALSE(showsTheDrawnLine(file, 29 / fps)) << "the clip's last frame";
    EXPECT_TRUE(showsTheDrawnLine(file, 30 / fps)) << "the hold's first frame";
    EXPECT_TRUE(showsTheDrawnLine(file, 119 / fps)) << "the hold's last frame";
    EXPECT_FALSE(showsTheDrawnLine(file, 121 / fps)) << "the next clip";
}

} // namespace
