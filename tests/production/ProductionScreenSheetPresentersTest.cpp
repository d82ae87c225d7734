#include "production/ProductionScreenSheetPresenters.h"
#include "production/ProductionSheetTestPresenters.h"
#include "DazudadureTestSupport.h"
#include "export/ClipsExportSheet.h"
#include "export/DetailedEditModal.h"
#include "export/FFmpegRunner.h"
#include "model/JsonCoding.h"
#include "production/addclips/CreateListNameModal.h"
#include "production/addclips/ProductionAddClipsViewerView.h"
#include "production/addclips/ProductionAddClipsWindowPresenter.h"
#include "production/addclips/ProductionAnalysisTimelinePicker.h"
#include "production/addclips/ProductionTimelineLanesView.h"
#include "production/court/ProductionCourtPistaPanel.h"
#include "production/preview/DazudadurePreviewView.h"
#include "production/sheets/MergeListModal.h"
#include "production/sheets/ProductionImportSheets.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/TableToolbarView.h"
#include "support/TestVideos.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application's sheets, with the open panel answering the file the test names.
using ScriptedPanelPresenters = ProductionSheetTestPresenters;

// The production screen of the screen tests (the lists "Ataques" and "Defensa" over an analysis of
// five marks, real store in a temporary folder) with the application's sheets plugged in.
class ProductionScreenSheets : public DazudadureScreenTest {
protected:
    ProductionScreenPresenters& screenPresenters() override
    {
        if (!sheets) {
            sheets = std::make_unique<ScriptedPanelPresenters>(
                *state, *store, *defaults, [this]() -> QWidget* { return screen.get(); });
        }
        return *sheets;
    }

    void TearDown() override
    {
        screen.reset();
        sheets.reset();
        DazudadureScreenTest::TearDown();
    }

    std::optional<ProductionList> listNamed(const QString& name) const
    {
        for (const ProductionList& list : state->productionLists()) {
            if (list.name == name)
                return list;
        }
        return std::nullopt;
    }

    // A production file on the same video whose lists "Rebotes" and "Presión" hold new marks.
    QString writeOtherProduction()
    {
        QList<Mark> marks;
        for (int i = 0; i < 2; ++i) {
            Mark mark = analysis.marks[i];
            mark.id = QUuid::createUuid();
            marks.append(mark);
        }
        ProductionSnapshot file = productionOf(media.id, std::nullopt, marks);
        file.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{marks, analysis.categories, {}};
        file.mediaIdToVideoFilename = QMap<QString, QString>{
            {media.id.toString(QUuid::WithoutBraces).toUpper(), media.videoFilename}};
        ProductionList second = productionOf(media.id, std::nullopt, marks).manualLists.first();
        file.manualLists.first().name = QStringLiteral("Rebotes");
        second.name = QStringLiteral("Presión");
        file.manualLists.append(second);
        const QString path = QDir(root).filePath("otra.pr");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dumpJsonDocument(file.toJson()));
        return path;
    }

    template <typename Sheet> Sheet* presentedLoadedSheet()
    {
        auto* sheet = qobject_cast<Sheet*>(screen->presentedSheet());
        if (sheet && sheet->state() == ProductionImportSheet::State::loading) {
            QSignalSpy loaded(sheet, &ProductionImportSheet::loadFinished);
            EXPECT_TRUE(loaded.wait(10000));
        }
        return sheet;
    }

    // The clip preview a double click on the row of the active list opens; the video is an
    // empty file, so the clip loads without a player.
    DazudadurePreviewView* openPreviewByDoubleClick(int row)
    {
        const QString video = media.videoPath->toLocalFile();
        QDir().mkpath(QFileInfo(video).absolutePath());
        QFile file(video);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ProductionItemsTableView* table = screen->itemsTable();
        const QModelIndex index = table->model()->index(row, 0);
        QTest::mouseDClick(table->table()->viewport(), Qt::LeftButton, {},
                           table->table()->visualRect(index).center());
        return screen->findChild<DazudadurePreviewView*>();
    }

    static void dropClosedWidgets()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<ScriptedPanelPresenters> sheets;
};

