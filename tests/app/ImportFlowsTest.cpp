#include "ShellFixture.h"

#include "storage/StorageFiles.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QMessageBox>

namespace {

class ImportFlows : public ShellFixture {
protected:
    QString video(const QString& name)
    {
        const QString path = root + "/videos/" + name;
        writeFile(path, "not read by the fake loader");
        return path;
    }

    // An own analysis document written elsewhere, as a user would pick it.
    QString exportedAnalysis(const QString& videoName, int marks, bool movedVideo = false)
    {
        const AnalysisSnapshot snapshot =
            saveAnalysis(videoName, marks,
                         movedVideo ? std::optional<QString>(root + "/gone/" + videoName)
                                    : std::optional<QString>(video(videoName)));
        const QString stem = QFileInfo(videoName).completeBaseName();
        const QString path = root + "/elsewhere/" + stem + ".ay";
        writeFile(path, readFile(persistence->analysisFolder() + "/" + stem + ".ay"));
        QFile::remove(persistence->analysisFolder() + "/" + stem + ".ay");
        return path;
    }

    QByteArray iPadPayload() const
    {
        return R"({"version":"1.0","videoFilename":"Tablet.mp4","marks":[{"id":"x","note":"",
            "tInMs":0,"tOutMs":1,"author":"a","createdAt":0}]})";
    }
};

} // namespace

TEST_F(ImportFlows, AnOwnAnalysisDocumentIsStoredAndOpened)
{
    struct Row {
        int marks;
        bool defaultPlacement;
    };
    // No marks and no marking state: opened with the default placement though not asked.
    for (const Row row : {Row{3, false}, Row{0, true}}) {
        SetUp();
        const QString file = exportedAnalysis(QStringLiteral("Propio.mp4"), row.marks);
        controller().openAnalysisFile(file);
        settle();
        EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
        EXPECT_EQ(store->marks().size(), row.marks);
        EXPECT_EQ(store->useDefaultMarkingViewerPlacementOnNextWorkspaceOpen, row.defaultPlacement);
        EXPECT_TRUE(chooser.opened.isEmpty());
        EXPECT_FALSE(failure());
    }
}

TEST_F(ImportFlows, AnAnalysisWhoseVideoMovedAsksForTheCheck)
{
    const QString file = exportedAnalysis(QStringLiteral("Movido.mp4"), 2, true);
    controller().openAnalysisFile(file);
    settle();
    EXPECT_TRUE(store->missingVideosRelinkNonce());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
}

TEST_F(ImportFlows, DataOfNoKnownKindShowsTheDecodingErrorWithoutAskingForAVideo)
{
    importers.payloadKind = ShellImporters::ChalkvanePayloadKind::ownAnalysisDocument;
    const QString file = root + "/elsewhere/Raro.json";
    writeFile(file, R"({"version":"2.0","cosas":[1,2,3]})");
    controller().openAnalysisFile(file);
    settle();
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.analisis"));
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("Raro.json: ")));
    EXPECT_TRUE(chooser.opened.isEmpty());
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
}

TEST_F(ImportFlows, ChalkvaneDataAsksForItsVideoAndImportsForIt)
{
    importers.payloadKind = ShellImporters::ChalkvanePayloadKind::partialSnapshot;
    importers.chalkvaneVideoName = QStringLiteral("Chalk.mp4");
    importers.chalkvaneMarks = 2;
    const QString file = root + "/elsewhere/Chalk.cv";
    writeFile(file, R"({"chalk":true})");
    chooser.openAnswers = {video(QStringLiteral("Chalk.mp4"))};
    controller().openAnalysisFile(file);
    settle();
    ASSERT_EQ(chooser.opened.size(), 1);
    EXPECT_EQ(chooser.opened[0].message, QStringLiteral("Choose the video Chalk.mp4"));
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->marks().size(), 2);
    EXPECT_TRUE(QFile::exists(persistence->analysisFolder() + "/Chalk.ay"));
}

