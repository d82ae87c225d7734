#include "PlayVideoExportFixture.h"
#include "app/AppDiagramScreen.h"
#include "diagram/DiagramTestFixtures.h"
#include "diagram/mode/DiagramModeOperationsFixture.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The diagram screen's operations as the application wires them (its export runner over the
// real writers), over the real store; only the save panel is the test's.
class PlayDiagramExportScreenRunTest : public PlayVideoExportFixture {
protected:
    void SetUp() override
    {
        PlayVideoExportFixture::SetUp();
        defaults = std::make_unique<UserDefaults>(
            QDir(TestEnvironment::makeTempFolder(QStringLiteral("screen-defaults")))
                .filePath(QStringLiteral("defaults.ini")));
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, store.persistence());
        host = std::make_unique<FakeDiagramModeHost>(store.store(), store.persistence(), *catalog);
        operations = makeAppDiagramModeOperations(*host, &panels);
        ops = dynamic_cast<DiagramModeOperations*>(operations.get());
        ASSERT_NE(ops, nullptr);
    }

    void TearDown() override
    {
        operations.reset();
        QThreadPool::globalInstance()->waitForDone();
        host.reset();
        catalog.reset();
        PlayVideoExportFixture::TearDown();
    }

    // The play saved into the library, which the screen then opens.
    Play seedPlay(const QList<PlayLink>& links)
    {
        PlaybookDocument library = store.persistence().defaultPlaybookLibrary();
        Play play = testPlay(2);
        play.id = QUuid::createUuid();
        play.links = links;
        library.plays.append(play);
        EXPECT_TRUE(store.persistence().savePlaybook(library));
        host->appear();
        return play;
    }

    void runLinkedVideo(const Play& play, const QString& path)
    {
        PlayDiagramExportConfiguration configuration;
        configuration.scope = PlayDiagramExportScope::play(play.id);
        configuration.format = PlayDiagramExportFormat::linkedVideo;
        configuration.videoSettings.resolution = ExportResolution::sd;
        panels.answers = {path};
        ops->runExport(configuration, *host->fields().drawDocument);
    }

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<FakeDiagramModeHost> host;
    ScriptedPackagePanels panels;
    std::unique_ptr<DiagramModeOperationsApi> operations;
    DiagramModeOperations* ops = nullptr;
};

} // namespace

// One of three linked clips cannot be written: the video holds the other two (of 30 and 25 fps,
// muted as the export's default is), and the run ends as a partial export that counts the clip
// left out instead of "Exportación finalizada.".
TEST_F(PlayDiagramExportScreenRunTest, ALinkedVideoWithAFailingClipEndsPartialWithItsCount)
{
    const QString loud = TestVideos::path({1280, 720, 30.0, 6.0, true});
    const QString quiet = TestVideos::path({720, 576, 25.0, 6.0, false});
    ASSERT_FALSE(loud.isEmpty());
    ASSERT_FALSE(quiet.isEmpty());
    const Play play = seedPlay(
        {linkTo(loud, 1000, 3000), linkTo(brokenVideo(), 0, 2000), linkTo(quiet, 2000, 4000)});

    QList<std::optional<double>> fractions;
    QObject observer;
    QObject::connect(ops, &DiagramModeOperations::changed, &observer, [&] {
        if (ops->exportRun().exportInProgress)
            fractions.append(ops->exportRun().exportProgress);
    });
    runLinkedVideo(play, destination);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ops->exportRun().exportInProgress; }, 240'000));

    const DiagramExportRunFields& run = ops->exportRun();
    EXPECT_EQ(run.exportOutcome, ExportRunOutcome::partial);
    EXPECT_EQ(run.exportStatusMessage,
              localizedAppFormat(QStringLiteral("diagram.exportacion.parcial.clips.omitidos.fmt"),
                                 {1}));
    EXPECT_EQ(run.exportCompletionPath, destination);
    const ExportProgressFields modal = ops->exportProgressModalFields();
    EXPECT_EQ(modal.outcome, ExportRunOutcome::partial);
    EXPECT_EQ(exportProgressResultTitleKey(modal.statusMessage, modal.outcome),
              "production.exportacion.con.errores");
    EXPECT_FALSE(exportProgressRevealDisabled(modal.statusMessage, modal.outcome));

    const ProbedVideo probed = ProbedVideo::of(destination);
    ASSERT_TRUE(probed.readable);
    EXPECT_EQ(probed.width, 720);
    EXPECT_NEAR(probed.videoSeconds, 4.0, 1.0 / 30.0);
    // The bar rises from the runner's first report to the end.
    ASSERT_GE(fractions.size(), 3);
    EXPECT_EQ(fractions[1], 0.05);
    for (qsizetype i = 2; i < fractions.size(); ++i)
        EXPECT_GE(fractions[i].value_or(0), fractions[i - 1].value_or(0)) << i;
}

