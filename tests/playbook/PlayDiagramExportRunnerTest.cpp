#include "playbook/PlayDiagramExportRunner.h"

#include "PlayVideoExportFixture.h"
#include "diagram/DiagramTestFixtures.h"
#include "diagram/mode/DiagramModeOperationsFixture.h"
#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "platform/ExternalProgram.h"
#include "platform/Localization.h"
#include "playbook/PlayDiagramCombinedExport.h"
#include "playbook/PlayDiagramLinkedVideoExporter.h"

#include <QRegularExpression>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Report {
    QString caption;
    std::optional<double> fraction;
};

PlayDiagramExportConfiguration configurationFor(PlayDiagramExportFormat format,
                                                PlayDiagramExportScope scope,
                                                ExportResolution resolution = ExportResolution::sd,
                                                bool mute = true)
{
    PlayDiagramExportConfiguration configuration;
    configuration.scope = scope;
    configuration.format = format;
    configuration.videoSettings.resolution = resolution;
    configuration.videoSettings.mute = mute;
    return configuration;
}

// The runner over the real store and writers, with panels the test scripts.
class PlayDiagramExportRunnerTest : public PlayVideoExportFixture {
protected:
    void SetUp() override
    {
        PlayVideoExportFixture::SetUp();
        runner = std::make_unique<PlayDiagramExportRunner>(panels, store.persistence());
        document = PlaybookDocument::create(QStringLiteral("Ataque"));
    }

    void TearDown() override
    {
        runner.reset();
        QThreadPool::globalInstance()->waitForDone();
        PlayVideoExportFixture::TearDown();
    }

    // A play of the document with these steps and links.
    Play addPlay(int steps, const QList<PlayLink>& links = {})
    {
        Play play = testPlay(steps);
        play.id = QUuid::createUuid();
        play.links = links;
        document.plays.append(play);
        return play;
    }

    // Runs the export to its end; the reports land in `reports`.
    DiagramExportRunResult run(const PlayDiagramExportConfiguration& configuration,
                               const QString& path)
    {
        reports.clear();
        std::optional<DiagramExportRunResult> result;
        QEventLoop loop;
        runner->startPlayDiagramExport(
            configuration, document, std::nullopt, store.store(), path,
            [this](QString caption, std::optional<double> fraction) {
                reports.append({caption, fraction});
            },
            [&](DiagramExportRunResult ended) {
                EXPECT_FALSE(result.has_value()) << "done twice";
                result = ended;
                loop.quit();
            });
        QTimer::singleShot(240'000, &loop, &QEventLoop::quit);
        if (!result)
            loop.exec();
        EXPECT_TRUE(result.has_value()) << "the export did not end";
        EXPECT_FALSE(runner->isExporting());
        return result.value_or(DiagramExportRunResult{});
    }

    void expectRisingReports(const QString& caption)
    {
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_EQ(reports.first().fraction, 0.05);
        EXPECT_NEAR(reports.last().fraction.value_or(0), 0.95, 1e-9);
        for (qsizetype i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].caption, caption) << i;
            if (i > 0) {
                EXPECT_GE(*reports[i].fraction, *reports[i - 1].fraction) << i;
            }
        }
    }

    ScriptedPackagePanels panels;
    std::unique_ptr<PlayDiagramExportRunner> runner;
    PlaybookDocument document;
    QList<Report> reports;
};

} // namespace

