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

    // An in point inside a frame (not on its start), in whole milliseconds as marks keep it.
    qint64 inPointInside(int frame) const
    {
        const double start = shape().frameSeconds(frame);
        const double next = shape().frameSeconds(frame + 1);
        return qint64(std::floor((start + 0.6 * (next - start)) * 1000.0));
    }

    CornerBoxImages images;
    ItemExportContext context;
    QString source;
    QString output;
};

TEST_P(CameraShapeExportTest, ClipShowsThePlayersFramesUprightWithItsSound)
{
    const qint64 inMs = inPointInside(13);
    const qint64 outMs = inMs + 1200;
    ASSERT_EQ(shape().frameShownAt(inMs / 1000.0), 13);
    ASSERT_TRUE(exportRange(inMs, outMs));

    const MediaAsset asset = MediaAsset::load(output);
    ASSERT_TRUE(asset.isValid());
    EXPECT_EQ(asset.naturalSize(), shape().upright);
    EXPECT_TRUE(asset.hasAudio());
    const std::optional<qint64> length = probeDurationMs(output);
    ASSERT_TRUE(length);
    EXPECT_NEAR(double(*length), double(outMs - inMs), 80);

    FrameGrabber grabber(output);
    ASSERT_TRUE(grabber.isOpen());
    double firstSeconds = -1;
    const QImage first = grabber.grab(0.0, {}, &firstSeconds);
    EXPECT_EQ(first.size(), shape().upright);
    EXPECT_LT(firstSeconds, 1.0 / 30); // within the first output frame
    EXPECT_EQ(shape().frameNumberOfUpright(first), 13) << "first frame";

    // The last frame: the one shown at the same time after the in point.
    double lastSeconds = -1;
    const QImage last = grabber.grab(asset.durationSeconds() - 0.001, {}, &lastSeconds);
    ASSERT_GE(lastSeconds, 0.5);
    const int lastExpected = shape().frameShownAt(inMs / 1000.0 + lastSeconds);
    EXPECT_NEAR(shape().frameNumberOfUpright(last), lastExpected, 1)
        << "last frame at " << lastSeconds << " s";

    // The click of each whole second of the picture's clock inside the range (after 0.3 s of
    // quiet) comes with its frame.
    QList<int> clickFrames;
    for (int second = 1; second < 4; ++second) {
        const double at = shape().frameSeconds(0) + second;
        if (at > inMs / 1000.0 + 0.3 && at < outMs / 1000.0 - 0.05)
            clickFrames << shape().frameShownAt(at);
    }
    ASSERT_FALSE(clickFrames.isEmpty());
    const QList<double> clicks = CameraShapeVideos::clickSeconds(output);
    ASSERT_EQ(clicks.size(), clickFrames.size());
    for (qsizetype index = 0; index < clicks.size(); ++index) {
        const int shown = shape().frameNumberOfUpright(grabber.grab(clicks[index]));
        EXPECT_NEAR(shown, clickFrames[index], 1) << "click at " << clicks[index] << " s";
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
