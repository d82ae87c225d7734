#include "WholeRoad.h"

#include "app/HomeCards.h"
#include "app/StartScreen.h"
#include "editor/EditorExportSheets.h"
#include "editor/EditorScreen.h"
#include "platform/media/MediaPlayer.h"
#include "production/DazudadureView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "projection/ProjectionView.h"
#include "support/ExportReadBack.h"
#include "ui/UiWidgets.h"

#include <QTableView>

#include <algorithm>
#include <cmath>

TEST_F(WholeRoad, ANewAnalysisIsTaggedByShortcutAndLandsOnDiskAndAtHome)
{
    ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
    ASSERT_NE(workspace, nullptr);
    MarkingWorkspaceSession& session = workspace->session();
    ASSERT_TRUE(waitUntil([&] { return session.isVideoReadyForPlayback(); }));
    session.markPlayerSurfaceReady(*store); // the viewer's surface shows the video

    QWidget* window = view->window();
    QTest::keyClick(window, Qt::Key_I);
    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return store->player()->currentTimeSeconds() > 4.5; }));
    QTest::keyClick(window, Qt::Key_A);
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->marks()[0].tOutMs, 5000);

    // Home: the marking save wrote the analysis, and the counters count it.
    controller().returnToStartFromMarking();
    store->drainPendingSaves();
    const QStringList files = filesIn(persistence->analysisFolder());
    ASSERT_EQ(files.size(), 1);
    const AnalysisSnapshot saved =
        persistence
            ->decodeAnalysisPayload(readFile(persistence->analysisFolder() + "/" + files[0]),
                                    files[0])
            .snapshot;
    EXPECT_EQ(saved.marks.size(), 1);
    ASSERT_TRUE(saved.markingState);
    EXPECT_FALSE(session.hasKeyMonitor());
    settle();
    StartScreen* home = view->startScreen();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->statsGrid()->analysesCard()->value(), 1);
    EXPECT_EQ(home->analysisCards().size(), 1);

    // Resume from the card opens it again, marks and all.
    QTest::mouseClick(home->analysisCards()[0]->openButton(), Qt::LeftButton);
    // The analysis is read on a worker before the workspace opens.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller().currentScreen() == ContentScreen::marking; }, 10000));
    EXPECT_EQ(store->marks().size(), 1);
    EXPECT_EQ(workspace->viewModel().actions().size(), 1);
}

TEST_F(WholeRoad, AFileThatIsNoVideoIsNamedAndTheWindowStaysHome)
{
    showView();
    const QString notVideo = root + "/Notas.mp4";
    writeFile(notVideo, "esto no es un video");
    chooser.openAnswers = {notVideo};
    controller().pickerNewAnalysis();
    ASSERT_TRUE(waitUntil([&] { return failure().has_value(); }));
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.video"));
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("Notas.mp4: ")));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->player());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

// An XML export of a video imported after another analysis of that video had its production
// open. The media list keeps one analysis per video name: with no actions the import holds the
// name, with more than the import's the first analysis does, and either way the import's
// production finds its video.
TEST_F(WholeRoad, AnImportedAnalysisFindsItsVideoAfterAProductionOfAnotherOfThatVideo)
{
    for (int actions : {0, 3}) {
        SCOPED_TRACE(actions);
        SetUp();
        services.importers = &realImporters;
        // An analysis of the video, and its production opened and left.
        ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
        tag(actions);
        ASSERT_NO_FATAL_FAILURE(makeProductionAndGoHome());
        importTheExportAndCheckItsProduction();
    }
}

void WholeRoad::importTheExportAndCheckItsProduction()
{
    // An export of the same video with one instance inside it and one past its end: FIBA, and
    // the warning about the second.
    const QString xml = root + "/Partido.xml";
    writeFile(xml, "<file><ALL_INSTANCES>"
                   "<instance><start>5</start><end>9</end><code>Ataque</code></instance>"
                   "<instance><start>500</start><end>510</end><code>Ataque</code></instance>"
                   "</ALL_INSTANCES></file>");
    chooser.openAnswers = {xml, videoPath};
    prompter.answers = {0, 0};
    controller().pickerImportXML();
    ASSERT_TRUE(reaches(ContentScreen::marking));
    ASSERT_EQ(prompter.asked.size(), 2);
    ASSERT_EQ(store->marks().size(), 2);
    click(QStringLiteral("markingProductionButton"));
    ASSERT_TRUE(reaches(ContentScreen::production));

    // The header and the clips name the video.
    auto* screen = qobject_cast<DazudadureView*>(view->currentScreenWidget());
    ASSERT_NE(screen, nullptr);
    const QString videoName = QFileInfo(videoPath).completeBaseName();
    auto* title = screen->findChild<ElidedLabel*>(QStringLiteral("productionTitle"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), videoName);
    auto* clips = screen->findChild<QTableView*>(QStringLiteral("quillmere.production.items"));
    ASSERT_NE(clips, nullptr);
    ASSERT_EQ(clips->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(clips->model()->index(row, int(ProductionItemsColumn::video)).data().toString(),
                  videoName)
            << "row " << row;
    }

    // The projection plays the clip inside the video from its in point.
    click(QStringLiteral("projectionButton"));
    ASSERT_TRUE(reaches(ContentScreen::projection));
    auto* projection = view->findChild<ProjectionView*>(QStringLiteral("projectionScreen"));
    ASSERT_NE(projection, nullptr);
    const ProjectionViewController& shown = projection->controller();
    const auto ready = [&] {
        return shown.player() &&
               shown.player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay;
    };
    ASSERT_TRUE(waitUntil([&] { return shown.videoLoadIssue() || ready(); }));
    ASSERT_FALSE(shown.videoLoadIssue().has_value()) << "told the video cannot be found";
    EXPECT_EQ(shown.activeProjectionVideoURL(), QUrl::fromLocalFile(videoPath));
    const QList<ProductionItem>& items = shown.filteredItems();
    const auto current = std::find_if(items.begin(), items.end(), [&](const ProductionItem& item) {
        return item.id == shown.currentClipItemId();
    });
    ASSERT_NE(current, items.end());
    ASSERT_TRUE(current->markId.has_value());
    const std::optional<Mark> clip = store->markWithId(*current->markId);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->tInMs, 5000);
    EXPECT_TRUE(
        waitUntil([&] { return std::abs(shown.player()->currentTimeSeconds() - 5.0) < 0.1; }));
}

