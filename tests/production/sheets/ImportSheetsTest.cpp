#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/sheets/ProductionImportSheets.h"
#include "SheetFixtures.h"
#include "storage/PersistenceManager.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

Mark markOn(const QUuid& mediaId)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.categoryId = QUuid::createUuid();
    return mark;
}

QString upperText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The open production: "Ataque" plays partido 3, "Defensa" plays partido 9, "Portadas" has only
// a title card. The files bring lists of the same names on their own analysis.
class ImportSheetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("import-sheets"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        Media open;
        open.id = QUuid::createUuid();
        open.videoFilename = QStringLiteral("partido 3.mov");
        const Mark a = markOn(open.id);
        context.mediaItems = {open};
        context.existingMarks = {a};
        context.existingLists = {
            productionList("Ataque", {clipItem(a.id, 0)}),
            productionList("Defensa", {clipItem({}, 0, QStringLiteral("Partido 9.mp4"))}),
            productionList("Portadas", {clipItem({}, 0)})};
    }

    // A file on its own video "Partido 3.MP4" (lower-case map key), marks in its embedded
    // analysis.
    ProductionSnapshot fileWithEmbeddedAnalysis()
    {
        const QUuid media = QUuid::createUuid();
        const Mark m1 = markOn(media);
        const Mark m2 = markOn(media);
        ProductionSnapshot file;
        file.mediaId = media;
        file.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{{m1, m2}, {}, {}};
        file.mediaIdToVideoFilename = QMap<QString, QString>{{upperText(media).toLower(),
                                                              QStringLiteral("Partido 3.MP4")}};
        file.manualLists = {productionList("Ataque", {clipItem(m1.id, 0), clipItem(m2.id, 1)}),
                            productionList("Defensa", {clipItem(m1.id, 0)}),
                            productionList("Portadas", {clipItem({}, 0)}),
                            productionList("ataque", {}),
                            productionList("Táctica nueva", {clipItem(m2.id, 0)})};
        return file;
    }

    QString writeFile(const QString& name, const ProductionSnapshot& snapshot)
    {
        const QString path = QDir(root).filePath(name);
        writeProductionFile(path, snapshot);
        return path;
    }

    template <typename Sheet>
    void waitLoaded(Sheet& sheet)
    {
        if (sheet.state() != ProductionImportSheet::State::loading)
            return;
        QSignalSpy finished(&sheet, &ProductionImportSheet::loadFinished);
        ASSERT_TRUE(finished.wait(10000));
    }

    std::unique_ptr<ImportListsModal> listsSheet(const QString& path)
    {
        auto sheet = std::make_unique<ImportListsModal>(
            path, context, [this] { return store->loadAllAnalyses(); },
            [this](const ProductionSnapshot& snapshot, const QSet<QUuid>& ids) {
                imported = snapshot;
                importedIds = ids;
            },
            [this] { ++cancelled; });
        waitLoaded(*sheet);
        return sheet;
    }

    std::unique_ptr<ImportProductionModal> productionSheet(const QString& path)
    {
        auto sheet = std::make_unique<ImportProductionModal>(
            path, context, [this] { return store->loadAllAnalyses(); },
            [this](const ProductionSnapshot& snapshot) { imported = snapshot; },
            [this] { ++cancelled; });
        waitLoaded(*sheet);
        return sheet;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    ProductionImportContext context;
    std::optional<ProductionSnapshot> imported;
    QSet<QUuid> importedIds;
    int cancelled = 0;
};

TEST_F(ImportSheetsTest, ClassifiesTheFileListsByNameAndVideo)
{
    auto sheet = productionSheet(writeFile("a.pr", fileWithEmbeddedAnalysis()));
    ASSERT_EQ(sheet->state(), ProductionImportSheet::State::loaded);
    EXPECT_EQ(sheet->rowViews().size(), 5);
    const QStringList expected = {
        "2 clips · partido 3 · ya en producción (mismo vídeo)", // Partido 3.MP4 = partido 3.mov
        "1 clip · partido 3 · lista nueva (otro vídeo)",
        "1 clip · ya en producción (mismo vídeo)", // no video keys: the name decides
        "0 clips · lista nueva",                    // letter case makes another name
        "1 clip · partido 3 · lista nueva",
    };
    QList<QString> fromEntries;
    for (const ImportListEntry& entry : sheet->fileLists())
        fromEntries.append(importRowSubtitle(entry));
    EXPECT_EQ(fromEntries, expected);
    EXPECT_EQ(sheet->snapshot()->marks.size(), 2); // filled from the embedded analysis
    ASSERT_EQ(sheet->importSummaryLabels().size(), 2);
    // Import hands the file on at once: some lists are new.
    sheet->footer()->primaryButton()->click();
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->manualLists.size(), 5);
    EXPECT_EQ(imported->marks.size(), 2);
}

