#include "export/ProductionItemExport.h"
#include "export/DetailedEditExportPlan.h"
#include "export/DetailedEditReplayBadge.h"
#include "export/DetailedEditTimeMapping.h"
#include "export/FFmpegJobs.h"
#include "export/FFmpegRunner.h"
#include "export/OverlayMetadataRenderer.h"
#include "export/ProductionClipExportResolver.h"
#include "platform/media/FrameGrabber.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinute = 60000;

Mark markOf(qint64 inMs, qint64 outMs, const QUuid& mediaId = QUuid::createUuid())
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    return mark;
}

TEST(ProductionClipExportResolverTest, ClipRangesOfMarks)
{
    struct Row {
        const char* name;
        qint64 markIn, markOut;
        std::optional<qint64> overrideIn, overrideOut, duration;
        qint64 start, end;
    };
    const Row rows[] = {
        {"in override 0 is ignored", 12000, 20000, 0, std::nullopt, std::nullopt, 12000, 20000},
        {"out less than 500 ms after the start", 1000, 5000, 2000, 2100, std::nullopt, 2000, 2500},
        {"whole-video repair", 10 * kMinute, 10 * kMinute + 20000, 1000, 60 * kMinute - 1000,
         60 * kMinute, 10 * kMinute, 10 * kMinute + 20000},
        {"long mark keeps the overrides", 100000, 1100000, 1, 40 * kMinute - 500, 40 * kMinute, 1,
         40 * kMinute - 500},
        {"short mark repairs", 100000, 400000, 1, 40 * kMinute - 500, 40 * kMinute, 100000, 400000},
        {"mark beyond the video keeps 500 ms", 70000, 80000, std::nullopt, std::nullopt, 60000,
         70000, 70500},
    };
    for (const Row& row : rows) {
        ProductionItem item;
        item.overrideInMs = row.overrideIn;
        item.overrideOutMs = row.overrideOut;
        const ClipRangeMs range =
            markClipRangeMs(item, markOf(row.markIn, row.markOut), row.duration);
        EXPECT_EQ(range.startMs, row.start) << row.name;
        EXPECT_EQ(range.endMs, row.end) << row.name;
    }
}

TEST(ProductionClipExportResolverTest, ExternalClipEnds)
{
    struct Row {
        qint64 start;
        std::optional<qint64> overrideOut, duration;
        qint64 end;
    };
    const Row rows[] = {
        {0, std::nullopt, 10000, 10000},     {0, std::nullopt, 2 * kMinute, 30000},
        {0, 300000, 5 * kMinute, 30000},     {0, 20000, 20000, 20000},
        {50000, std::nullopt, 40000, 40000}, {0, std::nullopt, std::nullopt, 30000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(externalClipEndMs(row.start, row.overrideOut, row.duration), row.end)
            << row.start << " " << row.overrideOut.value_or(-1);
}

TEST(ProductionClipExportResolverTest, ResolvesFilesAndReportsWhatIsMissing)
{
    const QString video = TestVideos::path({});
    const QString gone = QDir(TestEnvironment::makeTempFolder()).filePath("gone.mp4");
    const Mark mark = markOf(500, 1500);

    ClipExportSources sources;
    sources.marks = {mark};
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = mark.id;

    // No video for the mark: the unknown name, no path.
    ResolveResult result = resolveExportSegment(item, sources);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ResolveFailure::Kind::videoNotFound);
    EXPECT_EQ(result.failure->mediaId, mark.mediaId);
    EXPECT_EQ(result.failure->videoFilename, "video desconocido");
    EXPECT_FALSE(result.failure->originalPath);

    // The store's video of the media id.
    sources.productionVideoPaths.insert(mark.mediaId, video);
    result = resolveExportSegment(item, sources);
    ASSERT_TRUE(result.segment);
    EXPECT_EQ(result.segment->sourcePath, video);
    EXPECT_EQ(result.segment->startMs, 500);
    EXPECT_EQ(result.segment->endMs, 1500);

    // A missing outside video asks to relink the item itself.
    ProductionItem external;
    external.id = QUuid::createUuid();
    external.externalVideoURL = QUrl::fromLocalFile(gone);
    result = resolveExportSegment(external, sources);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ResolveFailure::Kind::videoNotFound);
    EXPECT_EQ(result.failure->mediaId, external.id);
    EXPECT_EQ(result.failure->videoFilename, "gone.mp4");
    EXPECT_EQ(result.failure->originalPath, gone);

    // An outside video starting after its end: where it starts and how long the video is.
    external.externalVideoURL = QUrl::fromLocalFile(video);
    external.overrideInMs = 50000;
    result = resolveExportSegment(external, sources);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ResolveFailure::Kind::pastVideoEnd);
    EXPECT_EQ(result.failure->startMs, 50000);
    EXPECT_EQ(result.failure->videoDurationMs, 2000);

    // Neither mark nor video.
    ProductionItem orphan;
    orphan.markId = QUuid::createUuid();
    result = resolveExportSegment(orphan, sources);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ResolveFailure::Kind::markNotFound);
}

