#include "DiagramModeOperationsFixture.h"

#include "playbook/PlayDiagramExportRunner.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

using DiagramExportRunTest = DiagramModeOperationsTest;

namespace {

PlayDiagramExportConfiguration playScope(const QUuid& playId, PlayDiagramExportFormat format)
{
    PlayDiagramExportConfiguration configuration;
    configuration.scope = PlayDiagramExportScope::play(playId);
    configuration.format = format;
    return configuration;
}

} // namespace

TEST_F(DiagramExportRunTest, CancelledOrFailedDestinationStartsNoRun)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    const auto configuration = playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram);

    ops->runExport(configuration, *fields().drawDocument);
    EXPECT_EQ(ops->exportRun(), DiagramExportRunFields{});
    EXPECT_FALSE(fields().showingPlaybookAlert);

    engine.destination = PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed);
    ops->runExport(configuration, *fields().drawDocument);
    EXPECT_EQ(ops->exportRun(), DiagramExportRunFields{});
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.no.se.pudo.exportar");
    EXPECT_EQ(fields().playbookAlertMessage,
              *PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed)
                   .localizedDescription());
    EXPECT_TRUE(engine.started.isEmpty());
}

TEST_F(DiagramExportRunTest, RunFieldsFollowStartProgressAndOutcome)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    engine.destination = QStringLiteral("/tmp/out.mp4");

    struct Row {
        std::optional<PlayDiagramExportError> error;
        std::optional<QString> status;
        std::optional<double> progress;
        std::optional<QString> path;
        QString titleKey;
    };
    const Row rows[] = {
        {std::nullopt, "Exportación finalizada.", 1.0, "/tmp/out.mp4",
         "production.exportacion.completada"},
        {PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport),
         "Error: " + *PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport)
                          .localizedDescription(),
         std::nullopt, std::nullopt, "production.exportacion.con.errores"},
    };
    for (const Row& row : rows) {
        ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram),
                       *fields().drawDocument);
        DiagramExportRunFields running = ops->exportRun();
        EXPECT_TRUE(running.exportProgressVisible);
        EXPECT_TRUE(running.exportInProgress);
        EXPECT_EQ(running.activeExportPlayName, "Cuernos");
        EXPECT_EQ(running.activeExportFormat, PlayDiagramExportFormat::animatedDiagram);
        EXPECT_EQ(running.exportProgressCaption,
                  localizedAppString("diagram.generando.animacion.diagrama"));
        EXPECT_FALSE(running.exportProgress.has_value());
        EXPECT_EQ(ops->exportProgressModalFields().statusMessage,
                  localizedAppString("diagram.preparando.animacion.diagrama"));
        EXPECT_EQ(ops->exportProgressModeTitle(), localizedAppString("diagram.exportando.video"));

        engine.progress("Generando animación del diagrama…", 0.5);
        EXPECT_EQ(ops->exportRun().exportProgress, 0.5);
        EXPECT_EQ(ops->exportRun().exportProgressCaption, "Generando animación del diagrama…");

        engine.done(row.error);
        const DiagramExportRunFields& after = ops->exportRun();
        EXPECT_FALSE(after.exportInProgress);
        EXPECT_TRUE(after.exportProgressVisible);
        EXPECT_EQ(after.exportStatusMessage, row.status);
        EXPECT_EQ(after.exportProgress, row.progress);
        EXPECT_EQ(after.exportCompletionPath, row.path);
        EXPECT_EQ(exportProgressResultTitleKey(*after.exportStatusMessage), row.titleKey);

        ops->dismissExportProgress();
        DiagramExportRunFields dismissed;
        EXPECT_EQ(ops->exportRun(), dismissed);
    }
}

TEST_F(DiagramExportRunTest, RevealShowsTheWrittenFileThenClears)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    engine.destination = QStringLiteral("/tmp/reveal.mp4");
    ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram),
                   *fields().drawDocument);
    engine.done(std::nullopt);
    ops->revealExportedFile();
    EXPECT_EQ(revealer.revealed, QStringList{"/tmp/reveal.mp4"});
    EXPECT_FALSE(ops->exportRun().exportProgressVisible);

    // After a failure there is nothing to show.
    ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram),
                   *fields().drawDocument);
    engine.done(PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed));
    ops->revealExportedFile();
    EXPECT_EQ(revealer.revealed.size(), 1);
}

