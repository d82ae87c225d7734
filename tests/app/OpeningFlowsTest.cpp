#include "ShellFixture.h"

#include "support/ScopedInterfaceLanguage.h"

#include <functional>

namespace {

class OpeningFlows : public ShellFixture {
protected:
    AnalysisSnapshot saveWithPalette(const QString& name, int marks, bool withPalette)
    {
        AnalysisSnapshot snapshot = saveAnalysis(name, marks);
        if (withPalette) {
            DynamicButtonPalette palette;
            palette.lastTeamFilter = QStringLiteral("Juvenil");
            snapshot.dynamicButtonPalette = palette;
            persistence->saveAnalysis(snapshot, std::nullopt);
        }
        store->reloadAnalysisStore();
        return snapshot;
    }
};

} // namespace

TEST_F(OpeningFlows, TheSwitchPromptComesOnlyWhenMarkingAnotherAnalysisWithMarks)
{
    const AnalysisSnapshot first = saveAnalysis(QStringLiteral("Uno.mp4"), 3);
    const AnalysisSnapshot second = saveAnalysis(QStringLiteral("Dos.mp4"), 1);
    store->reloadAnalysisStore();

    // From home and for the analysis already shown, nobody is asked.
    controller().requestAnalysisOpen(first.media.id, false);
    settle();
    controller().requestAnalysisOpen(first.media.id, false);
    settle();
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(store->currentMedia()->id, first.media.id);

    // Cancelled: the analysis on screen stays as it was.
    prompter.answers = {1};
    controller().requestAnalysisOpen(second.media.id, false);
    settle();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].informativeText,
              QStringLiteral("The open analysis has 3 marks. It will be saved before the other "
                             "one opens."));
    EXPECT_EQ(prompter.asked[0].buttons, (QStringList{"Save and Continue", "Cancel"}));
    EXPECT_EQ(store->currentMedia()->id, first.media.id);
    EXPECT_EQ(store->marks().size(), 3);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);

    // Accepted: saved, emptied, and the other analysis opens.
    const int resets = markingLog->viewModelResets;
    prompter.answers = {0};
    controller().requestAnalysisOpen(second.media.id, false);
    settle();
    EXPECT_EQ(store->currentMedia()->id, second.media.id);
    EXPECT_GT(markingLog->viewModelResets, resets);
    EXPECT_EQ(prompter.asked.size(), 2);

    // An analysis without marks is left without asking.
    Mark onlyMark = store->marks()[0];
    store->setMarks({});
    controller().requestAnalysisOpen(first.media.id, false);
    settle();
    EXPECT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(store->currentMedia()->id, first.media.id);
    Q_UNUSED(onlyMark);
}

TEST_F(OpeningFlows, AVideoWithAnAnalysisOffersToOpenIt)
{
    const AnalysisSnapshot existing = saveAnalysis(QStringLiteral("Liga.mp4"), 4);
    store->reloadAnalysisStore();
    prompter.answers = {1};
    controller().startNewAnalysis(root + "/videos/Liga.mp4");
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].style, PromptRequest::Style::warning);
    EXPECT_EQ(prompter.asked[0].messageText,
              QStringLiteral("There is already an analysis of this video"));
    EXPECT_EQ(prompter.asked[0].informativeText,
              QStringLiteral("“Liga.mp4” already has an analysis with 4 marks. There can be only "
                             "one analysis per video."));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->currentMedia());

    prompter.answers = {0};
    controller().startNewAnalysis(root + "/videos/Liga.mp4");
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->currentMedia()->id, existing.media.id);
}

TEST_F(OpeningFlows, EnteringMarkingTurnsCourtPositionsOnWhenTheAnalysisSaysSo)
{
    AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Pista.mp4"));
    snapshot.courtCoordinatesEnabled = true;
    persistence->saveAnalysis(snapshot, std::nullopt);
    const AnalysisSnapshot plain = saveAnalysis(QStringLiteral("Llano.mp4"));
    store->reloadAnalysisStore();
    controller().enterMarking(snapshot.media.id, false, false);
    settle();
    EXPECT_TRUE(marking->courtCoordinates);
    EXPECT_EQ(store->analysisSnapshotForMediaId(snapshot.media.id)->courtCoordinatesEnabled, true);
    controller().enterMarking(plain.media.id, false, false);
    settle();
    EXPECT_FALSE(marking->courtCoordinates);
}