TEST_F(ImportFlows, AChalkvaneFileWhoseVideoIsNotChosenImportsNothing)
{
    importers.chalkvaneVideoName.reset();
    chooser.openAnswers = {root + "/elsewhere/Sin.cv", std::nullopt};
    writeFile(root + "/elsewhere/Sin.cv", "{}");
    controller().pickerImportCV();
    ASSERT_EQ(chooser.opened.size(), 2);
    EXPECT_EQ(chooser.opened[1].message,
              QStringLiteral("Choose the video to link to the analysis."));
    EXPECT_FALSE(controller().selectedCVFile());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

TEST_F(ImportFlows, AChalkvaneImportThatFailsAfterTheVideoLoadedNamesTheFile)
{
    importers.chalkvaneMarks.reset();
    writeFile(root + "/elsewhere/Malo.cv", "{}");
    chooser.openAnswers = {root + "/elsewhere/Malo.cv", video(QStringLiteral("Malo.mp4"))};
    controller().pickerImportCV();
    settle();
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.analisis"));
    EXPECT_EQ(failure()->message, QStringLiteral("Malo.cv: formato de Chalkvane no válido"));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

TEST_F(ImportFlows, AnIPadLoggerImportIsWrittenLikeTheOtherImports)
{
    AnalysisSnapshot converted;
    converted.media.id = QUuid::createUuid();
    converted.id = converted.media.id;
    converted.media.videoFilename = QStringLiteral("Tablet.mp4");
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = converted.media.id;
    converted.marks.append(mark);
    importers.iPadSnapshot = converted;
    importers.iPadVideoName = QStringLiteral("Tablet.mp4");
    const QString file = root + "/elsewhere/Tablet.json";
    writeFile(file, iPadPayload());
    chooser.openAnswers = {video(QStringLiteral("Tablet.mp4"))};
    controller().openAnalysisFile(file);
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    // On disk without any edit: quitting now loses nothing.
    EXPECT_TRUE(QFile::exists(persistence->analysisFolder() + "/Tablet.ay"));
    EXPECT_TRUE(store->useDefaultMarkingViewerPlacementOnNextWorkspaceOpen);
}

TEST_F(ImportFlows, AnIPadLoggerPayloadThatDoesNotDecodeOrHasNoVideoEndsQuietly)
{
    showView();
    importers.iPadDecodes = false;
    const QString file = root + "/elsewhere/Tablet.json";
    writeFile(file, iPadPayload());
    // The failure alert says why in the interface's language.
    const std::pair<QuillmereLanguagePreference, const char*> alerts[] = {
        {QuillmereLanguagePreference::english,
         "Tablet.json: the file is not in a valid iPad format."},
        {QuillmereLanguagePreference::spanish, "Tablet.json: formato iPad no válido."},
    };
    for (const auto& [language, shown] : alerts) {
        const ScopedInterfaceLanguage scoped(language);
        controller().openAnalysisFile(file);
        settle();
        auto* box =
            qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::failureAlert));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  localizedAppString(QStringLiteral("app.no.se.pudo.abrir.el.analisis")));
        EXPECT_EQ(box->informativeText(), QString::fromUtf8(shown));
        box->buttons().constFirst()->click();
        EXPECT_FALSE(failure());
    }

    // Both video choices cancelled: nothing stored, no alert.
    store->setPersistenceFailureAlert(std::nullopt);
    importers.iPadDecodes = true;
    chooser.openAnswers = {std::nullopt, std::nullopt};
    controller().openAnalysisFile(file);
    settle();
    EXPECT_EQ(chooser.opened.size(), 2);
    EXPECT_FALSE(failure());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