TEST_F(DiagramExportRunTest, ListNameFallsBackToTheActiveDocument)
{
    seedLibrary({makePlay("Cuernos")});
    engine.destination = QStringLiteral("/tmp/x.mp4");
    ops->runExport(playScope(QUuid::createUuid(), PlayDiagramExportFormat::animatedDiagram),
                   *fields().drawDocument);
    EXPECT_FALSE(ops->exportRun().activeExportPlayName.has_value());
    EXPECT_EQ(ops->exportProgressListName(), "Biblioteca");
}

TEST_F(DiagramExportRunTest, HeaderAndSheetEntriesStartTheSameRun)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    // No playbook open in export mode: nothing happens.
    host->mutate([](DiagramModeFields& f) {
        f.workspaceMode = DiagramWorkspaceMode::exportPlaybook;
    });
    ops->exportFromHeader();
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine.prompted.isEmpty());

    const PlaybookDocument playbook = makeUserPlaybook("Rival", {plays[0].id});
    ops->openOrganizePlaybook(playbook.id);
    PlayDiagramExportConfiguration header;
    header.format = PlayDiagramExportFormat::linkedVideo;
    header.playbackSpeed = 0.5;
    ops->setExportHeaderConfiguration(header);
    host->mutate([](DiagramModeFields& f) { f.workspaceMode = DiagramWorkspaceMode::draw; });
    host->mutate([](DiagramModeFields& f) {
        f.workspaceMode = DiagramWorkspaceMode::exportPlaybook;
    });
    EXPECT_EQ(ops->exportHeaderConfiguration().format, PlayDiagramExportFormat::pdf);
    EXPECT_EQ(ops->exportHeaderConfiguration().playbackSpeed, 0.5);
    ops->exportFromHeader();
    QCoreApplication::processEvents();
    ASSERT_EQ(engine.prompted.size(), 1);
    EXPECT_EQ(engine.prompted.first().format, PlayDiagramExportFormat::pdf);

    host->mutate([](DiagramModeFields& f) { f.workspaceMode = DiagramWorkspaceMode::draw; });
    ops->openVideoExportSheet();
    ASSERT_TRUE(ops->exportSheetRequest().has_value());
    const QUuid firstRequest = ops->exportSheetRequest()->id;
    EXPECT_EQ(ops->exportSheetRequest()->initialFormat, PlayDiagramExportFormat::animatedDiagram);
    EXPECT_EQ(ops->exportSheetRequest()->availableFormats, playDiagramVideoExportFormats());
    ops->cancelExportSheet();
    ops->openVideoExportSheet();
    EXPECT_NE(ops->exportSheetRequest()->id, firstRequest);
    ops->confirmExportSheet(playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram));
    EXPECT_FALSE(ops->exportSheetRequest().has_value());
    QCoreApplication::processEvents();
    ASSERT_EQ(engine.prompted.size(), 2);
    EXPECT_EQ(engine.prompted.last().scope, PlayDiagramExportScope::play(plays[0].id));
}

// The application's engine over the run: the animation is written and the run ends as a
// success.
TEST_F(DiagramExportRunTest, TheApplicationsEngineWritesAnAnimationThroughTheRun)
{
    Play play = makePlay("Cuernos");
    PlayStep second = play.steps.first();
    second.id = QUuid::createUuid();
    second.players.first().normX = 0.2;
    play.steps.append(second);
    const QList<Play> plays = seedLibrary({play});

    const QString folder = TestEnvironment::makeTempFolder("anim");
    PlayDiagramExportRunner runner(panels, *store);
    makeOperations(&runner);
    PlayDiagramExportConfiguration configuration =
        playScope(plays[0].id, PlayDiagramExportFormat::animatedDiagram);
    configuration.playbackSpeed = 10.0;
    configuration.videoSettings.resolution = ExportResolution::sd;

    panels.answers = {folder + "/cuernos.mp4"};
    ops->runExport(configuration, *fields().drawDocument);
    EXPECT_EQ(panels.saveRequests.last().proposedFileName, "Biblioteca_Cuernos_animacion.mp4");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ops->exportRun().exportInProgress; }, 60000));
    EXPECT_EQ(ops->exportRun().exportStatusMessage, "Exportación finalizada.");
    EXPECT_GT(QFileInfo(folder + "/cuernos.mp4").size(), 0);

    ops.reset();
}

