#include "playbook/PlayDiagramLinkedVideoExporter.h"

#include "PlayVideoExportFixture.h"
#include "export/ExportFiles.h"
#include "support/KilledChild.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

using Exporter = PlayDiagramLinkedVideoExporter::Completion;
using PlayDiagramLinkedVideoExporter::exportLinkedVideo;

Play playWith(const QList<PlayLink>& links)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = QStringLiteral("Cuernos");
    play.links = links;
    return play;
}

PlayDiagramVideoExportSettings settings(ExportResolution resolution, bool mute)
{
    PlayDiagramVideoExportSettings result;
    result.resolution = resolution;
    result.mute = mute;
    return result;
}

class PlayDiagramLinkedVideoExporterTest : public PlayVideoExportFixture {
protected:
    PlayDiagramVideoExportResult exportPlay(const Play& play,
                                            const PlayDiagramVideoExportSettings& videoSettings,
                                            PlayDiagramVideoExportTools tools,
                                            QList<double>* fractions = nullptr)
    {
        return runToEnd([&](QObject* context, Exporter done) {
            exportLinkedVideo(
                play, store.store(), videoSettings, std::nullopt, destination,
                [fractions](double fraction) {
                    if (fractions)
                        fractions->append(fraction);
                },
                done, context, tools);
        });
    }
};

} // namespace

// Three clips of which the second cannot be written: the video holds the first and the third in
// link order (the first one's sound, then the silence of the soundless third), and reports the
// clip it left out. Progress rises to 0.9 while clips finish, then ends at 1.0.
TEST_F(PlayDiagramLinkedVideoExporterTest, LeavesOutAFailingClipInOrderAndCountsIt)
{
    const QString loud = TestVideos::path({1280, 720, 30.0, 6.0, true});
    const QString quiet = TestVideos::path({720, 576, 25.0, 6.0, false});
    ASSERT_FALSE(loud.isEmpty());
    ASSERT_FALSE(quiet.isEmpty());
    const Play play = playWith({linkTo(loud, 1000, 3000), linkTo(brokenVideo(), 0, 2000),
                                linkTo(quiet, 2000, 4000)});
    QList<double> fractions;
    const PlayDiagramVideoExportResult result = exportPlay(
        play, settings(ExportResolution::hd, false), PlayDiagramVideoExportTools::system(),
        &fractions);
    ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
    EXPECT_EQ(result.droppedClipCount, 1);

    const ProbedVideo probed = ProbedVideo::of(destination);
    ASSERT_TRUE(probed.readable);
    EXPECT_EQ(probed.width, 1280);
    EXPECT_EQ(probed.height, 720);
    EXPECT_NEAR(probed.videoSeconds, 4.0, kFrame);
    ASSERT_TRUE(probed.audioSeconds.has_value());
    EXPECT_NEAR(*probed.audioSeconds, 4.0, kFrame);
    EXPECT_GT(ProbedVideo::peakLevel(destination, 0.2, 1.8), 0.05);
    EXPECT_LT(ProbedVideo::peakLevel(destination, 2.2, 3.8), 0.001);

    ASSERT_EQ(fractions.size(), 4);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_NEAR(fractions[0], 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(fractions[2], 0.9, 1e-9);
    EXPECT_EQ(fractions.last(), 1.0);
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty()) << leftInTemporaryFolder().join(", ").toStdString();
}