TEST_F(ProductionScreenSheets, ANamedNewListOpensTheAddClipsWindowsThatFillIt)
{
    screen->requestCreateList();
    auto* sheet = qobject_cast<CreateListNameModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->setText(QStringLiteral("Defensa"));
    EXPECT_FALSE(sheet->canConfirm()); // the screen handed its list names over
    sheet->setText(QStringLiteral("  Rebotes "));
    sheet->confirm(true);

    ASSERT_TRUE(state->activeProductionList());
    EXPECT_EQ(state->activeProductionList()->name, QStringLiteral("Rebotes"));
    EXPECT_FALSE(screen->presentedSheet());
    ProductionAddClipsWindowPresenter* windows = sheets->addClipsWindows();
    ASSERT_TRUE(windows && windows->isOpen());
    EXPECT_TRUE(windows->timelineWindow()->windowTitle().endsWith(QStringLiteral("Rebotes")));

    windows->confirm({analysis.marks[0].id, analysis.marks[1].id});
    EXPECT_FALSE(windows->isOpen());
    EXPECT_EQ(state->activeProductionList()->items.size(), 2);
    EXPECT_EQ(screen->currentItems().size(), 2);
}

TEST_F(ProductionScreenSheets, TheAddClipsWindowsPickMarksIntoTheListAndTheProductionFile)
{
    screen->requestCreateList();
    auto* sheet = qobject_cast<CreateListNameModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->setText(QStringLiteral("Rebotes"));
    sheet->confirm(true);
    ProductionAddClipsWindowPresenter* windows = sheets->addClipsWindows();
    ASSERT_TRUE(windows && windows->isOpen());
    auto* picker = windows->timelineWindow()->findChild<ProductionAnalysisTimelinePicker*>();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(windows->viewerWindow()->findChild<ProductionAddClipsViewerView*>());
    EXPECT_EQ(picker->session().marks().size(), 5);

    auto* lane = picker->findChild<ProductionTimelineLaneButton*>();
    ASSERT_TRUE(lane);
    QTest::mouseClick(lane, Qt::LeftButton);
    QTest::mouseClick(picker->addSelectionButton(), Qt::LeftButton);
    EXPECT_FALSE(windows->isOpen());
    const std::optional<ProductionList> rebotes = listNamed(QStringLiteral("Rebotes"));
    ASSERT_TRUE(rebotes);
    QList<QUuid> added;
    for (const ProductionItem& item : itemsInListOrder(rebotes->items))
        added.append(item.markId.value_or(QUuid()));
    QList<QUuid> expected;
    for (const Mark& mark : analysis.marks)
        expected.append(mark.id);
    EXPECT_EQ(added, expected);
    EXPECT_EQ(screen->currentItems().size(), 5);
    dropClosedWidgets();

    // The production file holds the new list's clips.
    settle();
    bool found = false;
    for (const QString& name :
         QDir(store->productionFolder()).entryList({QStringLiteral("*.pr")})) {
        const std::optional<ProductionSnapshot> file = productionIn(name);
        for (const ProductionList& list : file ? file->manualLists : QList<ProductionList>{})
            found = found || (list.name == QStringLiteral("Rebotes") && list.items.size() == 5);
    }
    EXPECT_TRUE(found);
}

TEST_F(ProductionScreenSheets, LeavingTheScreenClosesTheAddClipsWindowsWithoutAnAnswer)
{
    screen->requestCreateList();
    auto* sheet = qobject_cast<CreateListNameModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->setText(QStringLiteral("Rebotes"));
    sheet->confirm(true);
    ASSERT_TRUE(sheets->addClipsWindows()->isOpen());
    screen->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
    EXPECT_FALSE(sheets->addClipsWindows()->isOpen());
    EXPECT_TRUE(listNamed(QStringLiteral("Rebotes"))->items.isEmpty());

    // "Create empty" names the list and opens nothing.
    screen->requestCreateList();
    sheet = qobject_cast<CreateListNameModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    sheet->setText(QStringLiteral("Vacía"));
    sheet->confirm(false);
    EXPECT_TRUE(listNamed(QStringLiteral("Vacía")));
    EXPECT_FALSE(sheets->addClipsWindows()->isOpen());
}

TEST_F(ProductionScreenSheets, MergeSheetOffersTheOtherListsAndMergesInTheirOrder)
{
    const QUuid third =
        *state->listEditor().createManualList(QStringLiteral("Transición"), {analysis.marks[2].id});
    screen->requestMerge(listId);
    auto* sheet = qobject_cast<MergeListModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    QList<QUuid> offered;
    for (const ProductionList& list : sheet->filteredLists())
        offered.append(list.id);
    QList<QUuid> others;
    for (const ProductionList& list : state->productionLists()) {
        if (list.id != listId)
            others.append(list.id);
    }
    EXPECT_EQ(offered, others);
    sheet->toggleSelection(third);
    sheet->toggleSelection(otherListId);
    sheet->confirmSelection();

    const std::optional<ProductionList> merged = state->activeProductionList();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->name, QStringLiteral("Ataques + Defensa + Transición"));
    EXPECT_EQ(merged->items.size(), 7);
    EXPECT_FALSE(screen->presentedSheet());
}

