#include "ShellFixture.h"

#include "app/StartScreen.h"

#include <QMessageBox>
#include <QSignalSpy>

namespace {

class RootNavigation : public ShellFixture {
protected:
    // An analysis open on the marking screen, its marks in the store.
    AnalysisSnapshot openOnMarking(int marks = 2)
    {
        const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Partido.mp4"), marks);
        store->reloadAnalysisStore();
        controller().enterMarking(snapshot.media.id, false, false);
        settle();
        return snapshot;
    }

    QString analysisFile() const { return persistence->analysisFolder() + "/Partido.ay"; }

    AnalysisSnapshot readAnalysis() const
    {
        return persistence->decodeAnalysisPayload(readFile(analysisFile()), "Partido.ay").snapshot;
    }
};

} // namespace

TEST_F(RootNavigation, LaunchShowsHomeWiresTheMarkingOnceAndListens)
{
    defaults->setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), false);
    showView();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_NE(view->startScreen(), nullptr);
    EXPECT_EQ(markingLog->wirings, 1);
    EXPECT_TRUE(wifi.listening);
    EXPECT_TRUE(store->isProfileSetupPresented());
    ASSERT_NE(view->presentedDialog(ContentView::Piece::profileSetup), nullptr);
    // The default panel lies in the panel folder after launch.
    EXPECT_EQ(persistence->listButtonLayouts().size(), 1);
    view->hide();
    view->show();
    EXPECT_EQ(markingLog->wirings, 1);
}

TEST_F(RootNavigation, TheWiringHandsMarksToTheStoreAndAnswersCourtQuestions)
{
    const AnalysisSnapshot snapshot = openOnMarking(1);
    controller().handleAppear();
    ASSERT_TRUE(marking->wiring.onPersist);
    marking->viewState.stageRawValue = QStringLiteral("Listo para marcar");
    PersistenceEvent event;
    event.id = QUuid::createUuid();
    event.categoryName = QStringLiteral("Ataque");
    event.startMs = 1000;
    event.endMs = 2000;
    marking->wiring.onPersist(event);
    EXPECT_EQ(store->marks().size(), 2);
    ASSERT_TRUE(store->latestMarkingState());
    EXPECT_EQ(store->latestMarkingState()->stageRawValue, QStringLiteral("Listo para marcar"));
    EXPECT_EQ(markingLog->diagramLinks, 1);

    // Both coordinates make a set court position; one of them does not.
    const QUuid markId = snapshot.marks[0].id;
    EXPECT_FALSE(marking->wiring.courtCoordinatesAlreadySetForMark(markId));
    marking->wiring.onCourtCoordinatesCommit(markId, 0.25, 1.5);
    EXPECT_TRUE(marking->wiring.courtCoordinatesAlreadySetForMark(markId));
    EXPECT_EQ(store->markWithId(markId)->courtNormY, 1.0);
    Mark half = *store->markWithId(markId);
    half.courtNormY.reset();
    store->replaceMarkAtIndex(0, half);
    EXPECT_FALSE(marking->wiring.courtCoordinatesAlreadySetForMark(markId));
    EXPECT_FALSE(marking->wiring.courtCoordinatesAlreadySetForMark(QUuid::createUuid()));
}

TEST_F(RootNavigation, ReturningHomeSavesEmptiesTheWorkspaceAndReloadsTheLists)
{
    const AnalysisSnapshot snapshot = openOnMarking();
    QSignalSpy reloads(&controller(), &ContentController::productionsReloadTokenChanged);
    marking->viewState.currentCategory = QStringLiteral("Defensa");
    DynamicButtonPalette palette;
    palette.lastSeasonFilter = QStringLiteral("2024");
    marking->palette = palette;
    const int resets = markingLog->viewModelResets;

    controller().returnToStartFromMarking();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->currentMedia());
    EXPECT_GT(markingLog->viewModelResets, resets);
    EXPECT_GE(markingLog->pickerResets, 1);
    EXPECT_GE(reloads.count(), 1);
    // The analysis file holds the view state and the palette of the session.
    const AnalysisSnapshot written = readAnalysis();
    ASSERT_TRUE(written.markingState);
    EXPECT_EQ(written.markingState->currentCategory, QStringLiteral("Defensa"));
    ASSERT_TRUE(written.dynamicButtonPalette);
    EXPECT_EQ(written.dynamicButtonPalette->lastSeasonFilter, QStringLiteral("2024"));
    EXPECT_EQ(store->mediaItems().size(), 1);
    Q_UNUSED(snapshot);
}