TEST_F(ImportSheetsTest, FindsTheMarksInTheAnalysisOfTheFilesMedia)
{
    AnalysisSnapshot analysis;
    analysis.id = QUuid::createUuid();
    analysis.media.id = QUuid::createUuid();
    analysis.media.videoFilename = QStringLiteral("Partido 3.mp4");
    const Mark mark = markOn(analysis.media.id);
    analysis.marks = {mark};
    store->saveAnalysis(analysis, std::nullopt);
    ProductionSnapshot file;
    file.mediaId = analysis.media.id; // the media's id, not the analysis's own
    file.mediaIdToVideoFilename =
        QMap<QString, QString>{{upperText(analysis.media.id), QStringLiteral("Partido 3.mp4")}};
    file.manualLists = {productionList("Ataque", {clipItem(mark.id, 0)})};
    auto sheet = listsSheet(writeFile("b.pr", file));
    ASSERT_EQ(sheet->state(), ProductionImportSheet::State::loaded);
    ASSERT_EQ(sheet->snapshot()->marks.size(), 1);
    EXPECT_EQ(sheet->snapshot()->marks.first().id, mark.id);
    EXPECT_TRUE(sheet->fileLists().first().isAlreadyInProduction());
}

TEST_F(ImportSheetsTest, AFileThatIsNoProductionShowsTheErrorAndImportsNothing)
{
    const QString huge = QDir(root).filePath("huge.pr");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaximumImportedProductionBytes + 1)); // sparse: no disk used
    }
    const QByteArray whole = dumpJsonDocument(fileWithEmbeddedAnalysis().toJson());
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated.pr", whole.left(whole.size() / 2)},
        {"text.pr", "Lista de jugadas del sábado"},
        {"empty.pr", ""},
        {"analysis.pr", R"({"id": "not a production", "marks": []})"},
        {"array.pr", "[1, 2, 3]"},
    };
    QStringList paths{huge, QDir(root).filePath("missing.pr")};
    for (const auto& c : cases) {
        paths.append(QDir(root).filePath(c.name));
        writeBytes(paths.last(), c.bytes);
    }
    for (const QString& path : paths) {
        cancelled = 0;
        auto sheet = listsSheet(path);
        EXPECT_EQ(sheet->state(), ProductionImportSheet::State::failed) << path.toStdString();
        EXPECT_FALSE(sheet->loadError().isEmpty()) << path.toStdString();
        EXPECT_EQ(sheet->snapshot(), nullptr);
        EXPECT_EQ(sheet->footer(), nullptr);
        sheet->findChild<QPushButton*>()->click(); // the error view's close button
        EXPECT_EQ(cancelled, 1) << path.toStdString();
    }
    EXPECT_FALSE(imported);
    // A file that does not decode is told in the interface's language alone: the decoder's
    // English stays in the diagnostics.
    const std::pair<QuillmereLanguagePreference, const char*> languages[] = {
        {QuillmereLanguagePreference::english, "The file is not a readable production."},
        {QuillmereLanguagePreference::spanish, "El archivo no es una producción legible."}};
    for (const auto& [language, sentence] : languages) {
        const ScopedInterfaceLanguage scoped(language);
        for (const char* name : {"truncated.pr", "analysis.pr"}) {
            auto sheet = listsSheet(QDir(root).filePath(name));
            EXPECT_EQ(sheet->loadError(), QString::fromUtf8(sentence)) << name;
            sheet->findChild<QPushButton*>()->click();
        }
    }
}