TEST_F(ProductionScreenSheets, ImportListsFromTheMenuAddsTheChosenListsAndCloses)
{
    sheets->productionFile = writeOtherProduction();
    screen->findChild<QAction*>(QStringLiteral("importListsAction"))->trigger();
    auto* sheet = presentedLoadedSheet<ImportListsModal>();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->state(), ProductionImportSheet::State::loaded);
    ASSERT_EQ(sheet->fileLists().size(), 2);
    sheet->toggleListSelection(sheet->fileLists().first().id);
    QSignalSpy finished(sheet, &QDialog::finished);
    sheet->confirmImport();

    EXPECT_FALSE(finished.isEmpty());
    EXPECT_FALSE(screen->presentedSheet());
    const std::optional<ProductionList> imported = listNamed(QStringLiteral("Rebotes"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->items.size(), 2);
    EXPECT_FALSE(listNamed(QStringLiteral("Presión")));
}

TEST_F(ProductionScreenSheets, ImportProductionTakesEveryListAndCancelChangesNothing)
{
    sheets->productionFile = writeOtherProduction();
    auto* action = screen->findChild<QAction*>(QStringLiteral("importProductionAction"));
    action->trigger();
    auto* sheet = presentedLoadedSheet<ImportProductionModal>();
    ASSERT_TRUE(sheet);
    const qsizetype before = state->productionLists().size();
    sheet->cancel();
    EXPECT_FALSE(screen->presentedSheet());
    EXPECT_EQ(state->productionLists().size(), before);

    action->trigger();
    sheet = presentedLoadedSheet<ImportProductionModal>();
    ASSERT_TRUE(sheet);
    sheet->confirmImport();
    EXPECT_FALSE(screen->presentedSheet());
    EXPECT_TRUE(listNamed(QStringLiteral("Rebotes")));
    EXPECT_TRUE(listNamed(QStringLiteral("Presión")));
}

TEST_F(ProductionScreenSheets, AFileThatIsNoProductionShowsTheErrorAndItsButtonCloses)
{
    const QString path = QDir(root).filePath("roto.pr");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Lista de jugadas del sábado");
    out.close();
    sheets->productionFile = path;
    screen->findChild<QAction*>(QStringLiteral("importListsAction"))->trigger();
    auto* sheet = presentedLoadedSheet<ImportListsModal>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->state(), ProductionImportSheet::State::failed);
    sheet->cancel();
    EXPECT_FALSE(screen->presentedSheet());
}

TEST_F(ProductionScreenSheets, ADoubleClickedClipOpensThePreviewWhoseLastClipIsSelectedOnClose)
{
    const QList<QUuid> ids = itemIds(listId);
    DazudadurePreviewView* preview = openPreviewByDoubleClick(1);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->controller().firstSelectedId(), ids[1]);
    preview->controller().selectAdjacentItem(1);
    preview->controller().closePreview();
    dropClosedWidgets();
    EXPECT_FALSE(screen->findChild<DazudadurePreviewView*>());
    EXPECT_EQ(selected(), QSet<QUuid>{ids[2]});
}

TEST_F(ProductionScreenSheets, ThePreviewOpensTheDetailedEditModalAndGetsItsPlayerBack)
{
    DazudadurePreviewView* preview = openPreviewByDoubleClick(0);
    ASSERT_TRUE(preview);
    preview->controller().openDetailedEdit();
    QPointer<DetailedEditModal> modal = sheets->detailedEditModal();
    ASSERT_TRUE(modal);
    EXPECT_TRUE(modal->isVisible());
    EXPECT_EQ(modal->parentWidget(), preview);
    ASSERT_TRUE(preview->controller().detailedEditContext());

    static_cast<QDialog*>(modal.data())->reject(); // Escape: a cancel, which hands the clip back
    dropClosedWidgets();
    EXPECT_FALSE(modal);
    EXPECT_FALSE(sheets->detailedEditModal());
    EXPECT_FALSE(preview->controller().isModalPresented());
}

TEST_F(ProductionScreenSheets, TheExportSheetOpensFromTheClipsToolbarAndFromThePreview)
{
    screen->clipsToolbar()->findChild<QToolButton*>(QStringLiteral("export"))->click();
    auto* sheet = qobject_cast<ClipsExportSheet*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->model().inputs().list.id, listId);
    EXPECT_EQ(sheet->model().inputs().list.items.size(), 5);
    sheet->cancelButton()->click();
    EXPECT_FALSE(screen->presentedSheet());

    DazudadurePreviewView* preview = openPreviewByDoubleClick(2);
    ASSERT_TRUE(preview);
    preview->controller().setShowingPreviewExport(true);
    auto* fromPreview = preview->findChild<ClipsExportSheet*>();
    ASSERT_TRUE(fromPreview);
    EXPECT_TRUE(fromPreview->isVisible());
    ASSERT_EQ(fromPreview->model().inputs().list.items.size(), 1);
    EXPECT_EQ(fromPreview->model().inputs().list.items.first().id, itemIds(listId)[2]);
    fromPreview->cancelButton()->click();
    EXPECT_FALSE(preview->controller().showingPreviewExport());
}