TEST(ProductionItemExportTest, EffectiveEditAndDurationChecks)
{
    DetailedEditConfig legacyEdit;
    DetailedFreezeFrame freeze;
    freeze.durationMs = 1000;
    legacyEdit.freezeFrames = {freeze};
    int legacyReads = 0;
    const LegacyDetailedEditLoader legacy = [&](const QUuid&) {
        ++legacyReads;
        return std::optional<DetailedEditConfig>(legacyEdit);
    };
    ProductionItem item;
    EXPECT_TRUE(effectiveDetailedEdit(item, legacy)); // no edit: the older file
    item.detailedEdit = DetailedEditConfig{};
    EXPECT_FALSE(effectiveDetailedEdit(item, legacy)); // emptied: stays empty
    EXPECT_EQ(legacyReads, 1);
    EXPECT_FALSE(effectiveDetailedEdit(ProductionItem{}, {}));

    struct Row {
        qint64 measured, expected;
        bool fits;
    };
    const Row rows[] = {
        {10000, 10000, true}, {15000, 10000, true}, {15001, 10000, false}, {4500, 10000, true},
        {4499, 10000, false}, {100, 800, true},     {40500, 30000, true},  {40501, 30000, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(exportedDurationFits(row.measured, row.expected), row.fits)
            << row.measured << " of " << row.expected;

    // A file that cannot be measured is removed.
    const QString junk = QDir(TestEnvironment::makeTempFolder()).filePath("junk.mp4");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    EXPECT_FALSE(verifyExportedDuration(junk, 5000));
    EXPECT_FALSE(QFileInfo::exists(junk));
}

class ItemExportWaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe())
            GTEST_SKIP() << "no ffprobe";
        folder = TestEnvironment::makeTempFolder();
        TestVideoSpec spec;
        spec.durationSeconds = 3;
        spec.withAudio = true;
        source = TestVideos::path(spec);
        context.options.mute = false;
        context.cancellation = std::make_shared<ExportCancellation>();
    }

    QString output(const QString& name = "item.mp4") const { return QDir(folder).filePath(name); }

    QString folder;
    QString source;
    ItemExportContext context;
};

TEST_F(ItemExportWaysTest, EveryWayWritesTheExpectedLength)
{
    ProductionItem plain;
    ProductionItem edited;
    DetailedEditConfig config;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 300;
    freeze.durationMs = 700;
    config.freezeFrames = {freeze};
    edited.detailedEdit = config;
    ProductionItem titled;
    context.overlayTexts = [](const ProductionItem& item, const std::optional<Mark>&) {
        return item.titleOverride
                   ? std::optional<OverlayTexts>(OverlayTexts{item.titleOverride, {}, {}})
                   : std::nullopt;
    };
    titled.titleOverride = "Ataque";

    struct Row {
        const char* name;
        const ProductionItem* item;
        bool force;
        qint64 expectedMs;
    };
    const Row rows[] = {
        {"ffmpeg cut", &plain, false, 1500},
        {"accurate order", &plain, true, 1500},
        {"detailed edit", &edited, false, 2200},
        {"burnt-in text", &titled, false, 1500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = output(QString("%1.mp4").arg(row.name));
        EXPECT_EQ(expectedOutputDurationMs(context, *row.item, 500, 2000), row.expectedMs);
        ASSERT_TRUE(exportPreparedItem(context, *row.item, std::nullopt, source, 500, 2000, path,
                                       true, row.force));
        const std::optional<qint64> measured = probeDurationMs(path);
        ASSERT_TRUE(measured);
        EXPECT_NEAR(double(*measured), double(row.expectedMs), 80);
    }
}

TEST_F(ItemExportWaysTest, CancelledOrBrokenItemsLeaveNothing)
{
    ProductionItem item;
    context.cancellation->cancel();
    EXPECT_FALSE(
        exportPreparedItem(context, item, std::nullopt, source, 0, 1000, output(), false, true));
    context.cancellation = std::make_shared<ExportCancellation>();
    const QString truncated = QDir(folder).filePath("truncated.mp4");
    {
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 3));
    }
    EXPECT_FALSE(
        exportPreparedItem(context, item, std::nullopt, truncated, 0, 2500, output(), false, true));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"truncated.mp4"});
}