// The save panel proposes the scope's file name with the format's title, message and file type;
// a cancelled panel, or one that gives no path, is exportCancelled.
TEST_F(PlayDiagramExportRunnerTest, TheSavePanelProposesTheNameAndCancelsSilently)
{
    const Play play = addPlay(2);
    document.plays[0].name = QStringLiteral("Zona 2.3");
    struct Row {
        PlayDiagramExportFormat format;
        QString titleKey;
        QString messageKey;
        QString filter;
        QString suffix;
    };
    const Row rows[] = {
        {PlayDiagramExportFormat::pdf, "diagram.guardar.pdf",
         "diagram.documento.listo.imprimir.compartir", "PDF (*.pdf)", "pdf"},
        {PlayDiagramExportFormat::animatedDiagram, "diagram.guardar.video",
         "diagram.animacion.diagrama.entre.cuadros.mp4", "MPEG-4 (*.mp4)", "mp4"},
        {PlayDiagramExportFormat::animatedPlusVideo, "diagram.guardar.video",
         "diagram.primero.animacion.despues.clips.mp4", "MPEG-4 (*.mp4)", "mp4"},
        {PlayDiagramExportFormat::linkedVideo, "diagram.guardar.video",
         "diagram.clips.enlazados.unico.mp4", "MPEG-4 (*.mp4)", "mp4"},
    };
    const auto cancelled = PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.format).toStdString());
        const auto configuration =
            configurationFor(row.format, PlayDiagramExportScope::play(play.id));
        panels.answers = {QStringLiteral("/tmp/elegido.x"), std::nullopt, QString()};
        EXPECT_EQ(runner->promptExportDestination(configuration, document),
                  (std::variant<QString, PlayDiagramExportError>(QStringLiteral("/tmp/elegido.x"))));
        EXPECT_EQ(runner->promptExportDestination(configuration, document),
                  (std::variant<QString, PlayDiagramExportError>(cancelled)));
        EXPECT_EQ(runner->promptExportDestination(configuration, document),
                  (std::variant<QString, PlayDiagramExportError>(cancelled)));
        const DiagramPackagePanels::Request& request = panels.saveRequests.last();
        EXPECT_EQ(request.proposedFileName,
                  suggestedExportFileName(document, configuration.scope, row.format));
        EXPECT_TRUE(request.proposedFileName.startsWith(QStringLiteral("Ataque_Zona 2.3")))
            << request.proposedFileName.toStdString();
        EXPECT_EQ(request.title, localizedAppString(row.titleKey));
        EXPECT_EQ(request.message, localizedAppString(row.messageKey));
        EXPECT_EQ(request.confirmTitle, localizedAppString(QStringLiteral("app.guardar")));
        EXPECT_EQ(request.nameFilter, row.filter);
        EXPECT_EQ(request.defaultSuffix, row.suffix);
    }
}

// The animation takes the playback's transition time (the speed held to 0.1875...0.75, a speed
// that is not a number counting as the slowest), the frame and bit rate of the settings, and
// every play of the scope in export order.
TEST_F(PlayDiagramExportRunnerTest, TheAnimationTakesThePlaybackTimeFrameAndBitRate)
{
    const Play play = addPlay(3);
    struct Row {
        double speed;
        double seconds;
        ExportResolution resolution;
        QSize frame;
        ExportBitrate bitrate;
        int64_t bitsPerSecond;
    };
    const Row rows[] = {
        {0.375, 0.65 / 0.375, ExportResolution::original, {1080, 1080}, ExportBitrate::baja,
         2'000'000},
        {kNaN, 0.65 / 0.1875, ExportResolution::fullHD, {1920, 1080}, ExportBitrate::media,
         5'000'000},
        {0.0, 0.65 / 0.1875, ExportResolution::hd, {1280, 720}, ExportBitrate::alta, 10'000'000},
        {0.1, 0.65 / 0.1875, ExportResolution::sd, {720, 576}, ExportBitrate::media, 5'000'000},
        {1.0, 0.65 / 0.75, ExportResolution::sd, {720, 576}, ExportBitrate::media, 5'000'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        auto configuration = configurationFor(PlayDiagramExportFormat::animatedDiagram,
                                              PlayDiagramExportScope::play(play.id),
                                              row.resolution);
        configuration.playbackSpeed = row.speed;
        configuration.videoSettings.bitrate = row.bitrate;
        const auto request =
            playDiagramAnimationRequest(configuration, document, std::nullopt, {}, "/tmp/a.mp4");
        ASSERT_TRUE(std::holds_alternative<PlayDiagramAnimationRequest>(request));
        const auto& animation = std::get<PlayDiagramAnimationRequest>(request);
        EXPECT_NEAR(animation.transitionSeconds, row.seconds, 1e-12);
        EXPECT_EQ(animation.outputSize, row.frame);
        EXPECT_EQ(animation.bitRate, row.bitsPerSecond);
        EXPECT_EQ(animation.outputPath, "/tmp/a.mp4");
        ASSERT_EQ(animation.plays.size(), 1);
        EXPECT_EQ(animation.plays[0].id, play.id);
    }
    // Only plays of one step: nothing to animate.
    document.plays = {testPlay(1)};
    EXPECT_EQ(std::get<PlayDiagramExportError>(playDiagramAnimationRequest(
                  configurationFor(PlayDiagramExportFormat::animatedDiagram,
                                   PlayDiagramExportScope::entirePlaybook()),
                  document, std::nullopt, {}, "/tmp/a.mp4")),
              PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport));
}