TEST_F(ImportFlows, TheXmlImportCompletesOnTheLoadedVideo)
{
    struct Row {
        std::optional<InstanceXMLFileType> detected;
        int courtAnswer;
        bool importerFails;
        std::optional<InstanceXMLFileType> written; // none: nothing written
    };
    const QList<Row> rows = {
        {std::nullopt, 0, false, InstanceXMLFileType::actions},
        {InstanceXMLFileType::players, 1, false, InstanceXMLFileType::players},
        {std::nullopt, 2, false, std::nullopt},
        {std::nullopt, 0, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SetUp();
        AnalysisSnapshot imported;
        Mark mark;
        mark.id = QUuid::createUuid();
        imported.marks.append(mark);
        if (!row.importerFails)
            importers.xmlResult = ShellImporters::XmlImport{imported, row.detected};
        chooser.openAnswers = {root + "/Liga.xml", video(QStringLiteral("Liga.mp4"))};
        prompter.answers = {row.courtAnswer};
        controller().pickerImportXML();
        settle();
        EXPECT_FALSE(controller().selectedXMLFile());
        const QStringList files = filesIn(persistence->analysisFolder());
        ASSERT_EQ(files.size(), row.written ? 1 : 0);
        if (row.written) {
            const QString file = persistence->analysisFolder() + "/" + files[0];
            EXPECT_EQ(
                persistence->decodeAnalysisPayload(readFile(file), files[0]).snapshot.xmlFileType,
                row.written);
        }
        EXPECT_EQ(controller().currentScreen(),
                  row.written ? ContentScreen::marking : ContentScreen::start);
        // A failed conversion is shown with its cause; a cancelled question is not a failure.
        if (row.importerFails) {
            ASSERT_TRUE(failure());
            EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.analisis"));
            EXPECT_EQ(failure()->message, QStringLiteral("Liga.xml: xml unreadable"));
        } else {
            EXPECT_FALSE(failure());
        }
    }
}

TEST_F(ImportFlows, AVideoThatCannotBePlayedIsNamedAndNothingOpens)
{
    const QString path = video(QStringLiteral("Audio.m4a"));
    fakeMetadata.unplayable.insert(path);
    controller().startNewAnalysis(path);
    settle();
    ASSERT_TRUE(failure());
    EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.video"));
    EXPECT_TRUE(failure()->message.startsWith(QStringLiteral("Audio.m4a: ")));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(store->currentMedia());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

// --- Wi-Fi ---------------------------------------------------------------------------------------

TEST_F(ImportFlows, TheInvitationAlertNamesThePeerAndAnswersOnce)
{
    showView();
    for (const bool accept : {true, false}) {
        wifi.setInvitation(WiFiPeerInvitation{QUuid::createUuid(), "iPad de Ana"});
        auto* box =
            qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::wifiInvitation));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Connection from iPad"));
        EXPECT_TRUE(box->informativeText().contains(QStringLiteral("iPad de Ana")));
        box->buttons()[accept ? 0 : 1]->click();
        EXPECT_EQ(view->presentedDialog(ContentView::Piece::wifiInvitation), nullptr);
    }
    EXPECT_EQ(wifi.invitationAnswers, (QList<bool>{true, false}));
    // Escape declines.
    wifi.setInvitation(WiFiPeerInvitation{QUuid::createUuid(), "iPad"});
    QTest::keyClick(view->presentedDialog(ContentView::Piece::wifiInvitation), Qt::Key_Escape);
    EXPECT_EQ(wifi.invitationAnswers.last(), false);
    EXPECT_EQ(wifi.invitationAnswers.size(), 3);
}

TEST_F(ImportFlows, TheConflictAlertOffersACopyUnderTheProposedName)
{
    showView();
    wifi.setConflict(WiFiAnalysisConflictPrompt{QUuid::createUuid(), "iPad", "Final", "Final (2)"});
    auto* box = qobject_cast<QMessageBox*>(view->presentedDialog(ContentView::Piece::wifiConflict));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("You already have “Final”. It will be imported as “Final (2)”."));
    box->buttons()[1]->click();
    EXPECT_EQ(wifi.conflictAnswers, QList<bool>{false});
}