// Two clips are written at once, never more; the second finishing first still leaves the
// video in link order.
TEST_F(PlayDiagramLinkedVideoExporterTest, RunsTwoClipsAtOnceAndKeepsLinkOrder)
{
    const QString loud = TestVideos::path({320, 240, 30.0, 6.0, true});
    const QString quiet = TestVideos::path({320, 240, 25.0, 6.0, false});
    ASSERT_FALSE(loud.isEmpty());
    ASSERT_FALSE(quiet.isEmpty());
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
    int mostInFlight = 0;
    bool secondWritten = false;
    PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
    tools.exportClipWithCaption = [&](const QString& source, qint64 startMs, qint64 endMs,
                                      const QString& output, const auto& caption,
                                      const OverlayStyleSettings& style, bool audio, double width,
                                      double height, const ExportCancellationPtr& cancellation,
                                      const std::optional<LinkedClipEncoding>& encoding) {
        const bool first = output.endsWith(QStringLiteral("clip_0.mp4"));
        const bool second = output.endsWith(QStringLiteral("clip_1.mp4"));
        {
            std::unique_lock lock(mutex);
            mostInFlight = std::max(mostInFlight, ++inFlight);
            changed.notify_all();
            // The first two wait for each other; the first one then waits for the second.
            if (first || second)
                changed.wait_for(lock, std::chrono::seconds(20), [&] { return inFlight >= 2; });
            if (first)
                changed.wait_for(lock, std::chrono::seconds(60), [&] { return secondWritten; });
        }
        const bool written = exportLinkedClipWithCaption(source, startMs, endMs, output, caption,
                                                         style, audio, width, height,
                                                         cancellation, encoding);
        const std::lock_guard lock(mutex);
        --inFlight;
        secondWritten = secondWritten || second;
        changed.notify_all();
        return written;
    };
    const Play play = playWith({linkTo(loud, 1000, 3000), linkTo(quiet, 1000, 3000),
                                linkTo(loud, 3000, 5000)});
    QList<double> fractions;
    const PlayDiagramVideoExportResult result =
        exportPlay(play, settings(ExportResolution::sd, false), tools, &fractions);
    ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
    EXPECT_EQ(mostInFlight, 2);
    EXPECT_EQ(fractions, (QList<double>{1.0 / 3.0, 2.0 / 3.0, 0.9, 1.0}));
    const ProbedVideo probed = ProbedVideo::of(destination);
    EXPECT_NEAR(probed.videoSeconds, 6.0, kFrame);
    EXPECT_GT(ProbedVideo::peakLevel(destination, 0.2, 1.8), 0.05);
    EXPECT_LT(ProbedVideo::peakLevel(destination, 2.2, 3.8), 0.001);
    EXPECT_GT(ProbedVideo::peakLevel(destination, 4.2, 5.8), 0.05);
}

// Outcomes that do not need the picture checked: the destination holds the older file unless
// a whole new one was written, and nothing is left in the temporary folder.
TEST_F(PlayDiagramLinkedVideoExporterTest, KeepsTheOlderFileUnlessANewOneIsComplete)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    const QString broken = brokenVideo();
    const auto noFFmpeg = [] {
        PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
        tools.locateFFmpeg = [] { return std::optional<QString>(); };
        return tools;
    };
    // The caption export fails for a clip without caption; the program's cut stands in.
    const auto noCaptionExport = [] {
        PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
        tools.exportClipWithCaption = [](auto&&...) { return false; };
        return tools;
    };
    struct Row {
        const char* name;
        QList<QString> videos;
        PlayDiagramVideoExportTools tools;
        bool captions;
        std::optional<QString> failure; // the exportFailed text, none for success
        int dropped;
    };
    const Row rows[] = {
        {"two clips without ffmpeg: the join fails", {video, video}, noFFmpeg(), true,
         PlayDiagramLinkedVideoExporter::kJoinFailedText, 0},
        {"one clip left without ffmpeg: it is the video", {video, broken}, noFFmpeg(), true,
         std::nullopt, 1},
        {"every clip fails", {broken, broken}, PlayDiagramVideoExportTools::system(), true,
         PlayDiagramLinkedVideoExporter::kNoClipExportedText, 0},
        {"without caption the program's cut stands in", {video}, noCaptionExport(), false,
         std::nullopt, 0},
        {"with a caption the program's cut is not tried", {video}, noCaptionExport(), true,
         PlayDiagramLinkedVideoExporter::kNoClipExportedText, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkedClipStoreFixture::writeBytes(destination, kOldBytes);
        OverlayStyleSettings style;
        if (!row.captions)
            style = withoutCaptions();
        store.store().setOverlayStyleSettings(style);
        QList<PlayLink> links;
        for (const QString& source : row.videos) {
            PlayLink link = linkTo(source, 500, 2500);
            link.note = QStringLiteral("nota");
            links << link;
        }
        const PlayDiagramVideoExportResult result =
            exportPlay(playWith(links), settings(ExportResolution::sd, true), row.tools);
        if (row.failure) {
            ASSERT_TRUE(result.error.has_value());
            EXPECT_EQ(result.error->message, *row.failure);
            EXPECT_TRUE(destinationIsOld());
        } else {
            ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
            EXPECT_EQ(result.droppedClipCount, row.dropped);
            const ProbedVideo probed = ProbedVideo::of(destination);
            EXPECT_EQ(probed.width, 720);
            EXPECT_EQ(probed.height, 576);
            EXPECT_NEAR(probed.videoSeconds, 2.0, 0.05);
            EXPECT_FALSE(probed.audioSeconds.has_value());
        }
        EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
    }
}

