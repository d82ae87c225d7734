#include "ShellFixture.h"

#include "ui/FileSelectionModal.h"

namespace {

class FilePanels : public ShellFixture {};

} // namespace

TEST_F(FilePanels, EachPickerOffersOnlyTheOptionsOfItsKind)
{
    showView();
    struct Row {
        FileSelectionType type;
        int cards;
    };
    // Analyses: new, XML, iPad or Chalkvane, elsewhere. Productions: elsewhere, from an
    // analysis, empty, merge, ".pre".
    for (const Row row :
         {Row{FileSelectionType::analysis, 4}, Row{FileSelectionType::production, 5}}) {
        controller().setFileSelectionType(row.type);
        auto* picker = qobject_cast<FileSelectionModal*>(
            view->presentedDialog(ContentView::Piece::filePicker));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->fileType(), row.type);
        EXPECT_EQ(picker->optionCards().size(), row.cards);
        picker->cancelModal();
        EXPECT_FALSE(controller().fileSelectionType());
        EXPECT_EQ(view->presentedDialog(ContentView::Piece::filePicker), nullptr);
    }
}

TEST_F(FilePanels, ThePanelsCarryTheirTextsFoldersAndTypes)
{
    struct Row {
        std::function<void(ContentController&)> run;
        QString title;
        QString message;
        QString prompt;
        QString startFolder;
        QString filterPart;
    };
    const QString home = QDir::homePath();
    const QList<Row> rows = {
        {[](ContentController& c) { c.pickerNewAnalysis(); }, {}, {}, {}, {}, "*.mp4"},
        {[](ContentController& c) { c.pickerImportXML(); },
         {},
         "Choose the XML export of the analysis tool.",
         {},
         {},
         "*.xml"},
        {[](ContentController& c) { c.pickerImportCV(); },
         {},
         "Choose an analysis exported from the iPad or from Chalkvane (.ay, .cv).",
         {},
         {},
         "*.cv"},
        {[](ContentController& c) { c.pickerBrowseElsewhere(FileSelectionType::analysis); },
         "Open Analysis", "Choose an analysis file (.ay).", "Open", home, "*.json"},
        {[](ContentController& c) { c.pickerBrowseElsewhere(FileSelectionType::production); },
         "Open Production", "Choose a production file (.pr).", "Open", home, "*.pr"},
        {[](ContentController& c) { c.pickerNewFromAnalysis(); },
         "Select Analysis",
         {},
         "Select",
         QString(),
         "*.ay"},
        {[](ContentController& c) { c.pickerImportNAC(); },
         "Import .pre Production",
         {},
         "Import",
         {},
         "*.pre"},
    };
    for (const Row& row : rows) {
        chooser.opened.clear();
        controller().setFileSelectionType(FileSelectionType::analysis);
        row.run(controller());
        EXPECT_FALSE(controller().fileSelectionType()) << row.title.toStdString();
        ASSERT_EQ(chooser.opened.size(), 1) << row.title.toStdString();
        const OpenPanelRequest& panel = chooser.opened[0];
        EXPECT_EQ(panel.title, row.title);
        EXPECT_EQ(panel.message, row.message);
        EXPECT_EQ(panel.prompt, row.prompt);
        if (!row.startFolder.isEmpty()) {
            EXPECT_EQ(panel.startFolder, row.startFolder);
        }
        EXPECT_TRUE(panel.nameFilters.join(' ').contains(row.filterPart))
            << row.title.toStdString();
        EXPECT_EQ(panel.accepts, OpenPanelRequest::Accepts::files);
    }
    chooser.opened.clear();
    controller().pickerNewFromAnalysis();
    EXPECT_EQ(chooser.opened[0].startFolder, root + "/data/Analisis");
}

TEST_F(FilePanels, PresentationNamesLoseTwoExtensionsAndAreCleaned)
{
    const std::pair<const char*, const char*> rows[] = {
        {"/x/Partido.pre", "Partido"},
        {"/x/Partido.final.pre", "Partido"},
        {"/x/ Liga: J1 – Rival  A.pre", "Liga_ J1 _ Rival A"},
        {"/x/Tres   espacios.pre", "Tres  espacios"},
        {"/x/   .pre", "untitled"},
        {"/x/a?b*c|d.pre", "a_b_c_d"},
    };
    for (const auto& [path, name] : rows)
        EXPECT_EQ(ContentController::presentationProductionName(QString::fromUtf8(path)),
                  QString::fromUtf8(name))
            << path;
}

