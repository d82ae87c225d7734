#include "FileSelectionFixture.h"

#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Six analyses and files the picker must leave out.
class AnalysisPickerTest : public FileSelectionFixture {
protected:
    void SetUp() override
    {
        FileSelectionFixture::SetUp();
        const QStringList videos = {"Jugadas.mp4", "Ajuste.mp4", "Partido 1.mp4", "Partido 2.mp4",
                                    "Defensa.mp4"};
        for (const QString& video : videos)
            analyses.append(saveAnalysis(video));
        // A bare analysis exported as JSON, and files that are not listed.
        jsonAnalysis = saveAnalysis(QStringLiteral("Exportado.mp4"));
        const QString ayOfJson = QDir(analysisFolder()).filePath("Exportado.ay");
        jsonPath = QDir(analysisFolder()).filePath("Exportado.json");
        QFile::rename(ayOfJson, jsonPath);
        writeFile(QDir(analysisFolder()).filePath("C.AY"), "{}");
        writeFile(QDir(analysisFolder()).filePath("D.txt"), "text");
        QDir(analysisFolder()).mkdir("Carpeta.ay");
        QStringList order;
        for (const char* name : {"Jugadas.ay", "Exportado.json", "Ajuste.ay", "Partido 1.ay",
                                 "Partido 2.ay", "Defensa.ay"})
            order << QDir(analysisFolder()).filePath(QString::fromUtf8(name));
        ageFiles(order);
    }

    QString path(const QString& name) const { return QDir(analysisFolder()).filePath(name); }

    QList<AnalysisSnapshot> analyses;
    AnalysisSnapshot jsonAnalysis;
    QString jsonPath;
};

} // namespace

TEST_F(AnalysisPickerTest, ListsTheFolderNewestFirstAndShowsLoadingFirst)
{
    modal = std::make_unique<FileSelectionModal>(
        FileSelectionType::analysis, FileSelectionCallbacks{}, *store, *documents, &window);
    EXPECT_TRUE(modal->isLoading());
    modal->present();
    EXPECT_TRUE(modal->loadingState()->isVisible());
    waitForList();
    EXPECT_FALSE(modal->loadingState()->isVisible());
    EXPECT_TRUE(modal->fileListArea()->isVisible());
    EXPECT_EQ(names(modal->availableFiles()),
              (QStringList{"Jugadas.ay", "Exportado.json", "Ajuste.ay", "Partido 1.ay",
                           "Partido 2.ay", "Defensa.ay"}));
    EXPECT_EQ(modal->displayName(path("Exportado.json")), QStringLiteral("Exportado"));
    EXPECT_EQ(modal->countLabel()->text(), QStringLiteral("6 of 6"));
    EXPECT_TRUE(modal->searchField()->isVisible());
    EXPECT_TRUE(modal->fileSubtitle(path("Ajuste.ay")).startsWith("AY · modified "));
    EXPECT_TRUE(modal->optionCards().isEmpty());
    // Open is shown, and disabled while nothing is selected.
    ASSERT_TRUE(modal->footer()->primaryButton());
    EXPECT_TRUE(modal->footer()->primaryButton()->isVisible());
    EXPECT_FALSE(modal->footer()->primaryButton()->isEnabled());
}

TEST_F(AnalysisPickerTest, SearchFiltersByLowerCasedNamesAndShowsTheTextAsTyped)
{
    open(FileSelectionType::analysis);
    struct Row {
        const char* search;
        QStringList names;
    };
    const Row rows[] = {
        {"ju", {"Jugadas", "Ajuste"}},
        {"   ", {"Jugadas", "Exportado", "Ajuste", "Partido 1", "Partido 2", "Defensa"}},
        {" PARTIDO ", {"Partido 1", "Partido 2"}},
        {"defensá", {}},
    };
    // Typed as a user does.
    QTest::keyClicks(modal->searchField(), "Ju");
    EXPECT_EQ(modal->filteredFiles().size(), 2);
    for (const Row& row : rows) {
        modal->setSearchText(QString::fromUtf8(row.search));
        QStringList shown;
        for (const QString& file : modal->filteredFiles())
            shown << modal->displayName(file);
        EXPECT_EQ(shown, row.names) << row.search;
        EXPECT_EQ(modal->listView()->listModel()->rowCount(), row.names.size());
    }
    EXPECT_TRUE(modal->noMatchLabel()->isVisible());
    EXPECT_EQ(modal->noMatchLabel()->text(), QString::fromUtf8("No files match “defensá”"));
    EXPECT_EQ(modal->countLabel()->text(), QStringLiteral("0 of 6"));
}