// A failed or cancelled export writes beside the destination, so a file already at the path
// (a coach's earlier export chosen again) stays byte for byte and nothing else is left.
TEST_F(ItemExportWaysTest, AFailedExportLeavesTheFileAtItsPathAsItWas)
{
    const QString truncated = QDir(folder).filePath("truncated.mp4");
    {
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 3));
    }
    const QString missing = QDir(folder).filePath("missing.mp4");
    const QByteArray older = "an earlier export";
    const QString path = output("earlier.mp4");
    const auto writeOlder = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(older);
    };
    const auto readBack = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    struct Row {
        const char* name;
        std::function<bool()> run;
    };
    ProductionItem item;
    const Row rows[] = {
        {"cancelled item",
         [&] {
             auto cancelledContext = context;
             cancelledContext.cancellation = std::make_shared<ExportCancellation>();
             cancelledContext.cancellation->cancel();
             return exportPreparedItem(cancelledContext, item, std::nullopt, source, 0, 1000,
                                       path, false, true);
         }},
        {"truncated source, every way",
         [&] {
             return exportPreparedItem(context, item, std::nullopt, truncated, 0, 2500, path,
                                       false, true);
         }},
        {"truncated source, quick ways",
         [&] {
             return exportPreparedItem(context, item, std::nullopt, truncated, 0, 2500, path,
                                       false, false);
         }},
        {"ffmpeg cut of a missing source",
         [&] {
             return ffmpegTrimAndReencode(missing, 0, 1000, path, 320, 240, 1000000, true,
                                          FFmpegSeekMode::accurate);
         }},
        {"ffmpeg join of a missing piece",
         [&] { return ffmpegConcatFiltered({source, missing}, path, true, 320, 240); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeOlder();
        EXPECT_FALSE(row.run());
        EXPECT_EQ(readBack(), older);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"earlier.mp4", "truncated.mp4"}));
    }

    // A written item replaces the earlier file.
    ASSERT_TRUE(
        exportPreparedItem(context, item, std::nullopt, source, 500, 2000, path, false, false));
    EXPECT_NEAR(double(probeDurationMs(path).value_or(0)), 1500, 80);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"earlier.mp4", "truncated.mp4"}));
}

// The burnt-in box and badge are the overlay style's own pictures: the box where the overlay
// renderer frames it, in the style's colour, and the badge just below it during the replay pass.
TEST_F(ItemExportWaysTest, TheBurntInBoxAndBadgeAreTheStyledPictures)
{
    TestVideoSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.durationSeconds = 2;
    const QString wide = TestVideos::path(spec);
    context.options.mute = true;
    context.options.style.backgroundColorHex = "#FF0000";
    context.options.style.backgroundOpacity = 1.0;
    context.options.style.horizontalPosition = 10;
    context.options.style.verticalPosition = 10;
    context.overlayTexts = [](const ProductionItem&, const std::optional<Mark>&) {
        return std::optional<OverlayTexts>(OverlayTexts{"Ataque posicional", "Bloqueo", {}});
    };
    ProductionItem item;
    DetailedEditConfig edit;
    SlowMotionConfig slow;
    slow.slowStartMs = 800;
    slow.slowEndMs = 1200;
    slow.repeatNormalBefore = true;
    slow.showReplayBadge = true;
    edit.slowMotion = slow;
    item.detailedEdit = edit;
    const qint64 expected = expectedOutputDurationMs(context, item, 0, 1500);
    ASSERT_TRUE(
        exportPreparedItem(context, item, std::nullopt, wide, 0, 1500, output(), true, false));

    const std::optional<OverlayMetadataBoxImage> box = overlayMetadataBoxImage(
        context.options.style, QString("Ataque posicional"), QString("Bloqueo"), std::nullopt,
        QSizeF(1280, 720), QSizeF(1280, 720));
    ASSERT_TRUE(box);
    const QRectF frame = box->frame;
    const double scale = 1280.0 / 1920.0;
    const QSizeF badge = replayBadgeSize(context.options.style, replayBadgeScale(scale));
    // In the badge's yellow padding, left of its black word.
    const QPointF badgePoint(frame.left() + 4, frame.bottom() + 4 * scale + badge.height() / 2);

    FrameGrabber grabber(output());
    const auto colourAt = [&](double seconds, QPointF point) {
        return grabber.grab(seconds).pixelColor(point.toPoint());
    };
    const auto red = [](const QColor& c) {
        return c.red() > 180 && c.green() < 80 && c.blue() < 80;
    };
    const auto yellow = [](const QColor& c) {
        return c.red() > 180 && c.green() > 180 && c.blue() < 80;
    };
    const double replay = 0.3;
    const double late = double(expected) / 1000 - 0.2;
    for (double t : {replay, late}) {
        SCOPED_TRACE(t);
        // Inside the box's padding, left and right, and just outside it.
        EXPECT_TRUE(red(colourAt(t, {frame.left() + 4, frame.center().y()})));
        EXPECT_TRUE(red(colourAt(t, {frame.right() - 4, frame.center().y()})));
        EXPECT_FALSE(red(colourAt(t, {frame.right() + 8, frame.center().y()})));
        EXPECT_FALSE(red(colourAt(t, {frame.left() - 8, frame.center().y()})));
    }
    EXPECT_TRUE(yellow(colourAt(replay, badgePoint)));
    EXPECT_FALSE(yellow(colourAt(late, badgePoint)));
    EXPECT_FALSE(yellow(colourAt(replay, badgePoint + QPointF(badge.width(), 0))));
}

} // namespace