// An analysis opened with the default viewer placement keeps the systems and players of its
// palette: the marking save that follows writes the palette it had, not an empty one.
TEST_F(OpeningFlows, APaletteSavedWithTheAnalysisAlwaysComesBack)
{
    struct Row {
        bool withPalette;
        bool defaultPlacement;
        bool expectRestoredPalette;
        bool expectReset;
    };
    for (const Row row : {Row{true, true, true, false}, Row{true, false, true, false},
                          Row{false, true, false, true}, Row{false, false, false, false}}) {
        SetUp();
        const AnalysisSnapshot snapshot =
            saveWithPalette(QStringLiteral("Paleta.mp4"), 2, row.withPalette);
        controller().enterMarking(snapshot.media.id, false, row.defaultPlacement);
        settle();
        EXPECT_EQ(markingLog->pickerResets, row.expectReset ? 1 : 0);
        const bool restoredPalette =
            !markingLog->pickerRestores.isEmpty() && markingLog->pickerRestores.last().has_value();
        EXPECT_EQ(restoredPalette, row.expectRestoredPalette);
        EXPECT_EQ(store->useDefaultMarkingViewerPlacementOnNextWorkspaceOpen, row.defaultPlacement);

        controller().returnToStartFromMarking();
        const AnalysisSnapshot written = *persistence->findAnalysisForVideo(snapshot.media.id);
        EXPECT_EQ(written.dynamicButtonPalette.has_value() &&
                      written.dynamicButtonPalette->lastTeamFilter == QStringLiteral("Juvenil"),
                  row.withPalette);
        markingLog = std::make_shared<RecordingMarking::Log>();
    }
}

TEST_F(OpeningFlows, TheMarkingViewModelFollowsTheSavedStateOrTheMarks)
{
    struct Row {
        int marks;
        bool savedState;
        int stateRestores;
        int markRestores;
        int resets;
    };
    for (const Row row : {Row{0, false, 0, 0, 1}, Row{3, false, 0, 1, 0}, Row{3, true, 1, 0, 0}}) {
        SetUp();
        AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Estado.mp4"), row.marks);
        if (row.savedState) {
            snapshot.markingState = MarkingViewState{};
            persistence->saveAnalysis(snapshot, std::nullopt);
        }
        store->reloadAnalysisStore();
        controller().enterMarking(snapshot.media.id, false, false);
        settle();
        EXPECT_EQ(markingLog->stateRestores, row.stateRestores) << row.marks << row.savedState;
        EXPECT_EQ(markingLog->markRestores, row.markRestores) << row.marks << row.savedState;
        EXPECT_EQ(markingLog->viewModelResets, row.resets) << row.marks << row.savedState;
        markingLog = std::make_shared<RecordingMarking::Log>();
    }
}

TEST_F(OpeningFlows, ChosenProductionFilesOpenByTheirKind)
{
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Final.mp4"), 2);
    store->reloadAnalysisStore();
    const QString tied =
        writeProduction(QStringLiteral("Final.pr"), std::nullopt, analysis.media.id);
    const QString standalone =
        writeProduction(QStringLiteral("Resumen.pr"), QStringLiteral("Resumen"));

    controller().openChosenFile(standalone, FileSelectionType::production);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Resumen"));
    controller().leaveProductionScreen();
    settle();

    controller().openChosenFile(tied, FileSelectionType::production);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->activeProductionMediaId(), analysis.media.id);
    EXPECT_TRUE(controller().productionReturnDestination().isHome());
}