// A clip format finds its play in the library, then the document, then the stored playbooks;
// a chapter, the whole playbook or a play found nowhere gives none.
TEST_F(PlayDiagramExportRunnerTest, AClipFormatFindsItsPlayWhereverItIsStored)
{
    const Play here = addPlay(2);
    PlaybookDocument library = PlaybookDocument::create(QStringLiteral("Biblioteca"));
    Play inLibrary = here;
    inLibrary.name = QStringLiteral("De la biblioteca");
    library.plays = {inLibrary};
    PlaybookDocument elsewhere = PlaybookDocument::create(QStringLiteral("Rival"));
    Play stored = testPlay(2, QStringLiteral("Guardada"));
    stored.id = QUuid::createUuid();
    elsewhere.plays = {stored};
    ASSERT_TRUE(store.persistence().savePlaybook(elsewhere));
    const PlaybookPlaySearch search = playbookPlaySearch(store.persistence());

    using Scope = PlayDiagramExportScope;
    EXPECT_EQ(findExportedPlay(Scope::play(here.id), document, library, search)->name,
              "De la biblioteca");
    EXPECT_EQ(findExportedPlay(Scope::play(here.id), document, std::nullopt, search)->name,
              here.name);
    EXPECT_EQ(findExportedPlay(Scope::play(stored.id), document, std::nullopt, search)->name,
              "Guardada");
    EXPECT_FALSE(findExportedPlay(Scope::play(QUuid::createUuid()), document, library, search));
    EXPECT_FALSE(findExportedPlay(Scope::entirePlaybook(), document, library, search));

    // The clip formats say so before reporting anything or writing.
    for (const auto format :
         {PlayDiagramExportFormat::linkedVideo, PlayDiagramExportFormat::animatedPlusVideo}) {
        const DiagramExportRunResult result =
            run(configurationFor(format, Scope::entirePlaybook()), destination);
        EXPECT_EQ(result.error,
                  PlayDiagramExportError::of(PlayDiagramExportError::Kind::noLinkedClips));
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_TRUE(destinationIsOld());
    }
}

TEST(PlayDiagramExportRunnerFractions, ASubWritersFractionRunsFromFiveToNinetyFivePercent)
{
    const std::pair<double, double> rows[] = {
        {0.0, 0.05}, {0.5, 0.5}, {1.0, 0.95}, {-1.0, 0.05}, {2.0, 0.95}, {kNaN, 0.05}};
    for (const auto& [fraction, forwarded] : rows)
        EXPECT_NEAR(forwardedExportFraction(fraction), forwarded, 1e-12) << fraction;
}

// The diagram animation over the real writer: a speed that is not a number animates at the
// slowest speed, round(30 x 0.65 / 0.1875) = 104 frames for one transition, at the chosen frame.
TEST_F(PlayDiagramExportRunnerTest, TheAnimationIsWrittenAtTheClampedSpeed)
{
    const Play play = addPlay(2);
    auto configuration = configurationFor(PlayDiagramExportFormat::animatedDiagram,
                                          PlayDiagramExportScope::play(play.id));
    configuration.playbackSpeed = kNaN;
    const DiagramExportRunResult result = run(configuration, destination);
    ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
    EXPECT_EQ(result.outcome, ExportRunOutcome::completed);
    const ProbedVideo probed = ProbedVideo::of(destination);
    ASSERT_TRUE(probed.readable);
    EXPECT_EQ(probed.width, 720);
    EXPECT_EQ(probed.height, 576);
    EXPECT_NEAR(probed.videoSeconds, 104.0 / 30.0, kFrame);
    expectRisingReports(kPlayDiagramAnimationProgressText);

    // A scope of one-step plays reports once, then fails; the older file stays.
    document.plays = {testPlay(1)};
    LinkedClipStoreFixture::writeBytes(destination, kOldBytes);
    const DiagramExportRunResult none = run(
        configurationFor(PlayDiagramExportFormat::animatedDiagram,
                         PlayDiagramExportScope::entirePlaybook()),
        destination);
    EXPECT_EQ(none.error, PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].fraction, 0.05);
    EXPECT_TRUE(destinationIsOld());
}