// The export as the application starts it, through the screen's own presenters over the real
// store: the store's files give every slide its content, so a title card is written like a clip
// from the clips toolbar and from the clip preview, in both modes.
TEST_F(ProductionScreenSheets, ExportsFromTheToolbarAndThePreviewWriteTheTitleCard)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    TestVideoSpec spec;
    spec.durationSeconds = 4;
    spec.withAudio = true;
    const QString video = media.videoPath->toLocalFile();
    QDir().mkpath(QFileInfo(video).absolutePath());
    ASSERT_TRUE(QFile::copy(TestVideos::path(spec), video));
    const QString destination = QDir(root).filePath("Exports");
    QDir().mkpath(destination);
    ExportPreferences preferences = state->exportPreferences();
    preferences.defaultDestinationPath = destination;
    preferences.defaultResolution = ExportResolution::sd; // small pictures, a short test
    state->setExportPreferences(preferences);
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Portada");
    ASSERT_TRUE(state->listEditor().appendTitleCard(otherListId, card, 1000, std::nullopt));
    state->selectActiveProductionList(otherListId);
    settle();
    clipsExportRunTimings() = {0, 20};

    const auto exportThrough = [&](ClipsExportSheet* sheet, ExportMode mode) {
        EXPECT_EQ(sheet->model().inputs().list.items.size(), 2);
        QTest::mouseClick(sheet->modeCard(mode), Qt::LeftButton);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        while (sheet->model().state().exportInProgress && clock.elapsed() < 240000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const ClipsExportSheetState& result = sheet->model().state();
        EXPECT_EQ(result.exportOutcome, ExportRunOutcome::completed)
            << result.exportStatusMessage.value_or("").toStdString();
        const QStringList written = QDir(destination).entryList(QDir::Files, QDir::Name);
        for (const QString& name : written)
            QFile::remove(QDir(destination).filePath(name));
        return written;
    };
    for (const ExportMode mode : {ExportMode::clips, ExportMode::montage}) {
        screen->clipsToolbar()->findChild<QToolButton*>(QStringLiteral("export"))->click();
        auto* sheet = qobject_cast<ClipsExportSheet*>(screen->presentedSheet());
        ASSERT_TRUE(sheet);
        const QStringList written = exportThrough(sheet, mode);
        EXPECT_EQ(written, mode == ExportMode::clips
                               ? QStringList({"1 Ataque.mp4", "2 Portada.mp4"})
                               : QStringList({"Defensa.mp4"}));
        sheet->progressModal()->okButton()->click();
        dropClosedWidgets();
        EXPECT_FALSE(screen->presentedSheet());
    }

    ProductionItemsTableView* table = screen->itemsTable();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseDClick(table->table()->viewport(), Qt::LeftButton, {},
                       table->table()->visualRect(first).center());
    auto* preview = screen->findChild<DazudadurePreviewView*>();
    ASSERT_TRUE(preview);
    const QList<QUuid> ids = itemIds(otherListId);
    for (const ExportMode mode : {ExportMode::clips, ExportMode::montage}) {
        preview->controller().setSelectedItemIds(QSet<QUuid>(ids.cbegin(), ids.cend()));
        preview->controller().setShowingPreviewExport(true);
        auto* sheet = preview->findChild<ClipsExportSheet*>();
        ASSERT_TRUE(sheet);
        const QStringList written = exportThrough(sheet, mode);
        if (mode == ExportMode::clips)
            EXPECT_EQ(written, QStringList({"1 Ataque.mp4", "2 Portada.mp4"}));
        else
            EXPECT_EQ(written.size(), 1);
        sheet->progressModal()->okButton()->click();
        dropClosedWidgets();
    }
    clipsExportRunTimings() = {};
}

} // namespace

TEST_F(ProductionScreenSheets, TheCourtViewIsTheRealOneAndItsBackButtonLeavesIt)
{
    int backs = 0;
    std::unique_ptr<QWidget> view(screenPresenters().makeCourtView([&backs] { ++backs; }, nullptr));
    auto* court = qobject_cast<ProductionCourtPistaPanel*>(view.get());
    ASSERT_TRUE(court);
    auto* back = court->findChild<QPushButton*>(QStringLiteral("pistaBack"));
    ASSERT_TRUE(back);
    back->click();
    EXPECT_EQ(backs, 1);
}