TEST_F(OpeningFlows, FilesThatAreNotWhatTheyClaimEndInTheFailureAlert)
{
    struct Row {
        QString fileName;
        QByteArray bytes;
        FileSelectionType type;
        QString title;
    };
    importers.payloadKind = ShellImporters::ChalkvanePayloadKind::ownAnalysisDocument;
    const AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Real.mp4"));
    const QByteArray productionBytes = readFile(writeProduction("P.pr", QStringLiteral("P")));
    const QList<Row> rows = {
        {"Roto.pr", "{\"manualLists\": [", FileSelectionType::production,
         "app.no.se.pudo.abrir.la.produccion"},
        {"Analisis.pr", readFile(persistence->analysisFolder() + "/Real.ay"),
         FileSelectionType::production, "app.no.se.pudo.abrir.la.produccion"},
        {"Produccion.ay", productionBytes, FileSelectionType::analysis,
         "app.no.se.pudo.abrir.el.analisis"},
        {"Nada.ay", "{\"hola\": 1}", FileSelectionType::analysis,
         "app.no.se.pudo.abrir.el.analisis"},
        {"Vacio.ay", "", FileSelectionType::analysis, "app.no.se.pudo.abrir.el.analisis"},
    };
    for (const Row& row : rows) {
        const QString path = root + "/elsewhere/" + row.fileName;
        writeFile(path, row.bytes);
        store->setPersistenceFailureAlert(std::nullopt);
        const QStringList before = filesIn(persistence->productionFolder());
        controller().openChosenFile(path, row.type);
        ASSERT_TRUE(failure()) << row.fileName.toStdString();
        EXPECT_EQ(failure()->title, row.title);
        EXPECT_TRUE(failure()->message.startsWith(row.fileName + ": "))
            << failure()->message.toStdString();
        EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
        EXPECT_EQ(filesIn(persistence->productionFolder()), before);
        EXPECT_TRUE(chooser.opened.isEmpty());
    }
    Q_UNUSED(analysis);
    // A file that can't be read at all is reported the same way.
    store->setPersistenceFailureAlert(std::nullopt);
    controller().openChosenFile(root + "/missing.pr", FileSelectionType::production);
    ASSERT_TRUE(failure());
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("missing.pr: ")));
}

TEST_F(OpeningFlows, AProductionFromAnAnalysisFileRunsTheRelinkCheck)
{
    AnalysisSnapshot analysis =
        saveAnalysis(QStringLiteral("Movido.mp4"), 2, root + "/gone/Movido.mp4");
    const QString file = root + "/elsewhere/Movido.ay";
    writeFile(file, readFile(persistence->analysisFolder() + "/Movido.ay"));
    int checks = 0;
    services.refreshProductionVideoResolution = [&](const std::optional<MissingVideoPair>&) {
        ++checks;
        return QList<MissingVideoPair>{};
    };
    controller().createProductionFromAnalysisFile(file);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->activeProductionMediaId(), analysis.media.id);
    EXPECT_TRUE(store->missingVideosRelinkNonce());
    EXPECT_EQ(checks, 1);
}

// An older copy of an analysis kept elsewhere (an export, a backup) makes the production of the
// analysis in the library; it never takes the library analysis's place.
TEST_F(OpeningFlows, AProductionFromAnOlderCopyOfAnAnalysisKeepsTheLibrarysAnalysis)
{
    AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Partido.mp4"), 2);
    const QString copy = root + "/elsewhere/Partido.ay";
    writeFile(copy, readFile(persistence->analysisFolder() + "/Partido.ay"));
    for (int i = 0; i < 3; ++i) {
        Mark mark = analysis.marks[0];
        mark.id = QUuid::createUuid();
        mark.tInMs = 10000 + 1000 * i;
        mark.tOutMs = mark.tInMs + 500;
        analysis.marks.append(mark);
    }
    persistence->saveAnalysis(analysis, std::nullopt);
    store->reloadAnalysisStore();

    controller().createProductionFromAnalysisFile(copy);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->marks().size(), 5);
    controller().leaveProductionScreen();
    settle();
    store->drainPendingSaves();
    EXPECT_EQ(persistence->findAnalysisForVideo(analysis.media.id)->marks.size(), 5);
    EXPECT_EQ(filesIn(persistence->analysisFolder()), QStringList{"Partido.ay"});
}