TEST_F(RootNavigation, GoingToProductionTwiceStartsOneOpeningBehindTheLoadingCard)
{
    showView();
    const AnalysisSnapshot snapshot = openOnMarking();
    marking->viewState.currentCategory = QStringLiteral("Transicion");
    controller().goToProductionFromMarking();
    controller().goToProductionFromMarking();
    EXPECT_TRUE(controller().productionTransitionInProgress());
    ASSERT_NE(view->loadingOverlay(), nullptr);
    settle();
    EXPECT_FALSE(controller().productionTransitionInProgress());
    EXPECT_EQ(view->loadingOverlay(), nullptr);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(controller().productionReturnDestination(),
              ProductionReturnDestination::marking(snapshot.media.id));
    // The marking save ran first: the analysis holds the view state of the moment it was left.
    EXPECT_EQ(readAnalysis().markingState->currentCategory, QStringLiteral("Transicion"));
    // Written once, after loading, by the store's writer (which a loaded machine may keep a
    // while): one production file of that video.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !filesIn(persistence->productionFolder()).isEmpty(); }, 5000));
    EXPECT_EQ(filesIn(persistence->productionFolder()), QStringList{"Partido.pr"});

    // Back lands on the marking screen of the same analysis.
    controller().leaveProductionScreen();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->currentMedia()->id, snapshot.media.id);
}

TEST_F(RootNavigation, GoingToProductionWithoutAnAnalysisOnlySaves)
{
    controller().setCurrentScreen(ContentScreen::marking);
    controller().goToProductionFromMarking();
    settle();
    EXPECT_FALSE(controller().productionTransitionInProgress());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_TRUE(controller().productionReturnDestination().isHome());
}

TEST_F(RootNavigation, ProjectionReturnsToTheProductionItCameFrom)
{
    writeProduction(QStringLiteral("Suelta.pr"), QStringLiteral("Suelta"));
    controller().openProductionFileFromHome(persistence->productionFolder() + "/Suelta.pr");
    ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
    controller().openProjectionFromProduction();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::projection);
    controller().returnFromProjection();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_FALSE(controller().projectionReturnToProduction());
    // Back from a production opened at home goes home with nothing open.
    controller().leaveProductionScreen();
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->activeProductionCustomName());
    // A projection opened from home returns home.
    controller().setCurrentScreen(ContentScreen::projection);
    controller().returnFromProjection();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

TEST_F(RootNavigation, TheBackgroundSavesTheShownScreensWork)
{
    // Marking: the analysis file is written with the latest view state.
    openOnMarking();
    marking->viewState.currentCategory = QStringLiteral("Rebote");
    controller().handleScenePhaseChange(ScenePhase::background);
    EXPECT_EQ(wifi.stops, 1);
    EXPECT_EQ(readAnalysis().markingState->currentCategory, QStringLiteral("Rebote"));
    controller().handleScenePhaseChange(ScenePhase::active);
    EXPECT_TRUE(wifi.listening);

    // Home: nothing is written.
    controller().returnToStartFromMarking();
    const QByteArray before = readFile(analysisFile());
    QFile::remove(analysisFile());
    controller().handleScenePhaseChange(ScenePhase::background);
    EXPECT_FALSE(QFile::exists(analysisFile()));
    writeFile(analysisFile(), before);

    // Production: the production file is written.
    writeProduction(QStringLiteral("Suelta.pr"), QStringLiteral("Suelta"));
    controller().openProductionFileFromHome(persistence->productionFolder() + "/Suelta.pr");
    QFile::remove(persistence->productionFolder() + "/Suelta.pr");
    store->setManualLists(store->manualLists()); // something to write
    controller().handleScenePhaseChange(ScenePhase::background);
    EXPECT_TRUE(QFile::exists(persistence->productionFolder() + "/Suelta.pr"));
}

TEST_F(RootNavigation, MarksChangedElsewhereResyncOnlyTheMarkingScreen)
{
    notifications.post(AppState::marksExternallyMutatedNotification);
    EXPECT_EQ(markingLog->markRestores, 0);

    openOnMarking();
    const int restores = markingLog->markRestores;
    marking->clipTagging = true;
    marking->selected = 2;
    marking->nextSegment = 4;
    marking->segmentStartMs = 12500;
    notifications.post(AppState::marksExternallyMutatedNotification);
    EXPECT_EQ(markingLog->markRestores, restores + 1);
    ASSERT_EQ(markingLog->segmentSelections.size(), 1);
    EXPECT_EQ(markingLog->segmentSelections[0], std::optional<qsizetype>(2));
    EXPECT_EQ(markingLog->seeks, QList<double>{12.5});
}