// A join that cannot write the destination for want of room says so, and keeps the older file.
TEST_F(PlayDiagramLinkedVideoExporterTest, AFullDiskIsNamedAndKeepsTheOlderFile)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    const Play play = playWith({linkTo(video, 0, 2000), linkTo(video, 2000, 4000)});
    auto prepared = PlayDiagramLinkedVideoExporter::prepare(
        play, store.store(), settings(ExportResolution::hd, true), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<PlayDiagramLinkedVideoPlan>(prepared));
    // The disk fills up once the clips are written, before the join.
    std::optional<ScopedFileSizeLimit> full;
    const PlayDiagramVideoExportResult result = PlayDiagramLinkedVideoExporter::writeVideo(
        std::get<PlayDiagramLinkedVideoPlan>(prepared), destination,
        [&](double fraction) {
            if (fraction >= 0.9 && !full)
                full.emplace(16 * 1024);
        },
        std::make_shared<ExportCancellation>(), PlayDiagramVideoExportTools::system());
    const bool limited = full && full->isActive();
    full.reset();
    ASSERT_TRUE(limited);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->message,
              exportFolderIssueMessage({ExportFolderProblem::full,
                                        QFileInfo(destination).absolutePath()}));
    EXPECT_TRUE(destinationIsOld());
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

// A cancel reaches the clip that is being written, and the export leaves nothing behind.
TEST_F(PlayDiagramLinkedVideoExporterTest, ACancelledExportLeavesNothingBehind)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    const auto cancellation = std::make_shared<ExportCancellation>();
    std::atomic<bool> firstStopped{false};
    PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
    // The first clip runs until it is told to stop; the user cancels while the second starts.
    tools.exportClipWithCaption = [&](const QString&, qint64, qint64, const QString& output,
                                      const auto&, const OverlayStyleSettings&, bool, double,
                                      double, const ExportCancellationPtr& jobCancellation,
                                      const std::optional<LinkedClipEncoding>&) {
        if (!output.endsWith(QStringLiteral("clip_0.mp4"))) {
            cancellation->cancel();
            return false;
        }
        for (int i = 0; i < 3000 && !jobCancellation->isCancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        firstStopped = jobCancellation->isCancelled();
        return false;
    };
    const Play play = playWith({linkTo(video, 0, 1000), linkTo(video, 1000, 2000),
                                linkTo(video, 2000, 3000)});
    auto prepared = PlayDiagramLinkedVideoExporter::prepare(
        play, store.store(), settings(ExportResolution::sd, false), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<PlayDiagramLinkedVideoPlan>(prepared));
    const PlayDiagramVideoExportResult result = PlayDiagramLinkedVideoExporter::writeVideo(
        std::get<PlayDiagramLinkedVideoPlan>(prepared), destination, {}, cancellation, tools);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->kind, PlayDiagramExportError::Kind::exportCancelled);
    EXPECT_TRUE(firstStopped);
    EXPECT_TRUE(destinationIsOld());
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