TEST_F(OpeningFlows, TheXmlImportSuggestsItsVideoAndForgetsTheFileWhenCancelled)
{
    chooser.openAnswers = {root + "/Exportado.v2.xml", std::nullopt};
    controller().pickerImportXML();
    ASSERT_EQ(chooser.opened.size(), 2);
    EXPECT_EQ(chooser.opened[1].message, QStringLiteral("Choose the video Exportado.v2.mp4"));
    EXPECT_FALSE(controller().selectedXMLFile());
    EXPECT_FALSE(store->currentMedia());

    // Without a suggestion the panel says what it is for.
    EXPECT_FALSE(controller().chooseVideoForAnalysis(std::nullopt));
    EXPECT_EQ(chooser.opened.last().message,
              QStringLiteral("Choose the video to link to the analysis."));
}

TEST_F(OpeningFlows, TheCourtRulesQuestionAnswersTheChosenRules)
{
    const std::pair<int, std::optional<BasketballCourtRegulation>> rows[] = {
        {0, BasketballCourtRegulation::fiba},
        {1, BasketballCourtRegulation::nba},
        {2, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [answer, expected] : rows) {
        prompter.answers = {answer};
        EXPECT_EQ(controller().askCourtRegulation(), expected) << answer;
    }
    EXPECT_EQ(prompter.asked[0].buttons, (QStringList{"FIBA", "NBA", "Cancel"}));
}

TEST_F(OpeningFlows, AnUnreadableProductionOnTheHomeListIsReportedAndTheWindowStays)
{
    const QString broken = root + "/data/Produccion/Roto.pr";
    writeFile(broken, "{\"manualLists\": [");
    controller().openProductionFileFromHome(broken);
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.la.produccion"));
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("Roto.pr: ")));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_EQ(readFile(broken), QByteArray("{\"manualLists\": ["));
}

// What the alert says of a file that cannot be read is in the interface's language: the
// decoder's and the system's own English texts stay in the diagnostics.
TEST_F(OpeningFlows, AnUnreadableFileIsToldInTheInterfaceLanguage)
{
    const QString folder = root + "/data/Produccion/";
    writeFile(folder + "Roto.pr", "{\"manualLists\": [");
    writeFile(folder + "Nada.pr", "{}");
    constexpr auto english = QuillmereLanguagePreference::english;
    constexpr auto spanish = QuillmereLanguagePreference::spanish;
    const struct {
        QuillmereLanguagePreference language;
        const char* file;
        const char* message;
    } rows[] = {
        {spanish, "Roto.pr", "Roto.pr: los datos del archivo no tienen la forma esperada"},
        {english, "Roto.pr", "Roto.pr: the file's data is not in the expected form"},
        {spanish, "Nada.pr", "Nada.pr: faltan datos que el archivo necesita"},
        {english, "Nada.pr", "Nada.pr: some data the file needs is missing"},
        {spanish, "Falta.pr", "Falta.pr: no existe ese archivo o carpeta"},
        {english, "Falta.pr", "Falta.pr: there is no such file or folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const ScopedInterfaceLanguage scoped(row.language);
        store->setPersistenceFailureAlert(std::nullopt);
        controller().openProductionFileFromHome(folder + row.file);
        ASSERT_TRUE(failure());
        EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.la.produccion"));
        EXPECT_EQ(failure()->message, QString::fromUtf8(row.message));
        EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    }
}

// An analysis file that does not decode never reaches the marking screen: from home the window
// stays and says so on every try; while marking another analysis, that one stays with its palette.
TEST_F(OpeningFlows, AnAnalysisThatDoesNotLoadLeavesTheWindowAndTheOpenAnalysisAsTheyWere)
{
    const AnalysisSnapshot open = saveWithPalette(QStringLiteral("Abierto.mp4"), 0, true);
    const AnalysisSnapshot broken = saveAnalysis(QStringLiteral("Roto.mp4"), 2);
    const QString brokenFile = persistence->analysisFolder() + "/Roto.ay";
    QByteArray bytes = readFile(brokenFile);
    bytes.chop(20); // the listing still finds the media id in the first bytes
    writeFile(brokenFile, bytes);
    store->reloadAnalysisStore();
    ASSERT_TRUE(store->analysisStore().contains(broken.media.id));

    for (int attempt = 0; attempt < 2; ++attempt) {
        store->setPersistenceFailureAlert(std::nullopt);
        controller().requestAnalysisOpen(broken.media.id, false);
        settle();
        EXPECT_EQ(controller().currentScreen(), ContentScreen::start) << attempt;
        EXPECT_TRUE(failure() && failure()->message.startsWith(QStringLiteral("Roto.mp4: ")))
            << attempt;
    }

    controller().requestAnalysisOpen(open.media.id, false);
    settle();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::marking);
    controller().requestAnalysisOpen(broken.media.id, false);
    settle();
    EXPECT_EQ(store->currentMedia()->id, open.media.id);

    // An analysis with marks is saved and let go before the other loads: it comes back.
    Mark mark = broken.marks[0];
    mark.id = QUuid::createUuid();
    mark.mediaId = open.media.id;
    store->setMarks({mark});
    prompter.answers = {0};
    controller().requestAnalysisOpen(broken.media.id, false);
    settle();
    EXPECT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    ASSERT_TRUE(store->currentMedia());
    EXPECT_EQ(store->currentMedia()->id, open.media.id);
    EXPECT_EQ(store->marks().size(), 1);
    controller().returnToStartFromMarking();
    store->drainPendingSaves();
    const auto written = persistence->findAnalysisForVideo(open.media.id);
    ASSERT_TRUE(written && written->dynamicButtonPalette);
    EXPECT_EQ(written->dynamicButtonPalette->lastTeamFilter, QStringLiteral("Juvenil"));
    EXPECT_EQ(readFile(brokenFile), bytes);
}