// The run ends as the engine's outcome says: "Exportación finalizada." only when every clip was
// written, a partial export with the count of clips left out, a failure or a cancel.
TEST_F(DiagramExportRunTest, TheRunEndsWithTheEnginesOutcome)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    engine.destination = QStringLiteral("/tmp/out.mp4");
    const auto failure = PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed);
    const auto cancelled = PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    struct Row {
        DiagramExportRunResult result;
        ExportRunOutcome outcome;
        QString status;
        std::optional<QString> path;
        QString titleKey;
        bool revealDisabled;
    };
    const Row rows[] = {
        {DiagramExportRunResult::written(), ExportRunOutcome::completed, "Exportación finalizada.",
         "/tmp/out.mp4", "production.exportacion.completada", false},
        {DiagramExportRunResult::written(2), ExportRunOutcome::partial,
         localizedAppFormat("diagram.exportacion.parcial.clips.omitidos.fmt", {2}),
         "/tmp/out.mp4", "production.exportacion.con.errores", false},
        {DiagramExportRunResult::ended(failure), ExportRunOutcome::failed,
         "Error: " + *failure.localizedDescription(), std::nullopt,
         "production.exportacion.con.errores", true},
        {DiagramExportRunResult::ended(cancelled), ExportRunOutcome::cancelled,
         "Error: " + localizedAppString("production.exportacion.cancelada"), std::nullopt,
         "production.exportacion.cancelada", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status.toStdString());
        ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::linkedVideo),
                       *fields().drawDocument);
        engine.finish(row.result);
        const DiagramExportRunFields& run = ops->exportRun();
        EXPECT_FALSE(run.exportInProgress);
        EXPECT_EQ(run.exportOutcome, row.outcome);
        EXPECT_EQ(run.exportStatusMessage, row.status);
        EXPECT_EQ(run.exportCompletionPath, row.path);
        const ExportProgressFields modal = ops->exportProgressModalFields();
        EXPECT_EQ(modal.outcome, row.outcome);
        EXPECT_EQ(exportProgressResultTitleKey(modal.statusMessage, modal.outcome), row.titleKey);
        EXPECT_EQ(exportProgressRevealDisabled(modal.statusMessage, modal.outcome),
                  row.revealDisabled);
        ops->dismissExportProgress();
        EXPECT_EQ(ops->exportRun(), DiagramExportRunFields{});
    }
}

// A cancel stops the engine's export and ends the run as cancelled; the operations going with
// their window stop a running export too, and only a running one.
TEST_F(DiagramExportRunTest, ACancelOrClosingTheWindowStopsTheRunningExport)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    engine.destination = QStringLiteral("/tmp/out.mp4");
    ops->cancelExport();
    EXPECT_EQ(engine.cancels, 0);

    ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::linkedVideo),
                   *fields().drawDocument);
    ops->cancelExport();
    EXPECT_EQ(engine.cancels, 1);
    EXPECT_FALSE(ops->exportRun().exportInProgress);
    EXPECT_EQ(ops->exportRun().exportOutcome, ExportRunOutcome::cancelled);
    EXPECT_FALSE(ops->exportRun().exportCompletionPath.has_value());

    ops->dismissExportProgress();
    ops.reset();
    EXPECT_EQ(engine.cancels, 1);
    makeOperations();
    ops->runExport(playScope(plays[0].id, PlayDiagramExportFormat::linkedVideo),
                   *fields().drawDocument);
    ops.reset();
    EXPECT_EQ(engine.cancels, 2);
}
