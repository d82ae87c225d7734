// Montages through the whole montage run, read back frame by frame: every piece is the clip as
// the clips mode writes it, however long it is, plain or with a detailed edit.

#include "export/DetailedEditExportPlan.h"
#include "export/DetailedEditTimeMapping.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegRunner.h"
#include "export/MontageConcatenation.h"
#include "export/MontageExportRun.h"
#include "support/ExportReadBack.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kMontageSourceFps = 25.0;
constexpr int kMontageFps = 30;

struct MontageRow {
    qint64 lengthMs;
    bool detailed;
};

// Slow motion over the source's third second, replayed after the clip, and a held frame after
// the first second of output.
DetailedEditConfig detailedEditOf()
{
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 2000;
    slow.slowEndMs = 3000;
    slow.factor = SlowMotionFactor::half;
    slow.rampMs = 0;
    slow.repeatNormalAfter = true;
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1000;
    freeze.durationMs = 500;
    config.freezeFrames = {freeze};
    return config;
}

// The planned pieces of one montage item on its own output clock.
struct PlannedItem {
    QList<ExportTimelinePiece> pieces;
    int64_t totalTicks = 0;

    // The source frame the player shows at a time of the item's output.
    int frameAt(double outputSeconds) const
    {
        return ExportReadBack::plannedFrame(pieces, outputSeconds, kMontageSourceFps);
    }
};

struct PlannedMontage {
    QList<MontageRow> rows;
    QList<PlannedItem> planned;

    int framesOf(qsizetype i) const
    {
        return int(std::llround(timelineSeconds(planned[i].totalTicks) * kMontageFps));
    }
    int64_t totalFrames() const
    {
        int64_t frames = 0;
        for (qsizetype i = 0; i < planned.size(); ++i)
            frames += framesOf(i);
        return frames;
    }
};

// A list of one source's clips, each from its second 1 on, with the montage's inputs.
PlannedMontage planMontage(const QList<MontageRow>& rows, const QString& video,
                           MontageExportRunInput& input)
{
    PlannedMontage montage{rows, {}};
    const QUuid mediaId = QUuid::createUuid();
    input.sources.productionVideoPaths.insert(mediaId, video);
    for (const MontageRow& row : rows) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = 1000;
        mark.tOutMs = mark.tInMs + row.lengthMs;
        input.sources.marks << mark;
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = input.items.size();
        PlannedItem plan;
        if (row.detailed) {
            item.detailedEdit = detailedEditOf();
            const std::optional<DetailedEditExportPlan> edit =
                DetailedEditExportPlan::build(mark.tInMs, mark.tOutMs, *item.detailedEdit);
            plan = {edit->pieces, edit->totalTicks};
        } else {
            ExportTimeline timeline;
            timeline.appendPlay(mark.tInMs, mark.tOutMs, 1.0, timelineTicksFromMs(row.lengthMs));
            plan = {timeline.pieces, timeline.totalTicks()};
        }
        input.items << item;
        montage.planned << plan;
    }
    return montage;
}

// Every frame of the montage is its piece's planned source frame, piece after piece.
void expectPlannedFrames(const QString& file, const PlannedMontage& montage)
{
    EXPECT_NEAR(ExportReadBack::frameRate(file), kMontageFps, 1e-6);
    const std::optional<qint64> lengthMs = probeFormatDurationMs(file);
    ASSERT_TRUE(lengthMs);
    EXPECT_NEAR(double(*lengthMs), montage.totalFrames() * 1000.0 / kMontageFps,
                1000.0 / kMontageFps);
    const QList<int> counters = ExportReadBack::frameCounters(file);
    ASSERT_EQ(counters.size(), montage.totalFrames());
    int at = 0;
    for (qsizetype i = 0; i < montage.rows.size(); ++i) {
        const int frames = montage.framesOf(i);
        int wrong = 0;
        QString firstWrong;
        for (int n = 0; n < frames; ++n) {
            const int wanted = montage.planned[i].frameAt(double(n) / kMontageFps);
            if (counters[at + n] != wanted && wrong++ == 0)
                firstWrong = QStringLiteral("frame %1 of the piece shows %2, planned %3")
                                 .arg(n)
                                 .arg(counters[at + n])
                                 .arg(wanted);
        }
        EXPECT_EQ(wrong, 0) << "item of " << montage.rows[i].lengthMs << " ms"
                            << (montage.rows[i].detailed ? " with a detailed edit: " : ": ")
                            << firstWrong.toStdString();
        at += frames;
    }
}