// Clips to be joined are written at the join's rate and bit rate, so the join can copy them; a
// single clip keeps the caption export's own rate and quality.
TEST_F(PlayDiagramLinkedVideoExporterTest, ClipsToBeJoinedAreWrittenAtTheJoinsRateAndBitRate)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    struct Row {
        int clips;
        bool encodedForTheJoin;
    };
    for (const Row row : {Row{1, false}, Row{2, true}, Row{3, true}}) {
        SCOPED_TRACE(row.clips);
        QList<PlayLink> links;
        for (int i = 0; i < row.clips; ++i)
            links << linkTo(video, i * 1000, i * 1000 + 1000);
        PlayDiagramVideoExportSettings videoSettings = settings(ExportResolution::hd, true);
        videoSettings.bitrate = ExportBitrate::alta;
        const auto prepared = PlayDiagramLinkedVideoExporter::prepare(
            playWith(links), store.store(), videoSettings, std::nullopt);
        ASSERT_TRUE(std::holds_alternative<PlayDiagramLinkedVideoPlan>(prepared));
        const auto& encoding = std::get<PlayDiagramLinkedVideoPlan>(prepared).clipEncoding;
        ASSERT_EQ(encoding.has_value(), row.encodedForTheJoin);
        if (encoding) {
            EXPECT_EQ(encoding->framesPerSecond, 30);
            EXPECT_EQ(encoding->bitRate, 10'000'000);
        }
    }
}

TEST_F(PlayDiagramLinkedVideoExporterTest, APlayWithoutPlayableClipsCreatesNothing)
{
    const Play play = playWith({PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt}});
    const PlayDiagramVideoExportResult result = exportPlay(
        play, settings(ExportResolution::hd, false), PlayDiagramVideoExportTools::system());
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->kind, PlayDiagramExportError::Kind::noLinkedClips);
    EXPECT_TRUE(destinationIsOld());
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

// A kill while the clips are written leaves their folder in the system's temporary folder only
// until the next start.
TEST_F(PlayDiagramLinkedVideoExporterTest, AKilledExportsClipsGoAtTheNextStart)
{
    if (!kForkedChildrenMayStartThreads)
        GTEST_SKIP() << "the clips are written on threads started in a forked child";
    const QString video = store.videoFile(QStringLiteral("Partido.mp4"));
    PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
    // The first clip is written, and the export is killed while it goes on.
    tools.exportClipWithCaption = [](const QString&, qint64, qint64, const QString& output,
                                     const auto&, const OverlayStyleSettings&, bool, double, double,
                                     const ExportCancellationPtr&,
                                     const std::optional<LinkedClipEncoding>&) {
        LinkedClipStoreFixture::writeBytes(output, QByteArray(64 * 1024, 'v'));
        for (;;)
            ::pause();
        return false;
    };
    const Play play = playWith({linkTo(video, 0, 1000), linkTo(video, 1000, 2000)});
    auto prepared = PlayDiagramLinkedVideoExporter::prepare(
        play, store.store(), settings(ExportResolution::sd, false), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<PlayDiagramLinkedVideoPlan>(prepared));
    KilledChild child(store.defaults(), [&] {
        PlayDiagramLinkedVideoExporter::writeVideo(std::get<PlayDiagramLinkedVideoPlan>(prepared),
                                                   destination, {}, nullptr, tools);
    });
    const auto clipWritten = [this] {
        const QStringList left = leftInTemporaryFolder();
        return left.size() == 1 &&
               QDir(temporaryFolder()).exists(left.first() + QStringLiteral("/clip_0.mp4"));
    };
    ASSERT_TRUE(child.killWhen(clipWritten));
    ASSERT_EQ(child.wait(), SIGKILL);
    ASSERT_EQ(leftInTemporaryFolder().size(), 1);
    EXPECT_TRUE(leftInTemporaryFolder().first().startsWith(
        PlayDiagramLinkedVideoExporter::kTemporaryFolderPrefix));

    // The next start: another store over the same folders.
    UserDefaults defaults(TestEnvironment::makeTempFolder() + "/defaults.ini");
    NotificationCenter center;
    const PersistenceManager next(store.persistence().baseURL(),
                                  store.persistence().internalStorageRootURL(), defaults, center);

    EXPECT_TRUE(leftInTemporaryFolder().isEmpty())
        << leftInTemporaryFolder().join(", ").toStdString();
    EXPECT_TRUE(destinationIsOld());
}