// A production of a video whose analysis is gone (and that carries no copy of it) opens as
// nothing: the window says so and stays, rather than showing an empty production whose lists
// would never be saved.
TEST_F(OpeningFlows, AProductionWhoseAnalysisIsGoneIsReportedAndOpensNothing)
{
    const QString file =
        writeProduction(QStringLiteral("Huerfana.pr"), std::nullopt, QUuid::createUuid());
    for (const bool fromHome : {true, false}) {
        SCOPED_TRACE(fromHome ? "home list" : "picker");
        store->setPersistenceFailureAlert(std::nullopt);
        if (fromHome)
            controller().openProductionFileFromHome(file);
        else
            controller().openChosenFile(file, FileSelectionType::production);
        EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
        EXPECT_TRUE(failure() && failure()->message.startsWith(QStringLiteral("Huerfana.pr: ")));
    }
}

TEST_F(OpeningFlows, AHugeFileIsRefusedBeforeItIsRead)
{
    const QString huge = root + "/elsewhere/Enorme.ay";
    writeFile(huge, "{");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(300LL * 1024 * 1024)); // sparse: nothing is written
    file.close();
    controller().openChosenFile(huge, FileSelectionType::analysis);
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->message,
              QStringLiteral("Enorme.ay: The file is too large to be a Quillmere document."));
    EXPECT_TRUE(chooser.opened.isEmpty());
}

// Loading an analysis for marking does not rebuild home, which the marking screen replaces a
// turn later; a home that stays shows the loaded analysis all the same.
TEST_F(OpeningFlows, AHomeThatStaysShowsTheAnalysisLoadedForMarking)
{
    const QUuid first = saveAnalysis(QStringLiteral("Primero.mp4"), 2).media.id;
    store->reloadAnalysisStore();
    showView();
    ASSERT_TRUE(view->startScreen());
    EXPECT_FALSE(view->startScreen()->inputs().currentMedia);
    controller().requestAnalysisOpen(first, false);
    EXPECT_FALSE(view->startScreen()->inputs().currentMedia) << "rebuilt for a screen on its way";
    controller().setCurrentScreen(ContentScreen::start);
    QApplication::processEvents();
    ASSERT_TRUE(view->startScreen());
    ASSERT_TRUE(view->startScreen()->inputs().currentMedia);
    EXPECT_EQ(view->startScreen()->inputs().currentMedia->id, first);
}

