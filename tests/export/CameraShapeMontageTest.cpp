// A montage of one clip from every camera shape (quarter-turned phone, odd widths, the camcorder's
// transport stream from its very start, a variable rate), through the whole montage run: each
// piece shows its own frames upright and in order, every click sounds with its frame across the
// joins, and the montage is as long as its clips together.

#include "export/FFmpegRunner.h"
#include "export/MontageExportRun.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaAsset.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MontageClip {
    CameraShape shape;
    qint64 inMs = 0;
    qint64 outMs = 0;
    double montageStartSeconds = 0;

    double lengthSeconds() const { return (outMs - inMs) / 1000.0; }
    // The frame the player shows at a time of this clip's stretch of the montage.
    int frameAt(double montageSeconds) const
    {
        return shape.frameShownAt(inMs / 1000.0 + montageSeconds - montageStartSeconds);
    }
};

// The picture of a montage frame without the bars around it, as shown upright.
QImage pictureOf(const QImage& frame, QSize upright)
{
    const QSize fitted = upright.scaled(frame.size(), Qt::KeepAspectRatio);
    const QRect picture(
        QPoint((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2),
        fitted);
    return frame.copy(picture.adjusted(2, 2, -2, -2));
}

TEST(CameraShapeMontageTest, EveryShapesClipInOrderUprightWithItsSound)
{
    if (!locateFFprobe() || !locateFFmpeg())
        GTEST_SKIP() << "no ffmpeg";
    MontageExportRunInput input;
    input.listName = QStringLiteral("Cámaras");
    input.destinationFolder = TestEnvironment::makeTempFolder();
    input.temporaryRoot = TestEnvironment::makeTempFolder();
    input.context.options.mode = ExportMode::montage;
    input.context.options.resolution = ExportResolution::sd;
    input.context.options.mute = false;
    input.context.cancellation = std::make_shared<ExportCancellation>();

    QList<MontageClip> clips;
    double cursor = 0;
    for (const CameraShape& shape : CameraShapeVideos::shapes()) {
        const QString video = shape.path();
        ASSERT_FALSE(video.isEmpty()) << shape.name;
        const bool fromStart = QLatin1String(shape.name) == QLatin1String("camcorderTs");
        MontageClip clip{shape, fromStart ? 0 : shape.inPointInsideMs(10), 0, cursor};
        clip.outMs = clip.inMs + 1000;
        cursor += clip.lengthSeconds();
        clips << clip;

        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = QUuid::createUuid();
        mark.tInMs = clip.inMs;
        mark.tOutMs = clip.outMs;
        input.sources.marks << mark;
        input.sources.productionVideoPaths.insert(mark.mediaId, video);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = clips.size();
        input.items << item;
    }

    const MontageExportRunResult result = runMontageExport(input);
    ASSERT_EQ(result.outcome, ExportRunOutcome::completed) << result.statusMessage.toStdString();
    ASSERT_TRUE(result.completionFile);
    const QString montage = *result.completionFile;

    const MediaAsset asset = MediaAsset::load(montage);
    ASSERT_TRUE(asset.isValid());
    EXPECT_EQ(asset.naturalSize(), QSize(720, 576));
    EXPECT_NEAR(asset.nominalFrameRate(), 30.0, 0.01);
    const std::optional<qint64> length = probeFormatDurationMs(montage);
    ASSERT_TRUE(length);
    EXPECT_NEAR(double(*length), cursor * 1000.0, 1000.0 / 30);

    FrameGrabber grabber(montage);
    ASSERT_TRUE(grabber.isOpen());
    const auto shownAt = [&](const MontageClip& clip, double seconds) {
        return clip.shape.frameNumberOfUpright(
            pictureOf(grabber.grab(seconds), clip.shape.upright));
    };
    // The first and the last frame of every piece.
    for (const MontageClip& clip : clips) {
        SCOPED_TRACE(clip.shape.name);
        const double first = clip.montageStartSeconds + 0.001;
        EXPECT_EQ(shownAt(clip, first), clip.frameAt(first));
        const double last = clip.montageStartSeconds + clip.lengthSeconds() - 0.02;
        EXPECT_NEAR(shownAt(clip, last), clip.frameAt(last), 1);
    }

    // The click of every whole second of a picture's clock inside its clip (after 0.3 s of
    // quiet), where it falls in the montage and with its frame.
    struct Click {
        const MontageClip* clip;
        double montageSeconds;
        int frame;
    };
    QList<Click> expected;
    for (const MontageClip& clip : clips) {
        for (int second = 0; second < 4; ++second) {
            const double at = clip.shape.frameSeconds(0) + second;
            if (at > clip.inMs / 1000.0 + 0.3 && at < clip.outMs / 1000.0 - 0.05)
                expected << Click{&clip, clip.montageStartSeconds + at - clip.inMs / 1000.0,
                                  clip.shape.frameShownAt(at)};
        }
    }
    const QList<double> clicks = CameraShapeVideos::clickSeconds(montage);
    QStringList heard;
    for (const double click : clicks)
        heard << QString::number(click, 'f', 3);
    ASSERT_EQ(clicks.size(), expected.size()) << "clicks at " << heard.join(u' ').toStdString();
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(expected[i].clip->shape.name);
        EXPECT_NEAR(clicks[i], expected[i].montageSeconds, 1.0 / 30);
        EXPECT_NEAR(shownAt(*expected[i].clip, clicks[i]), expected[i].frame, 1)
            << "click at " << clicks[i] << " s";
    }
}

} // namespace