TEST_F(FilePanels, CancellingThePresentationPanelStartsNothing)
{
    chooser.openAnswers = {std::nullopt};
    controller().pickerImportNAC();
    EXPECT_EQ(chooser.opened.size(), 1);
    EXPECT_FALSE(controller().nacImportInProgress());
    EXPECT_TRUE(importers.presentationCalls.isEmpty());
}

TEST_F(FilePanels, CancellingTheFolderPanelStillImportsWithoutAFolder)
{
    ProductionSnapshot imported;
    imported.customName = QStringLiteral("Presentación");
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("Jugadas");
    imported.manualLists.append(list);
    imported.mediaIdToVideoFilename = MediaIdTextMap{{"A", "a.mp4"}};
    imported.mediaIdToResolvedVideoPath = MediaIdTextMap{{"A", "/old/a.mp4"}};
    importers.presentation = imported;
    chooser.openAnswers = {root + "/Clase 3.pre", std::nullopt};
    controller().pickerImportNAC();
    // Asked once the chosen file was read, off the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser.opened.size() == 2; }, 20000));
    EXPECT_EQ(chooser.opened[1].accepts, OpenPanelRequest::Accepts::folders);
    EXPECT_EQ(chooser.opened[1].title, QStringLiteral("Videos Folder"));
    EXPECT_TRUE(controller().nacImportInProgress());
    QTRY_VERIFY(!controller().nacImportInProgress());
    ASSERT_EQ(importers.presentationCalls.size(), 1);
    EXPECT_EQ(importers.presentationCalls[0].second, QStringLiteral("Clase 3"));
    EXPECT_TRUE(importers.indexedFolders.isEmpty());
    // The paths the importer found are kept without a folder.
    const auto written = persistence->findProductionFile(QStringLiteral("Presentación"), false);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->snapshot.mediaIdToResolvedVideoPath, (MediaIdTextMap{{"A", "/old/a.mp4"}}));
}

TEST_F(FilePanels, TheNameSheetsAnswerCreatesOrMergesAndCancellingForgetsTheSources)
{
    const QString first = writeProduction(QStringLiteral("Uno.pr"), QStringLiteral("Uno"));
    const QString second = writeProduction(QStringLiteral("Dos.pr"), QStringLiteral("Dos"));
    controller().pickerMergeProductions();
    EXPECT_TRUE(controller().showingMergeProductionsModal());
    controller().confirmMergeSelection({first, second});
    EXPECT_FALSE(controller().showingMergeProductionsModal());
    EXPECT_TRUE(controller().showingProductionNameModal());
    controller().cancelProductionName();
    EXPECT_FALSE(controller().mergeSourceProductionURLs());

    // The empty-production option never merges.
    controller().pickerNewStandalone();
    EXPECT_FALSE(controller().mergeSourceProductionURLs());
    controller().confirmProductionName(QStringLiteral("Nueva"));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::production);
    EXPECT_FALSE(controller().showingProductionNameModal());
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Nueva"));
    EXPECT_TRUE(controller().productionReturnDestination().isHome());

    controller().leaveProductionScreen();
    settle();
    controller().confirmMergeSelection({first, second});
    controller().confirmProductionName(QStringLiteral("Juntas"));
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Juntas"));
    store->drainPendingSaves();
    EXPECT_TRUE(QFile::exists(persistence->productionFolder() + "/Juntas.pr"));
    EXPECT_FALSE(controller().mergeSourceProductionURLs());
    EXPECT_TRUE(controller().existingProductionNames().contains(QStringLiteral("Juntas")));
}

// Productions without lists (or files that no longer read) merge into nothing: the window says so
// and stays, rather than showing an empty production whose lists would never be saved.
TEST_F(FilePanels, AMergeThatYieldsNothingIsReportedAndOpensNothing)
{
    const QString first =
        writeProduction(QStringLiteral("Uno.pr"), QStringLiteral("Uno"), std::nullopt, 0);
    const QString second =
        writeProduction(QStringLiteral("Dos.pr"), QStringLiteral("Dos"), std::nullopt, 0);
    controller().pickerMergeProductions();
    controller().confirmMergeSelection({first, second});
    controller().confirmProductionName(QStringLiteral("Juntas"));
    EXPECT_EQ(controller().currentScreen(), ContentScreen::start);
    EXPECT_FALSE(controller().showingProductionNameModal());
    EXPECT_FALSE(controller().mergeSourceProductionURLs());
    ASSERT_TRUE(failure());
    EXPECT_EQ(
        failure()->message,
        QStringLiteral("Juntas: None of the chosen productions has lists that could be read."));
    EXPECT_FALSE(QFile::exists(persistence->productionFolder() + "/Juntas.pr"));
}