TEST_F(RootNavigation, TheRoughCutsRequestGoesToProductionOnlyFromMarking)
{
    for (ContentScreen screen : {ContentScreen::start, ContentScreen::editor,
                                 ContentScreen::diagram, ContentScreen::projection}) {
        controller().setCurrentScreen(screen);
        notifications.post(AppState::goToProductionFromMarkingNotification);
        EXPECT_FALSE(controller().productionTransitionInProgress());
    }
    openOnMarking();
    notifications.post(AppState::goToProductionFromMarkingNotification);
    EXPECT_TRUE(controller().productionTransitionInProgress());
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
}

TEST_F(RootNavigation, ANewRelinkRequestRunsTheMissingVideosCheck)
{
    QList<std::optional<MissingVideoPair>> checks;
    QList<MissingVideoPair> answer;
    services.refreshProductionVideoResolution = [&](const std::optional<MissingVideoPair>& focus) {
        checks.append(focus);
        return answer;
    };
    showView();
    const QUuid session = controller().missingVideosOverlaySession();
    const QUuid nonce = QUuid::createUuid();
    store->setMissingVideosRelinkNonce(nonce);
    EXPECT_EQ(checks.size(), 1);
    EXPECT_EQ(controller().missingVideosOverlaySession(), session);
    EXPECT_EQ(view->missingVideosOverlay(), nullptr);
    store->setMissingVideosRelinkNonce(std::nullopt);
    EXPECT_EQ(checks.size(), 1);

    answer = {{QUuid::createUuid(), QStringLiteral("Perdido.mp4")}};
    store->setMissingVideosRelinkNonce(QUuid::createUuid());
    EXPECT_TRUE(controller().showMissingProductionVideosModal());
    EXPECT_NE(controller().missingVideosOverlaySession(), session);
    ASSERT_NE(view->missingVideosOverlay(), nullptr);
    EXPECT_EQ(view->missingVideosOverlay()->geometry(), view->rect());
    controller().setShowMissingProductionVideosModal(false);
    EXPECT_EQ(view->missingVideosOverlay(), nullptr);
}

TEST_F(RootNavigation, TheFailureAlertShowsKeysInTheLanguageAndClearsWhenClosed)
{
    showView();
    struct Row {
        QString title;
        QString shown;
    };
    for (const Row& row :
         {Row{"app.no.se.pudo.abrir.la.produccion", "Couldn't open the production"},
          Row{"No se pudo guardar el proyecto de editor",
              "No se pudo guardar el proyecto de editor"}}) {
        store->setPersistenceFailureAlert(
            PersistenceFailureAlert{QUuid::createUuid(), row.title, "Partido.pr: roto"});
        auto* box =
            qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::failureAlert));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), row.shown);
        EXPECT_EQ(box->informativeText(), QStringLiteral("Partido.pr: roto"));
        box->buttons().constFirst()->click();
        EXPECT_FALSE(store->persistenceFailureAlert());
    }
    // Escape closes it too.
    store->setPersistenceFailureAlert(PersistenceFailureAlert{QUuid::createUuid(), "x", "y"});
    QTest::keyClick(view->presentedDialog(ContentView::Piece::failureAlert), Qt::Key_Escape);
    EXPECT_FALSE(store->persistenceFailureAlert());
}

TEST_F(RootNavigation, AnImportRunningShowsItsCardOverAProductionOpening)
{
    showView();
    openOnMarking();
    importers.presentation.reset();
    controller().goToProductionFromMarking();
    controller().startPresentationImport(root + "/a.pre", std::nullopt);
    ASSERT_NE(view->loadingOverlay(), nullptr);
    EXPECT_TRUE(view->loadingOverlay()->findChild<QLabel*>() != nullptr);
    const QList<QLabel*> labels = view->loadingOverlay()->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Importing production")))
        << texts.join('|').toStdString();
    QTRY_VERIFY(!controller().nacImportInProgress());
}

TEST_F(RootNavigation, LeavingTheEditorForgetsItsProject)
{
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Montaje");
    persistence->saveEditorProject(project);
    controller().openEditorProject(persistence->editorProjectFileURL(project));
    ASSERT_EQ(controller().currentScreen(), ContentScreen::editor);
    ASSERT_TRUE(controller().selectedEditorProject());
    controller().leaveEditor();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(controller().selectedEditorProject());
    EXPECT_TRUE(controller().editorMarks().isEmpty());
}
