// An exported clip shows what the player shows, on the files real cameras write: the first frame
// is the one the player shows at the clip's in point, the last one the frame shown at the matching
// time before its out point, the picture is upright at the size the player shows, and the sound
// is there (also when its track is listed first) and clicks with the frame it belongs to. Every
// way of writing a clip is run over every shape.

#include "export/FFmpegRunner.h"
#include "export/ProductionItemExport.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaAsset.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A small box in the bottom corner, away from the counter at the top of the picture.
class CornerBoxImages : public ExportOverlayImages {
public:
    std::optional<ExportOverlay> textBox(const OverlayTexts&, const OverlayStyleSettings&,
                                         QSize renderSize, const PictureRect& picture) const override
    {
        ExportOverlay box;
        box.image = QImage(24, 12, QImage::Format_ARGB32_Premultiplied);
        box.image.fill(qRgba(200, 40, 40, 255));
        box.position = QPoint(int(picture.x) + 2, int(picture.y + picture.height) - 14);
        Q_UNUSED(renderSize);
        return box;
    }
    QImage replayBadge(const OverlayStyleSettings&, QSize) const override { return {}; }
    QImage freezeComposite(const DetailedFreezeFrame&) const override { return {}; }
};

enum class Way { ffmpegCut, accurateOrder, burntInText };

struct WayCase {
    const char* name;
    Way way;
};

const WayCase wayCases[] = {
    {"ffmpegCut", Way::ffmpegCut},
    {"accurateOrder", Way::accurateOrder},
    {"burntInText", Way::burntInText},
};

using ShapeAndWay = std::tuple<CameraShape, WayCase>;

class CameraShapeExportTest : public ::testing::TestWithParam<ShapeAndWay> {
protected:
    void SetUp() override
    {
        if (!locateFFprobe() || !locateFFmpeg())
            GTEST_SKIP() << "no ffmpeg";
        source = shape().path();
        ASSERT_FALSE(source.isEmpty());
        context.options.mute = false;
        context.options.resolution = ExportResolution::original;
        context.overlayImages = &images;
        context.cancellation = std::make_shared<ExportCancellation>();
        context.overlayTexts = [](const ProductionItem&, const std::optional<Mark>&) {
            return std::optional<OverlayTexts>(OverlayTexts{QStringLiteral("Ataque"), {}, {}});
        };
        output = QDir(TestEnvironment::makeTempFolder()).filePath(QStringLiteral("clip.mp4"));
    }

    const CameraShape& shape() const { return std::get<0>(GetParam()); }
    Way way() const { return std::get<1>(GetParam()).way; }

    bool exportRange(qint64 inMs, qint64 outMs)
    {
        const ProductionItem item;
        return exportPreparedItem(context, item, std::nullopt, source, inMs, outMs, output,
                                  way() == Way::burntInText, way() == Way::accurateOrder);
    }

    void expectClipOfTheRange(qint64 inMs, qint64 outMs, int firstFrame)
    {
        ASSERT_EQ(shape().frameShownAt(inMs / 1000.0), firstFrame);
        ASSERT_TRUE(exportRange(inMs, outMs));

        const MediaAsset asset = MediaAsset::load(output);
        ASSERT_TRUE(asset.isValid());
        EXPECT_EQ(asset.naturalSize(), shape().upright);
        EXPECT_TRUE(asset.hasAudio());
        // As long as the range, to within one frame of the file's rate: the sound encoder's
        // priming is signalled in the file, never added to it.
        const std::optional<qint64> length = probeDurationMs(output);
        ASSERT_TRUE(length);
        ASSERT_GT(asset.nominalFrameRate(), 0.0);
        EXPECT_NEAR(double(*length), double(outMs - inMs), 1000.0 / asset.nominalFrameRate());

        FrameGrabber grabber(output);
        ASSERT_TRUE(grabber.isOpen());
        double firstSeconds = -1;
        const QImage first = grabber.grab(0.0, {}, &firstSeconds);
        EXPECT_EQ(first.size(), shape().upright);
        EXPECT_NEAR(firstSeconds, 0.0, 0.0005) << "the picture starts with the file";
        EXPECT_EQ(shape().frameNumberOfUpright(first), firstFrame) << "first frame";

        // The last frame: the one shown at the same time after the in point.
        double lastSeconds = -1;
        const QImage last = grabber.grab(asset.durationSeconds() - 0.001, {}, &lastSeconds);
        ASSERT_GE(lastSeconds, 0.5);
        const int lastExpected = shape().frameShownAt(inMs / 1000.0 + lastSeconds);
        EXPECT_NEAR(shape().frameNumberOfUpright(last), lastExpected, 1)
            << "last frame at " << lastSeconds << " s";

        // The click of each whole second of the picture's clock inside the range (after 0.3 s
        // of quiet) comes with its frame, at its time after the in point.
        QList<double> clickTimes;
        for (int second = 0; second < 4; ++second) {
            const double at = shape().frameSeconds(0) + second;
            if (at > inMs / 1000.0 + 0.3 && at < outMs / 1000.0 - 0.05)
                clickTimes << at;
        }
        ASSERT_FALSE(clickTimes.isEmpty());
        const QList<double> clicks = CameraShapeVideos::clickSeconds(output);
        ASSERT_EQ(clicks.size(), clickTimes.size());
        for (qsizetype index = 0; index < clicks.size(); ++index) {
            // The ffmpeg program's cut starts where the in point's frame starts.
            EXPECT_NEAR(clicks[index], clickTimes[index] - inMs / 1000.0, 0.045);
            const int shown = shape().frameNumberOfUpright(grabber.grab(clicks[index]));
            EXPECT_NEAR(shown, shape().frameShownAt(clickTimes[index]), 1)
                << "click at " << clicks[index] << " s";
        }
    }

    CornerBoxImages images;
    ItemExportContext context;
    QString source;
    QString output;
};

TEST_P(CameraShapeExportTest, ClipShowsThePlayersFramesUprightWithItsSound)
{
    // Inside a frame, and the file's very start (where a camcorder's sound runs 0.3 s before
    // its first frame).
    const struct {
        const char* name;
        qint64 inMs;
        int firstFrame;
    } inPoints[] = {{"inside frame 13", shape().inPointInsideMs(13), 13}, {"the start", 0, 0}};
    for (const auto& inPoint : inPoints) {
        SCOPED_TRACE(inPoint.name);
        expectClipOfTheRange(inPoint.inMs, inPoint.inMs + 1200, inPoint.firstFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CameraShapeExportTest,
    ::testing::Combine(::testing::ValuesIn(CameraShapeVideos::shapes()),
                       ::testing::ValuesIn(wayCases)),
    [](const ::testing::TestParamInfo<ShapeAndWay>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
