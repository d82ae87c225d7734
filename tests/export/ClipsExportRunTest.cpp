#include "export/ClipsExportRun.h"
#include "export/FFmpegRunner.h"
#include "platform/LocalizedFormat.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ClipsExportRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!locateFFprobe())
            GTEST_SKIP() << "no ffprobe";
        TestVideoSpec spec;
        spec.durationSeconds = 2;
        const QUuid mediaId = QUuid::createUuid();
        input.destinationFolder = TestEnvironment::makeTempFolder();
        input.sources.productionVideoPaths.insert(mediaId, TestVideos::path(spec));
        input.context.cancellation = std::make_shared<ExportCancellation>();
        // Stored out of order: the positions number them.
        input.items = {clipItem("Segundo", 20, mediaId), clipItem("Sin vídeo", 30, {}),
                       clipItem("Primero", 10, mediaId)};
    }

    ProductionItem clipItem(const QString& title, qint64 position, const QUuid& mediaId)
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId.isNull() ? QUuid::createUuid() : mediaId;
        mark.tInMs = 200;
        mark.tOutMs = 900;
        input.sources.marks << mark;
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = position;
        item.titleOverride = title;
        return item;
    }

    QStringList files() const
    {
        return QDir(input.destinationFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    ClipsExportRunInput input;
};

// Two items written side by side still take their numbers, relink requests and places in the
// list of written files from the items' order, and the bar only moves forward.
TEST_F(ClipsExportRunTest, PartialRunsNumberInOrderAndNeverReplaceFiles)
{
    input.lanes = 2;
    QList<double> progress;
    ClipsExportRunResult result = runClipsExport(input, [&](double value) { progress << value; });
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    EXPECT_EQ(result.writtenFiles,
              QStringList({QDir(input.destinationFolder).filePath("1 Primero.mp4"),
                           QDir(input.destinationFolder).filePath("2 Segundo.mp4")}));
    EXPECT_EQ(result.outcome, ExportRunOutcome::partial);
    EXPECT_EQ(clipsExportStatusMessage(result), "Exportación parcial: 2 de 3 clips.");
    EXPECT_EQ(result.completionFolder, input.destinationFolder);
    ASSERT_EQ(result.relinkRequests.size(), 1);
    EXPECT_EQ(result.relinkRequests[0].videoFilename, "video desconocido");
    EXPECT_EQ(files(), QStringList({"1 Primero.mp4", "2 Segundo.mp4"}));
    EXPECT_EQ(progress.last(), 1.0);

    // A second run takes the next free names.
    input.items.removeAt(1);
    result = runClipsExport(input);
    EXPECT_EQ(result.outcome, ExportRunOutcome::completed);
    EXPECT_EQ(clipsExportStatusMessage(result), "Exportación finalizada.");
    EXPECT_EQ(files(), QStringList({"1 Primero (1).mp4", "1 Primero.mp4", "2 Segundo (1).mp4",
                                    "2 Segundo.mp4"}));
}

TEST_F(ClipsExportRunTest, CancelledAndEmptyRuns)
{
    input.context.cancellation->cancel();
    ClipsExportRunResult result = runClipsExport(input);
    EXPECT_EQ(result.outcome, ExportRunOutcome::cancelled);
    EXPECT_EQ(clipsExportStatusMessage(result), "Exportación cancelada.");
    EXPECT_FALSE(result.completionFolder);
    EXPECT_EQ(result.progress, 0.0);
    EXPECT_TRUE(files().isEmpty());

    input.context.cancellation = std::make_shared<ExportCancellation>();
    input.items = {input.items[1]};
    result = runClipsExport(input);
    EXPECT_EQ(result.outcome, ExportRunOutcome::nothingExported);
    EXPECT_EQ(clipsExportStatusMessage(result), "No se pudo exportar ningún clip.");
    EXPECT_FALSE(result.completionFolder);
    EXPECT_TRUE(files().isEmpty());
}

// A full disk is named with its folder and ends the run: found before the first item when not
// even a small file fits, else at the item that outgrew the room; the items after it are not
// tried, and no partial file stays.
TEST_F(ClipsExportRunTest, AFullDiskIsNamedAndEndsTheRunLeavingTheOlderFile)
{
    // A source of noise, so that every way of writing the clip outgrows the limit.
    const QString noise = QDir(TestEnvironment::makeTempFolder()).filePath("noise.mp4");
    ASSERT_TRUE(TestVideos::runFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                                       "color=c=gray:s=640x360:r=25:d=4", "-vf",
                                       "noise=alls=100:allf=t", "-c:v", "libx264", "-preset",
                                       "ultrafast", "-pix_fmt", "yuv420p", noise}));
    const QUuid noiseId = QUuid::createUuid();
    input.sources.productionVideoPaths.insert(noiseId, noise);
    input.items[0] = clipItem("Ruido", 20, noiseId);
    input.sources.marks.last().tInMs = 0;
    input.sources.marks.last().tOutMs = 4000;
    const QString older = QDir(input.destinationFolder).filePath("1 Primero.mp4");
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older export");
    }
    const auto olderBytes = [&] {
        QFile file(older);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    input.lanes = 1; // so that the last item comes strictly after the one that fails
    const QString fullDisk = localizedAppFormat(QStringLiteral("production.export.disco.lleno.fmt"),
                                                {input.destinationFolder});

    struct Case {
        int64_t limitBytes;
        int written;
        QStringList files;
    };
    const QList<Case> cases = {
        {256 * 1024, 0, {"1 Primero.mp4"}},
        {2 * 1024 * 1024, 1, {"1 Primero (1).mp4", "1 Primero.mp4"}},
    };
    for (const Case& c : cases) {
        ClipsExportRunResult result;
        {
            const ScopedFileSizeLimit limit(c.limitBytes);
            ASSERT_TRUE(limit.isActive());
            result = runClipsExport(input);
        }
        EXPECT_EQ(result.outcome, ExportRunOutcome::failed) << c.limitBytes;
        EXPECT_EQ(result.written, c.written) << c.limitBytes;
        EXPECT_EQ(clipsExportStatusMessage(result), fullDisk) << c.limitBytes;
        EXPECT_TRUE(result.relinkRequests.isEmpty()) << c.limitBytes; // the last item not tried
        EXPECT_FALSE(result.completionFolder);
        EXPECT_EQ(files(), c.files) << c.limitBytes;
        EXPECT_EQ(olderBytes(), QByteArray("an older export"));
    }

    // With room again, the same run writes the clips beside the older files.
    input.items.removeAt(1);
    const ClipsExportRunResult result = runClipsExport(input);
    EXPECT_EQ(result.outcome, ExportRunOutcome::completed);
    EXPECT_EQ(files(), QStringList({"1 Primero (1).mp4", "1 Primero (2).mp4", "1 Primero.mp4",
                                    "2 Ruido.mp4"}));
    EXPECT_EQ(olderBytes(), QByteArray("an older export"));
}

} // namespace