// The marking screen is built a turn after the analysis loads and shown a turn later. Whatever
// happens in between (the content torn down as the window closes, a second opening, a return
// home) leaves no half-built screen: no marking screen for a content that went, one screen for
// the analysis last asked for, none when the coach went elsewhere.
TEST_F(OpeningFlows, AnOpeningInterruptedMidwayLeavesNoHalfBuiltScreen)
{
    QUuid first;
    QUuid second;
    const auto fresh = [&] {
        SetUp();
        markingLog = std::make_shared<RecordingMarking::Log>();
        first = saveAnalysis(QStringLiteral("Primero.mp4"), 2).media.id;
        second = saveAnalysis(QStringLiteral("Segundo.mp4"), 1).media.id;
        store->reloadAnalysisStore();
        showView();
    };
    const auto markingScreens = [this] {
        QList<QWidget*> shown;
        for (QWidget* screen : view->findChildren<QWidget*>(QStringLiteral("markingScreen")))
            if (screen->isVisible())
                shown << screen;
        return shown;
    };

    // The first turn loads and leaves the screen for later; the window answers in between.
    fresh();
    controller().requestAnalysisOpen(first, false);
    EXPECT_EQ(store->currentMedia()->id, first);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_TRUE(controller().markingScreenPending());
    QApplication::processEvents();
    ASSERT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_TRUE(markingScreens().isEmpty()) << "built, shown a turn later";
    settle();
    EXPECT_EQ(markingScreens().size(), 1);
    EXPECT_EQ(markingLog->screensMade, 1);

    struct Row {
        const char* name;
        std::function<void()> interrupt;
        ContentScreen screen;
        bool secondOpen;
        int screensMade;
    };
    const Row rows[] = {
        {"content torn down before the build", [this] { view->tearDown(); },
         ContentScreen::start, false, 0},
        {"second opening before the build",
         [&] { controller().requestAnalysisOpen(second, false); }, ContentScreen::marking, true,
         1},
        {"back home before the build",
         [this] { controller().setCurrentScreen(ContentScreen::start); }, ContentScreen::start,
         false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        controller().requestAnalysisOpen(first, false);
        row.interrupt();
        settle();
        EXPECT_EQ(controller().currentScreen(), row.screen);
        EXPECT_FALSE(controller().markingScreenPending());
        EXPECT_EQ(markingLog->screensMade, row.screensMade);
        EXPECT_EQ(markingScreens().size(), row.screensMade);
        ASSERT_TRUE(store->currentMedia());
        EXPECT_EQ(store->currentMedia()->id, row.secondOpen ? second : first);
    }

    // Torn down between the build and the show: the built screen never shows.
    fresh();
    controller().requestAnalysisOpen(first, false);
    QApplication::processEvents();
    ASSERT_EQ(markingLog->screensMade, 1);
    view->tearDown();
    settle();
    EXPECT_TRUE(markingScreens().isEmpty());
}

// Opened from home, the analysis loads in one turn and its lists fill as its screen comes up:
// when the screen is current its lists hold the analysis, and a tap made at once is stored in
// it and written with its marks.
TEST_F(OpeningFlows, ATapAsTheOpenedScreenComesUpLandsInThatAnalysis)
{
    const AnalysisSnapshot opened = saveAnalysis(QStringLiteral("Grande.mp4"), 400);
    saveAnalysis(QStringLiteral("Otro.mp4"), 3);
    store->reloadAnalysisStore();
    showView();

    const int restoresBefore = markingLog->stateRestores + markingLog->markRestores;
    controller().openAnalysisFromHome(opened.media.id);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller().currentScreen() == ContentScreen::marking; }));
    EXPECT_EQ(markingLog->stateRestores + markingLog->markRestores, restoresBefore + 1);
    ASSERT_EQ(store->marks().size(), 400);

    PersistenceEvent tap;
    tap.id = QUuid::createUuid();
    tap.categoryName = QStringLiteral("Ataque");
    tap.startMs = 12000;
    tap.endMs = 15000;
    controller().onPersistHandler(tap);
    settle();
    ASSERT_EQ(store->marks().size(), 401);
    const std::optional<Mark> stored = store->markWithId(tap.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mediaId, opened.media.id);

    controller().returnToStartFromMarking();
    settle();
    store->drainPendingSaves();
    const std::optional<AnalysisSnapshot> onDisk = persistence->findAnalysisForVideo(opened.media.id);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->marks.size(), 401);
    EXPECT_TRUE(std::any_of(onDisk->marks.cbegin(), onDisk->marks.cend(),
                            [&](const Mark& mark) { return mark.id == tap.id; }));
}