// The clip formats over the real writers, from sources of 30 fps with sound and 25 fps without:
// the linked clips in link order (a play found only in a stored playbook), and the diagram
// animation followed by the clips, with sound on.
TEST_F(PlayDiagramExportRunnerTest, TheClipFormatsWriteTheirVideos)
{
    const QString loud = TestVideos::path({1280, 720, 30.0, 6.0, true});
    const QString quiet = TestVideos::path({720, 576, 25.0, 6.0, false});
    ASSERT_FALSE(loud.isEmpty());
    ASSERT_FALSE(quiet.isEmpty());
    const QList<PlayLink> links{linkTo(loud, 1000, 3000), linkTo(quiet, 2000, 4000)};

    PlaybookDocument elsewhere = PlaybookDocument::create(QStringLiteral("Rival"));
    Play stored = testPlay(3, QStringLiteral("Guardada"));
    stored.id = QUuid::createUuid();
    stored.links = links;
    elsewhere.plays = {stored};
    ASSERT_TRUE(store.persistence().savePlaybook(elsewhere));

    const DiagramExportRunResult clips = run(
        configurationFor(PlayDiagramExportFormat::linkedVideo, PlayDiagramExportScope::play(stored.id),
                         ExportResolution::hd, false),
        destination);
    ASSERT_FALSE(clips.error.has_value()) << clips.error->message.toStdString();
    EXPECT_EQ(clips.outcome, ExportRunOutcome::completed);
    ProbedVideo probed = ProbedVideo::of(destination);
    EXPECT_EQ(probed.width, 1280);
    EXPECT_EQ(probed.height, 720);
    EXPECT_NEAR(probed.videoSeconds, 4.0, kFrame);
    ASSERT_TRUE(probed.audioSeconds.has_value());
    EXPECT_NEAR(*probed.audioSeconds, 4.0, kFrame);
    expectRisingReports(kPlayDiagramLinkedClipsProgressText);

    auto combined = configurationFor(PlayDiagramExportFormat::animatedPlusVideo,
                                     PlayDiagramExportScope::play(stored.id), ExportResolution::sd,
                                     false);
    const DiagramExportRunResult both = run(combined, destination);
    ASSERT_FALSE(both.error.has_value()) << both.error->message.toStdString();
    probed = ProbedVideo::of(destination);
    EXPECT_EQ(probed.width, 720);
    EXPECT_EQ(probed.height, 576);
    const double expected = 104.0 / 30.0 + 4.0;
    EXPECT_NEAR(probed.videoSeconds, expected, kFrame);
    ASSERT_TRUE(probed.audioSeconds.has_value());
    EXPECT_NEAR(*probed.audioSeconds, expected, kFrame);
    // The combined export reports its own stages, first to last.
    ASSERT_GE(reports.size(), 2);
    EXPECT_EQ(reports.first().caption, PlayDiagramCombinedExport::kAnimationText);
    EXPECT_EQ(reports.last().fraction, 1.0);
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty())
        << leftInTemporaryFolder().join(", ").toStdString();
}