TEST_F(AnalysisPickerTest, OpensTheSelectedFileEvenWhenTheSearchHidesIt)
{
    open(FileSelectionType::analysis);
    clickRow(path("Defensa.ay"));
    EXPECT_EQ(modal->selectedFile(), path("Defensa.ay"));
    EXPECT_TRUE(modal->footer()->primaryButton()->isEnabled());
    modal->setSearchText("jugadas");
    EXPECT_EQ(modal->listView()->listModel()->rowCount(), 1);
    QTest::mouseClick(modal->footer()->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"finished", "open:" + path("Defensa.ay")}));
}

TEST_F(AnalysisPickerTest, CancelCallsBackBeforeClosingAndCardsAfter)
{
    open(FileSelectionType::analysis);
    QTest::keyClick(modal.get(), Qt::Key_Escape);
    EXPECT_EQ(log, (QStringList{"cancel", "finished"}));

    log.clear();
    FileSelectionCallbacks callbacks;
    callbacks.onNew = [this] { log << "new"; };
    callbacks.onImportXML = [this] { log << "xml"; };
    callbacks.onImportCV = [this] { log << "cv"; };
    callbacks.onBrowseElsewhere = [this] { log << "browse"; };
    open(FileSelectionType::analysis, callbacks);
    QStringList cards;
    for (QWidget* card : modal->optionCards())
        cards << card->objectName();
    EXPECT_EQ(cards,
              (QStringList{"option:production.nuevo.analisis", "option:production.buscar.archivo",
                           "option:production.importar.xml",
                           "option:production.importar.analisis.chalkvane"}));
    QTest::mouseClick(modal->optionCards()[2], Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(log, (QStringList{"finished", "xml"}));
}

TEST_F(AnalysisPickerTest, RenameWritesTheNewFileAndRemovesTheOld)
{
    open(FileSelectionType::analysis);
    modal->requestRename(path("Ajuste.ay"));
    RenameModal* sheet = modal->renameSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->newName(), QStringLiteral("Ajuste"));
    sheet->setText("Jugadas");
    EXPECT_FALSE(sheet->canSave());
    sheet->setText("  Ajuste final ");
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    EXPECT_FALSE(modal->fileToRename());
    waitForList();
    EXPECT_FALSE(QFileInfo::exists(path("Ajuste.ay")));
    ASSERT_TRUE(QFileInfo::exists(path("Ajuste final.ay")));
    const auto renamed = store->findAnalysisForVideo(analyses[1].media.id);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->media.videoFilename, QStringLiteral("Ajuste final"));
    EXPECT_EQ(renamed->marks.size(), 2);
    EXPECT_EQ(modal->selectedFile(), path("Ajuste final.ay"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AnalysisPickerTest, RenameThatCannotBeWrittenKeepsTheOldFile)
{
    open(FileSelectionType::analysis);
    modal->performRename(path("Ajuste.ay"), QString(300, u'x'));
    waitForList();
    EXPECT_TRUE(QFileInfo::exists(path("Ajuste.ay")));
    EXPECT_FALSE(alerts.isEmpty());
    const auto kept = store->findAnalysisForVideo(analyses[1].media.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->marks.size(), 2);
}

TEST_F(AnalysisPickerTest, DuplicateMakesAnAnalysisOfItsOwnWithListsOnItsOwnMarks)
{
    open(FileSelectionType::analysis);
    modal->requestDuplicate(path("Partido 1.ay"));
    ModalNameEntrySheet* sheet = modal->duplicateSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->name(), QStringLiteral("Partido 1 copy"));
    EXPECT_TRUE(sheet->canConfirm());
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    waitForList();
    ASSERT_TRUE(QFileInfo::exists(path("Partido 1 copy.ay")));
    const AnalysisSnapshot source = analyses[2];
    QFile file(path("Partido 1 copy.ay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const AnalysisSnapshot copy =
        store->decodeAnalysisPayload(file.readAll(), "Partido 1 copy.ay").snapshot;
    EXPECT_NE(copy.media.id, source.media.id);
    EXPECT_EQ(copy.id, copy.media.id);
    EXPECT_EQ(copy.media.videoFilename, QStringLiteral("Partido 1 copy"));
    EXPECT_EQ(copy.media.videoPath, source.media.videoPath);
    ASSERT_EQ(copy.marks.size(), 2);
    QSet<QUuid> markIds;
    for (const Mark& mark : copy.marks) {
        EXPECT_EQ(mark.mediaId, copy.media.id);
        EXPECT_NE(mark.id, source.marks[0].id);
        markIds.insert(mark.id);
    }
    ASSERT_EQ(copy.manualLists.size(), 1);
    for (const ProductionItem& item : copy.manualLists[0].items)
        EXPECT_TRUE(item.markId && markIds.contains(*item.markId));
    // The source is untouched and the store holds both.
    EXPECT_EQ(store->findAnalysisForVideo(source.media.id)->marks[0].id, source.marks[0].id);
    EXPECT_TRUE(state->hydratedAnalysisIds().contains(copy.media.id));
    EXPECT_EQ(modal->selectedFile(), path("Partido 1 copy.ay"));
}

// A copy whose clean name is another analysis's file name gets a file of its own.
TEST_F(AnalysisPickerTest, DuplicateNeverTakesAnotherAnalysissFile)
{
    open(FileSelectionType::analysis);
    modal->performDuplicate(path("Ajuste.ay"), QStringLiteral("Jugadas.mp4"));
    waitForList();
    EXPECT_TRUE(QFileInfo::exists(path("Jugadas (2).ay")));
    EXPECT_EQ(store->findAnalysisForVideo(analyses[0].media.id)->marks.size(), 2);
    EXPECT_EQ(modal->availableFiles().size(), 7);
}

TEST_F(AnalysisPickerTest, DeleteRemovesTheMediasFilesAndClearsTheSelection)
{
    open(FileSelectionType::analysis);
    clickRow(path("Defensa.ay"));
    modal->requestDelete(path("Defensa.ay"));
    ModalConfirmSheet* sheet = modal->deleteSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Delete analysis"));
    EXPECT_EQ(sheet->messageLabel()->text(),
              QString::fromUtf8("“Defensa” will be deleted permanently."));
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    waitForList();
    EXPECT_FALSE(QFileInfo::exists(path("Defensa.ay")));
    EXPECT_FALSE(modal->selectedFile());
    EXPECT_FALSE(modal->fileToDelete());
    EXPECT_EQ(modal->availableFiles().size(), 5);

    // Deleting another file leaves the selection alone.
    clickRow(path("Jugadas.ay"));
    modal->performDelete(path("Ajuste.ay"));
    waitForList();
    EXPECT_EQ(modal->selectedFile(), path("Jugadas.ay"));
}

// The listed file goes, also when the analysis was exported as ".json".
TEST_F(AnalysisPickerTest, DeletingAJsonAnalysisRemovesTheListedFile)
{
    open(FileSelectionType::analysis);
    modal->performDelete(jsonPath);
    waitForList();
    EXPECT_FALSE(QFileInfo::exists(jsonPath));
    EXPECT_FALSE(names(modal->availableFiles()).contains("Exportado.json"));
}

// Files that do not read are reported, never changed or removed.
TEST_F(AnalysisPickerTest, UnreadableFilesAreReportedAndKept)
{
    const QString broken = path("Roto.ay");
    writeFile(broken, "{\"snapshot\": tru");
    const QString vanished = path("Partido 2.ay");
    open(FileSelectionType::analysis);
    ASSERT_TRUE(modal->availableFiles().contains(broken));
    modal->performRename(broken, "Nuevo");
    modal->performDuplicate(broken, "Copia");
    modal->performDelete(broken);
    waitForList();
    EXPECT_EQ(alerts.size(), 3);
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.title, QStringLiteral("app.no.se.pudo.leer.el.archivo"));
    EXPECT_TRUE(QFileInfo::exists(broken));
    EXPECT_FALSE(QFileInfo::exists(path("Nuevo.ay")));
    EXPECT_FALSE(QFileInfo::exists(path("Copia.ay")));

    // A file removed between the listing and the action.
    alerts.clear();
    QFile::remove(vanished);
    modal->performRename(vanished, "Otro");
    waitForList();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(modal->availableFiles().contains(vanished));
}

TEST_F(AnalysisPickerTest, EmptyFolderShowsTheEmptyStateAndNoOpenButton)
{
    for (const QString& name : QDir(analysisFolder()).entryList(QDir::Files))
        QFile::remove(path(name));
    open(FileSelectionType::analysis);
    EXPECT_TRUE(modal->emptyState()->isVisible());
    EXPECT_FALSE(modal->fileListArea()->isVisible());
    EXPECT_FALSE(modal->footer()->primaryButton()->isVisible());
}

TEST_F(AnalysisPickerTest, OnlyTheNewestListingPublishes)
{
    modal = std::make_unique<FileSelectionModal>(
        FileSelectionType::analysis, FileSelectionCallbacks{}, *store, *documents, &window);
    int published = 0;
    QObject::connect(modal.get(), &FileSelectionModal::filesPublished, [&] { ++published; });
    modal->loadFiles();
    modal->loadFiles();
    modal->loadFiles();
    QTest::qWait(50);
    EXPECT_EQ(published, 1);
    modal->loadFiles();
    modal->cancelLoading();
    QTest::qWait(50);
    EXPECT_EQ(published, 1);
}

TEST_F(AnalysisPickerTest, FiveFilesShowNoSearchField)
{
    QFile::remove(jsonPath);
    open(FileSelectionType::analysis);
    EXPECT_EQ(modal->availableFiles().size(), 5);
    EXPECT_FALSE(modal->searchField()->isVisibleTo(modal.get()));
}