TEST_F(ImportSheetsTest, ChoosingListsWithASearchKeepsHiddenChoices)
{
    auto sheet = listsSheet(writeFile("c.pr", fileWithEmbeddedAnalysis()));
    const QList<ImportListEntry> lists = sheet->fileLists();
    EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
    sheet->toggleListSelection(lists[4].id);
    sheet->setSearchText(QStringLiteral("  ATAQUE "));
    EXPECT_EQ(sheet->rowViews().size(), 2);
    sheet->selectAllVisibleLists();
    EXPECT_EQ(sheet->selectedListIds().size(), 3);
    sheet->setSearchText(QStringLiteral("zona"));
    EXPECT_TRUE(sheet->rowViews().isEmpty());
    ASSERT_NE(sheet->noMatchLabel(), nullptr);
    sheet->setSearchText(QString());
    sheet->confirmImport();
    EXPECT_FALSE(sheet->showingDuplicateWarning());
    EXPECT_EQ(importedIds, (QSet<QUuid>{lists[0].id, lists[3].id, lists[4].id}));
}

TEST_F(ImportSheetsTest, OnlyListsThatArePresentAskFirst)
{
    QWidget window;
    window.show();
    auto sheet = std::make_unique<ImportListsModal>(
        writeFile("d.pr", fileWithEmbeddedAnalysis()), context, [] { return QList<AnalysisSnapshot>(); },
        [this](const ProductionSnapshot& snapshot, const QSet<QUuid>& ids) {
            imported = snapshot;
            importedIds = ids;
        },
        [this] { ++cancelled; }, &window);
    waitLoaded(*sheet);
    const QList<ImportListEntry> lists = sheet->fileLists();
    sheet->toggleListSelection(lists[0].id);
    sheet->toggleListSelection(lists[2].id);
    sheet->confirmImport();
    EXPECT_TRUE(sheet->showingDuplicateWarning());
    EXPECT_FALSE(imported);
    auto* warning = sheet->findChild<QMessageBox*>();
    ASSERT_NE(warning, nullptr);
    warning->findChild<QPushButton*>(QStringLiteral("importWarningAnyway"))->click();
    ASSERT_TRUE(imported);
    EXPECT_EQ(importedIds, (QSet<QUuid>{lists[0].id, lists[2].id}));
    EXPECT_EQ(cancelled, 0);
}

TEST_F(ImportSheetsTest, AFileWithoutManualListsOffersNothingToImport)
{
    auto sheet = productionSheet(writeFile("e.pr", ProductionSnapshot{}));
    ASSERT_EQ(sheet->state(), ProductionImportSheet::State::loaded);
    EXPECT_TRUE(sheet->fileLists().isEmpty());
    EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
    sheet->footer()->cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(imported);
}

// The list of the file takes the room the sheet has, however few lists it holds: no band of
// empty holders around a strip of rows. Every shown piece of the sheet lies one spacing from the
// next, and the rows area reaches the footer.
TEST_F(ImportSheetsTest, TheListTakesTheSheetsRoom)
{
    for (const int lists : {1, 3}) {
        SCOPED_TRACE(lists);
        ProductionSnapshot file = fileWithEmbeddedAnalysis();
        file.manualLists = file.manualLists.mid(0, lists);
        auto sheet = listsSheet(writeFile(QStringLiteral("room%1.pr").arg(lists), file));
        sheet->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        QCoreApplication::processEvents();
        ASSERT_TRUE(sheet->allRowsShown());
        auto* body = sheet->findChild<ModalSheetLayout*>(QStringLiteral("importLoaded"));
        ASSERT_TRUE(body);
        QVBoxLayout* content = body->contentLayout();
        QList<QWidget*> shown;
        for (int i = 0; i < content->count(); ++i) {
            QWidget* piece = content->itemAt(i)->widget();
            if (piece && piece->isVisible())
                shown.append(piece);
        }
        for (qsizetype i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->y() - shown[i - 1]->geometry().bottom() - 1, content->spacing())
                << i;
        auto* rows = sheet->findChild<QScrollArea*>(QStringLiteral("sheetRowsArea"));
        ASSERT_TRUE(rows);
        // The header, the search field, the selection line, the rows and the footer.
        EXPECT_EQ(shown.size(), 5);
        EXPECT_EQ(shown.value(shown.size() - 2), rows);
        EXPECT_EQ(shown.last(), sheet->footer());
        int rowsHeight = 0;
        for (QWidget* row : sheet->rowViews())
            rowsHeight += row->height() + 8;
        if (lists == 1) {
            EXPECT_GT(rows->height(), rowsHeight + 40);
        }
        sheet->toggleListSelection(sheet->fileLists().first().id);
        QCoreApplication::processEvents();
        ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("importSummary")));
        EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("importSummary"))->isVisible());
        sheet->dismiss();
    }
}

} // namespace