// Without the ffmpeg program two clips cannot be joined: the export fails with the join's text
// and the older file stays.
TEST_F(PlayDiagramExportRunnerTest, WithoutFFmpegTheClipsExportFailsAndKeepsTheOlderFile)
{
    const QString video = TestVideos::path({320, 240, 25.0, 4.0, false});
    ASSERT_FALSE(video.isEmpty());
    const Play play = addPlay(2, {linkTo(video, 0, 1000), linkTo(video, 1000, 2000)});
    PlayDiagramVideoExportTools tools = PlayDiagramVideoExportTools::system();
    tools.locateFFmpeg = [] { return std::optional<QString>(); };
    runner->setVideoTools(tools);
    const DiagramExportRunResult result =
        run(configurationFor(PlayDiagramExportFormat::linkedVideo,
                             PlayDiagramExportScope::play(play.id)),
            destination);
    EXPECT_EQ(result.outcome, ExportRunOutcome::failed);
    EXPECT_EQ(result.error, PlayDiagramExportError::exportFailed(
                                PlayDiagramLinkedVideoExporter::kJoinFailedText));
    EXPECT_TRUE(destinationIsOld());
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

// A cancel stops each kind of video at its first report past the start: nothing more arrives,
// the older file stays and the temporary folder is left empty.
TEST_F(PlayDiagramExportRunnerTest, ACancelledExportLeavesNothing)
{
    const QString video = TestVideos::path({320, 240, 25.0, 6.0, true});
    ASSERT_FALSE(video.isEmpty());
    const Play play = addPlay(3, {linkTo(video, 0, 2000), linkTo(video, 2000, 4000),
                                  linkTo(video, 1000, 5000)});
    for (const auto format :
         {PlayDiagramExportFormat::animatedDiagram, PlayDiagramExportFormat::animatedPlusVideo,
          PlayDiagramExportFormat::linkedVideo}) {
        SCOPED_TRACE(rawValue(format).toStdString());
        auto configuration =
            configurationFor(format, PlayDiagramExportScope::play(play.id), ExportResolution::sd);
        configuration.playbackSpeed = 0.1;
        bool ended = false;
        bool cancelled = false;
        QEventLoop loop;
        runner->startPlayDiagramExport(
            configuration, document, std::nullopt, store.store(), destination,
            [&](QString, std::optional<double> fraction) {
                if (fraction.value_or(0) > 0.05 && !cancelled) {
                    cancelled = true;
                    runner->cancelPlayDiagramExport();
                    loop.quit();
                }
            },
            [&](DiagramExportRunResult) {
                ended = true;
                loop.quit();
            });
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(cancelled);
        EXPECT_FALSE(runner->isExporting());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ended);
        EXPECT_TRUE(destinationIsOld());
        EXPECT_TRUE(leftInTemporaryFolder().isEmpty())
            << leftInTemporaryFolder().join(", ").toStdString();
    }
}

// The PDF over the real writer: one report at 0.1 before the pages move the bar, then an A4
// document; a scope without plays reports once and fails, keeping the older file.
TEST_F(PlayDiagramExportRunnerTest, ThePDFIsWrittenByThePlaybookWriter)
{
    const Play play = addPlay(3);
    const QString pdf = QFileInfo(destination).dir().filePath(QStringLiteral("Ataque.pdf"));
    const DiagramExportRunResult result = run(
        configurationFor(PlayDiagramExportFormat::pdf, PlayDiagramExportScope::play(play.id)), pdf);
    ASSERT_FALSE(result.error.has_value()) << result.error->message.toStdString();
    EXPECT_EQ(result.outcome, ExportRunOutcome::completed);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first().caption, kPlayDiagramPDFProgressText);
    EXPECT_EQ(reports.first().fraction, 0.1);
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_GE(*reports[i].fraction, *reports[i - 1].fraction) << i;
    const ExternalProgramResult pdfinfo =
        ExternalProgram(QStringLiteral("pdfinfo")).run({pdf}, 60000);
    ASSERT_TRUE(pdfinfo.succeeded()) << pdfinfo.errorText.toStdString();
    const QString info = QString::fromUtf8(pdfinfo.standardOutput);
    EXPECT_TRUE(info.contains(QStringLiteral("595.28 x 841.89 pts"))) << info.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]")).match(info).hasMatch())
        << info.toStdString();

    PlaybookDocument empty = PlaybookDocument::create(QStringLiteral("Vacío"));
    document = empty;
    const DiagramExportRunResult none = run(
        configurationFor(PlayDiagramExportFormat::pdf, PlayDiagramExportScope::entirePlaybook()),
        destination);
    EXPECT_EQ(none.error, PlayDiagramExportError::of(PlayDiagramExportError::Kind::noPlaysToExport));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].fraction, 0.1);
    EXPECT_TRUE(destinationIsOld());
}