// A tagged match and another tool's XML of the same video: the media list keeps one analysis
// per video name (the one with more actions), and an editor project holding a clip of each
// previews and exports both, whichever the list kept.
TEST_F(WholeRoad, AnEditorProjectPlaysAndExportsAClipOfEachOfTwoAnalysesOfOneVideo)
{
    for (const auto& [tagged, imported] : {std::pair{3, 1}, std::pair{1, 3}}) {
        SCOPED_TRACE(testing::Message() << tagged << " tagged, " << imported << " imported");
        SetUp();
        services.importers = &realImporters;
        EditorScreenServices editorServices;
        editorServices.playerFactory = playerFactory.get();
        editorServices.persistence = persistence.get();
        screens->setEditorServices(editorServices);
        ASSERT_NO_FATAL_FAILURE(startAnAnalysisOfTheVideo());
        ASSERT_NO_FATAL_FAILURE(tag(tagged));
        const QUuid taggedMedia = store->currentMedia()->id;
        click(QStringLiteral("markingHomeButton"));
        ASSERT_TRUE(reaches(ContentScreen::start));
        QUuid importedMedia;
        ASSERT_NO_FATAL_FAILURE(importXml(imported, importedMedia));
        ASSERT_NE(importedMedia, taggedMedia);
        ASSERT_EQ(store->mediaItems().size(), 1) << "one analysis per video name";

        // Of the tagged analysis 1-2 s at 0, of the imported one 5-7 s after it.
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Dos analisis");
        EditorTrack track;
        track.id = QUuid::createUuid();
        for (const auto& [media, position, in, out] :
             {std::tuple{taggedMedia, 0, 1000, 2000},
              std::tuple{importedMedia, 1000, 5000, 7000}}) {
            EditorClip clip;
            clip.id = QUuid::createUuid();
            clip.mediaId = media;
            clip.positionMs = position;
            clip.tInMs = in;
            clip.tOutMs = out;
            track.clips.append(clip);
        }
        project.videoTracks.append(track);
        EditorScreen* screen = nullptr;
        ASSERT_NO_FATAL_FAILURE(openEditor(project, screen));
        EditorView& editor = screen->editor();
        const auto frameShown = [&] {
            AppStatePlayer* player = editor.previewPlayer();
            if (!player || !player->mediaPlayer())
                return -1;
            return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
        };
        // The counter video runs at 25 frames a second.
        for (const auto& [at, frame] : {std::pair{0, 25}, std::pair{1500, 137}}) {
            editor.seekTimeline(at);
            EXPECT_TRUE(waitUntil([&] { return frameShown() == frame; }, 20000))
                << "at " << at << " ms: frame " << frameShown();
        }

        const QString output = root + "/Dos analisis.mp4";
        screen->setSavePanel(
            [&](QWidget*, const QString&, const QString&, auto done) { done(output); });
        click(QStringLiteral("editorExportButton"));
        ASSERT_TRUE(waitUntil([&] { return screen->exportSheet() != nullptr; }));
        qobject_cast<ExportDialogView*>(screen->exportSheet())->chooseButton()->click();
        ASSERT_TRUE(waitUntil([&] { return editor.exportProgress() >= 1.0; }, 60000));
        EXPECT_TRUE(editor.exportStatusMessage().startsWith(
            localizedAppString(QStringLiteral("editor.export.completada")) + QLatin1Char('\n')))
            << editor.exportStatusMessage().toStdString();
        const QList<int> frames = ExportReadBack::frameCounters(output);
        EXPECT_TRUE(frames.contains(25) && frames.contains(49)) << "the tagged analysis's clip";
        EXPECT_TRUE(frames.contains(125) && frames.contains(174)) << "the imported one's";
        screens->setEditorServices({});
    }
}