MontageExportRunInput montageInput()
{
    MontageExportRunInput input;
    input.listName = QStringLiteral("Largos");
    input.destinationFolder = TestEnvironment::makeTempFolder();
    input.temporaryRoot = TestEnvironment::makeTempFolder();
    input.context.options.mode = ExportMode::montage;
    input.context.options.mute = true;
    input.context.cancellation = std::make_shared<ExportCancellation>();
    return input;
}

class MontageRunReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe() || !locateFFmpeg())
            GTEST_SKIP() << "no ffmpeg";
        video = TestVideos::path({160, 120, kMontageSourceFps, 34.0, false, 0, 12});
        ASSERT_FALSE(video.isEmpty());
    }

    QString video;
    MontageExportRunInput input = montageInput();
};

// The join of pieces written by the export of one item, as the montage writes them (at the
// join's rate) but at the source's small size, so that long pieces stay quick.
TEST_F(MontageRunReadBackTest, LongPiecesKeepAllTheirPlannedFrames)
{
    input.context.options.resolution = ExportResolution::original;
    input.context.framesPerSecond = kMontageFps;
    const PlannedMontage montage =
        planMontage({{5000, false}, {12000, false}, {20000, false}, {31000, false},
                     {5000, true}, {12000, true}, {20000, true}, {31000, true}},
                    video, input);
    QStringList pieces;
    for (qsizetype i = 0; i < input.items.size(); ++i) {
        const Mark& mark = input.sources.marks[i];
        pieces << QDir(input.temporaryRoot).filePath(QStringLiteral("clip_%1.mp4").arg(i));
        ASSERT_TRUE(exportPreparedItem(input.context, input.items[i], mark, video, mark.tInMs,
                                       mark.tOutMs, pieces.last(), false,
                                       montage.rows[i].detailed));
    }
    const QString output = QDir(*input.destinationFolder).filePath("montage.mp4");
    ASSERT_TRUE(concatenateMontage(pieces, output, false, {160, 120}));
    expectPlannedFrames(output, montage);
}

// The montage run itself writes its pieces at the join's size and rate, and joins them whole.
TEST_F(MontageRunReadBackTest, TheRunJoinsLongPlainAndDetailedClipsWhole)
{
    input.context.options.resolution = ExportResolution::sd;
    const PlannedMontage montage = planMontage({{12000, false}, {12000, true}}, video, input);

    const MontageExportRunResult result = runMontageExport(input);
    ASSERT_EQ(result.outcome, ExportRunOutcome::completed) << result.statusMessage.toStdString();
    ASSERT_TRUE(result.completionFile);
    expectPlannedFrames(*result.completionFile, montage);
    EXPECT_TRUE(QDir(input.temporaryRoot).isEmpty());
}

// What a crashed montage left, its pieces in the temporary folder and its join's work in the
// destination, goes with the next run; a running montage's and other programs' folders stay, and
// the finished run leaves only its montage.
TEST_F(MontageRunReadBackTest, TheNextRunClearsWhatACrashedOneLeft)
{
    input.context.options.resolution = ExportResolution::sd;
    planMontage({{1000, false}}, video, input);
    const QDir temporary(input.temporaryRoot);
    const QDir destination(*input.destinationFolder);
    std::unique_ptr<ExportWorkFolder> running =
        ExportWorkFolder::createNamed(input.temporaryRoot, "montage_RUNNING");
    ASSERT_TRUE(running);
    const auto leave = [](const QString& folder, bool withLock) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList names = {"clip_0.mp4"};
        if (withLock)
            names << ".lock";
        for (const QString& name : names) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
    };
    leave(temporary.filePath("montage_CRASHED"), true);
    leave(temporary.filePath("montage_NOT_OURS"), false);
    leave(destination.filePath(QString(kExportWorkFolderPrefix) + "CRASHED"), true);

    const MontageExportRunResult result = runMontageExport(input);
    ASSERT_EQ(result.outcome, ExportRunOutcome::completed) << result.statusMessage.toStdString();
    const auto entries = [](const QDir& folder) {
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    EXPECT_EQ(entries(temporary), QStringList({"montage_NOT_OURS", "montage_RUNNING"}));
    EXPECT_EQ(entries(destination), QStringList({"Largos.mp4"}));
}

} // namespace