TEST_F(ImportFlows, AReceivedAnalysisOpensOnItsVideoUnderACleanName)
{
    showView();
    importers.chalkvaneMarks = 3;
    importers.chalkvaneVideoName = QStringLiteral("Dentro.mp4");
    WiFiReceivedAnalysisPrompt received{QUuid::createUuid(), "iPad", "{}", std::nullopt,
                                        QStringLiteral("../../etc/Partido")};
    wifi.setReceived(received);
    ASSERT_NE(view->receivedAnalysisBanner(), nullptr);
    chooser.openAnswers = {video(QStringLiteral("Dentro.mp4"))};
    controller().acceptReceivedAnalysis(received);
    EXPECT_EQ(view->receivedAnalysisBanner(), nullptr);
    EXPECT_EQ(chooser.opened[0].message, QStringLiteral("Choose the video Dentro.mp4"));
    settle();
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    EXPECT_EQ(store->currentMedia()->videoFilename, QStringLiteral("Partido"));
    store->drainPendingSaves(); // no write of the queue half done in the listing
    EXPECT_EQ(QDir(persistence->analysisFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Partido.ay"});

    // A cancelled video drops the analysis without a trace.
    wifi.setReceived(received);
    controller().acceptReceivedAnalysis(received);
    EXPECT_FALSE(wifi.received);
    EXPECT_EQ(filesIn(persistence->analysisFolder()).size(), 1);
}

// A received name of any length leaves room for the documents named after it: the analysis and
// the production of the video, numbered when the name is taken, fit a folder's longest name, and
// the name is cut at a character.
TEST_F(ImportFlows, AReceivedNameLeavesRoomForTheDocumentsNamedAfterIt)
{
    const struct {
        const char* label;
        QString name;
        QString extension;
    } rows[] = {
        {"255 bytes, no extension", QString(255, u'a'), ""},
        {"200 two-byte letters", QString(200, QChar(0x00F1)), ""},
        {"250 bytes and an extension", QString(246, u'b') + ".mp4", ".mp4"},
        {"a cut inside a letter", QString(1, u'x') + QString(130, QChar(0x00F1)), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        setUpShell(false);
        showView();
        QStringList stems;
        for (const char* videoName : {"Primero.mp4", "Segundo.mp4"}) {
            importers.chalkvaneMarks = 2;
            const WiFiReceivedAnalysisPrompt received{QUuid::createUuid(), "iPad", "{}",
                                                      std::nullopt, row.name};
            wifi.setReceived(received);
            chooser.openAnswers = {video(QString::fromLatin1(videoName))};
            controller().acceptReceivedAnalysis(received);
            settle();
            ASSERT_EQ(controller().currentScreen(), ContentScreen::marking);
            const Media media = *store->currentMedia();
            const QByteArray kept = media.videoFilename.toUtf8();
            EXPECT_LE(kept.size(), kMaximumFileNameBytes);
            EXPECT_TRUE(media.videoFilename.endsWith(row.extension));
            const QString stem = deletingPathExtension(media.videoFilename);
            EXPECT_LE(stem.toUtf8().size(), kMaximumDocumentStemBytes);
            // Cut, never changed: the start of what was sent, whole letters only.
            EXPECT_TRUE(row.name.startsWith(stem)) << kept.size();
            EXPECT_GE(stem.toUtf8().size(), kMaximumDocumentStemBytes - 1);
            stems << stem;
            store->createProductionFromAnalysis(media.id);
            store->drainPendingSaves();
            controller().returnToStartFromMarking();
            store->drainPendingSaves();
        }
        EXPECT_EQ(stems[0], stems[1]);
        const QStringList analyses = filesIn(persistence->analysisFolder());
        const QStringList productions = filesIn(persistence->productionFolder());
        EXPECT_EQ(analyses, QStringList({stems[0] + " (2).ay", stems[0] + ".ay"}));
        EXPECT_EQ(productions, QStringList({stems[0] + " (2).pr", stems[0] + ".pr"}));
        for (const QString& name : analyses + productions)
            EXPECT_LE(name.toUtf8().size(), kMaximumFileNameBytes) << name.toStdString();
        EXPECT_FALSE(failure()) << failure()->message.toStdString();
    }
}

// Taking in an analysis while another one is open (the iPad's banner shows over the marking
// screen) first saves the open one and lets it go: loading the new video empties the store's
// marks, and a video that then fails to load must not leave the open analysis current without
// them, for the next save to write it empty.
TEST_F(ImportFlows, AnAnalysisTakenInWhileAnotherIsOpenLeavesTheOpenOneWhole)
{
    for (const bool playable : {false, true}) {
        SCOPED_TRACE(playable ? "playable" : "unplayable");
        setUpShell(false);
        showView();
        const AnalysisSnapshot open = saveAnalysis(QStringLiteral("Abierto.mp4"), 5);
        store->reloadAnalysisStore();
        controller().enterMarking(open.media.id, false, false);
        settle();
        marking->viewState.currentCategory = QStringLiteral("Contraataque");
        importers.chalkvaneMarks = 3;
        const QString received = video(QStringLiteral("Recibido.mp4"));
        if (!playable)
            fakeMetadata.unplayable.insert(received);
        const WiFiReceivedAnalysisPrompt prompt{QUuid::createUuid(), "iPad", "{}", std::nullopt,
                                                std::nullopt};
        wifi.setReceived(prompt);
        chooser.openAnswers = {received};
        controller().acceptReceivedAnalysis(prompt);
        settle();

        const auto written = persistence->findAnalysisForVideo(open.media.id);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->marks.size(), 5);
        ASSERT_TRUE(written->markingState);
        EXPECT_EQ(written->markingState->currentCategory, QStringLiteral("Contraataque"));
        EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
        if (playable) {
            EXPECT_EQ(store->currentMedia()->videoFilename, QStringLiteral("Recibido.mp4"));
        } else {
            // The failed video is named and the open analysis is back on the screen, whole.
            EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.video"));
            ASSERT_TRUE(store->currentMedia());
            EXPECT_EQ(store->currentMedia()->id, open.media.id);
            EXPECT_EQ(store->marks().size(), 5);
        }
        controller().returnToStartFromMarking();
        EXPECT_EQ(persistence->findAnalysisForVideo(open.media.id)->marks.size(), 5);
        EXPECT_FALSE(QFile::exists(persistence->analysisFolder() + "/Abierto.ay.bak"));
    }
}

// An import that fails after its video loaded (the court question cancelled, the XML or the
// Chalkvane data not converting) leaves the store as it was: the loaded video does not stay as an
// open analysis for a later save to write as an empty one, and an analysis on the marking screen
// comes back.
TEST_F(ImportFlows, AnImportThatFailsAfterItsVideoLoadedLeavesNoAnalysisBehind)
{
    enum class Kind { courtCancelled, xmlFails, chalkvaneFails };
    struct Row {
        Kind kind;
        bool whileMarking;
    };
    const QList<Row> rows = {{Kind::courtCancelled, false},
                             {Kind::xmlFails, false},
                             {Kind::chalkvaneFails, false},
                             {Kind::chalkvaneFails, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.kind) * 10 + int(row.whileMarking));
        setUpShell(false);
        std::optional<AnalysisSnapshot> open;
        if (row.whileMarking) {
            open = saveAnalysis(QStringLiteral("Abierto.mp4"), 5);
            store->reloadAnalysisStore();
            controller().enterMarking(open->media.id, false, false);
            settle();
        }
        const QString loaded = video(QStringLiteral("Cargado.mp4"));
        if (row.kind == Kind::chalkvaneFails) {
            importers.chalkvaneMarks.reset();
            const WiFiReceivedAnalysisPrompt prompt{QUuid::createUuid(), "iPad", "{}", std::nullopt,
                                                    std::nullopt};
            chooser.openAnswers = {loaded};
            controller().acceptReceivedAnalysis(prompt);
        } else {
            if (row.kind == Kind::courtCancelled)
                importers.xmlResult = ShellImporters::XmlImport{};
            chooser.openAnswers = {root + "/Liga.xml", loaded};
            prompter.answers = {row.kind == Kind::courtCancelled ? 2 : 0};
            controller().pickerImportXML();
        }
        settle();

        EXPECT_EQ(controller().currentScreen(),
                  row.whileMarking ? ContentScreen::marking : ContentScreen::start);
        if (open) {
            ASSERT_TRUE(store->currentMedia());
            EXPECT_EQ(store->currentMedia()->id, open->media.id);
            EXPECT_EQ(store->marks().size(), 5);
        } else {
            EXPECT_FALSE(store->currentMedia());
        }
        // The save any later video load or leaving runs writes nothing for the loaded video.
        store->finishMarkingSave();
        EXPECT_EQ(filesIn(persistence->analysisFolder()),
                  open ? QStringList{"Abierto.ay"} : QStringList{});
    }
}

// The iPad's banner shows over the production and projection screens too. Loading the received
// analysis's video empties the store's production; when nothing opens after it (the video fails, or
// its data does not convert) the window goes home instead of showing that production empty, where
// edits would go nowhere, and the production's file stays whole.
TEST_F(ImportFlows, AnAnalysisTakenInOverAProductionThatOpensNothingLeavesTheProductionWhole)
{
    struct Row {
        bool playable;
        bool projecting;
    };
    for (const Row row : {Row{false, false}, Row{true, false}, Row{true, true}}) {
        const bool playable = row.playable;
        SCOPED_TRACE(int(row.playable) * 10 + int(row.projecting));
        setUpShell(false);
        const QString production =
            writeProduction(QStringLiteral("Semana.pr"), QStringLiteral("Semana"), std::nullopt, 2);
        controller().openProductionFileFromHome(production);
        ASSERT_EQ(controller().currentScreen(), ContentScreen::production);
        if (row.projecting)
            controller().openProjectionFromProduction();
        importers.chalkvaneMarks.reset();
        const QString received = video(QStringLiteral("Recibido.mp4"));
        if (!playable)
            fakeMetadata.unplayable.insert(received);
        const WiFiReceivedAnalysisPrompt prompt{QUuid::createUuid(), "iPad", "{}", std::nullopt,
                                                std::nullopt};
        chooser.openAnswers = {received};
        controller().acceptReceivedAnalysis(prompt);
        settle();

        EXPECT_TRUE(failure());
        EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
        EXPECT_FALSE(controller().projectionReturnToProduction());
        EXPECT_FALSE(store->currentMedia());
        const auto kept = persistence->findProductionFile(QStringLiteral("Semana"), false);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->snapshot.manualLists.size(), 2);
        EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
    }
}