// Closing the screen while a linked video is written stops it: no file is made and nothing is
// left in the temporary folder.
TEST_F(PlayDiagramExportScreenRunTest, ClosingTheScreenStopsTheExportAndLeavesNothing)
{
    const QString video = TestVideos::path({640, 360, 25.0, 6.0, true});
    ASSERT_FALSE(video.isEmpty());
    const Play play = seedPlay(
        {linkTo(video, 0, 3000), linkTo(video, 1000, 4000), linkTo(video, 2000, 5000)});
    const QString fresh = QFileInfo(destination).dir().filePath(QStringLiteral("Nueva.mp4"));
    bool clipWritten = false;
    QObject observer;
    QObject::connect(ops, &DiagramModeOperations::changed, &observer, [&] {
        clipWritten = clipWritten || ops->exportRun().exportProgress.value_or(0) > 0.05;
    });
    runLinkedVideo(play, fresh);
    ASSERT_TRUE(ops->exportRun().exportInProgress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipWritten; }, 120'000));
    operations.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty())
        << leftInTemporaryFolder().join(", ").toStdString();
}

// A whole-playbook animation leaves out the plays of one step, which have no transition; the
// written result says how many it left out and why, in the singular for one.
TEST_F(PlayDiagramExportScreenRunTest, AWholePlaybookAnimationSaysWhichPlaysItLeftOut)
{
    struct Case {
        int twoStepPlays;
        int oneStepPlays;
    };
    for (const Case& c : {Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.oneStepPlays);
        PlaybookDocument library = store.persistence().defaultPlaybookLibrary();
        library.plays.clear();
        for (int index = 0; index < c.twoStepPlays + c.oneStepPlays; ++index) {
            Play play = testPlay(index < c.twoStepPlays ? 2 : 1, QStringLiteral("J%1").arg(index));
            play.id = QUuid::createUuid();
            library.plays.append(play);
        }
        ASSERT_TRUE(store.persistence().savePlaybook(library));
        host->appear();

        PlayDiagramExportConfiguration configuration;
        configuration.scope = PlayDiagramExportScope::entirePlaybook();
        configuration.format = PlayDiagramExportFormat::animatedDiagram;
        configuration.videoSettings.resolution = ExportResolution::sd;
        panels.answers = {destination};
        ops->runExport(configuration, *host->fields().drawDocument);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !ops->exportRun().exportInProgress; }, 240'000));

        const DiagramExportRunFields& run = ops->exportRun();
        EXPECT_EQ(run.exportOutcome, ExportRunOutcome::completed);
        EXPECT_EQ(run.exportStatusMessage,
                  localizedAppFormat(QStringLiteral("diagram.animacion.jugadas.omitidas.fmt"),
                                     {c.oneStepPlays}));
        const ProbedVideo probed = ProbedVideo::of(destination);
        ASSERT_TRUE(probed.readable);
        const double transition = PlayDiagramPlaybackController::transitionSeconds(0.375);
        EXPECT_NEAR(probed.videoSeconds, c.twoStepPlays * std::round(30 * transition) / 30.0,
                    1.0 / 30.0);
        ops->dismissExportProgress();
    }
}
