#include "FileSelectionFixture.h"
#include "support/NamedPipe.h"

#include "storage/StorageFiles.h"
#include "ui/FileSelectionListing.h"
#include "ui/ModalSheetFrame.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Six productions: independent ones, one of a video whose name "B" is also another
// production's file name, and a legacy-named file.
class ProductionPickerTest : public FileSelectionFixture {
protected:
    void SetUp() override
    {
        FileSelectionFixture::SetUp();
        video = saveAnalysis(QStringLiteral("Partido.mp4"));
        const QStringList order = {
            writeProduction("Standalone.pr", QStringLiteral("Standalone")),
            writeProduction("Partido.pr", QStringLiteral("B"), video.media.id),
            writeProduction("B.pr", QStringLiteral("Otra")),
            writeProduction("Legacy_actions.pr", std::nullopt),
            writeProduction("Scouting.pr", QStringLiteral("Scouting")),
            writeProduction("Lista final.pr", QStringLiteral("Lista final")),
        };
        ageFiles(order);
    }

    QString path(const QString& name) const { return QDir(productionFolder()).filePath(name); }

    std::optional<ProductionSnapshot> production(const QString& name) const
    {
        const auto bytes = readWholeFile(path(name));
        if (!bytes)
            return std::nullopt;
        return ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    }

    QStringList displayNames() const
    {
        QStringList result;
        for (const QString& file : modal->availableFiles())
            result << modal->displayName(file);
        return result;
    }

    AnalysisSnapshot video;
};

} // namespace

TEST_F(ProductionPickerTest, ListsProductionsByTheirNames)
{
    FileSelectionCallbacks callbacks;
    callbacks.onBrowseElsewhere = [] {};
    callbacks.onNewFromAnalysis = [] {};
    callbacks.onNewStandalone = [] {};
    callbacks.onMergeProductions = [] {};
    callbacks.onImportNAC = [] {};
    open(FileSelectionType::production, callbacks);
    EXPECT_EQ(displayNames(),
              (QStringList{"Standalone", "B", "Otra", "Legacy", "Scouting", "Lista final"}));
    EXPECT_TRUE(modal->fileSubtitle(path("B.pr")).startsWith("PR · "));
    EXPECT_EQ(modal->optionCards().size(), 5);
    EXPECT_EQ(modal->optionCards()[0]->objectName(),
              QStringLiteral("option:production.buscar.archivo"));
}

TEST_F(ProductionPickerTest, RenamingAnIndependentProductionMovesItToItsNewFile)
{
    open(FileSelectionType::production);
    modal->requestRename(path("Standalone.pr"));
    ASSERT_TRUE(modal->renameSheet());
    modal->renameSheet()->setText("Renombrada");
    QTest::keyClick(modal->renameSheet()->textField(), Qt::Key_Return);
    waitForList();
    EXPECT_FALSE(QFileInfo::exists(path("Standalone.pr")));
    ASSERT_TRUE(production("Renombrada.pr"));
    EXPECT_EQ(production("Renombrada.pr")->customName, QStringLiteral("Renombrada"));
    EXPECT_EQ(modal->selectedFile(), path("Renombrada.pr"));
    EXPECT_TRUE(alerts.isEmpty());
}

// The production of a video is known as "B": renaming it rewrites its own file and spares the
// other production that lives in "B.pr".
TEST_F(ProductionPickerTest, RenamingSparesAnotherProductionOfTheOldName)
{
    const QByteArray other = readWholeFile(path("B.pr")).value();
    open(FileSelectionType::production);
    modal->performRename(path("Partido.pr"), "C");
    waitForList();
    ASSERT_TRUE(production("Partido.pr"));
    EXPECT_EQ(production("Partido.pr")->customName, QStringLiteral("C"));
    EXPECT_EQ(production("Partido.pr")->mediaId, video.media.id);
    EXPECT_EQ(readWholeFile(path("B.pr")), other);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ProductionPickerTest, RenamingNeverWritesOverAnotherProduction)
{
    const QByteArray media = readWholeFile(path("Partido.pr")).value();
    open(FileSelectionType::production);
    modal->performRename(path("Scouting.pr"), "Partido");
    waitForList();
    EXPECT_EQ(readWholeFile(path("Partido.pr")), media);
    // An independent production is known by its name: it takes the free name in full.
    ASSERT_TRUE(production("Partido (2).pr"));
    EXPECT_EQ(production("Partido (2).pr")->customName, QStringLiteral("Partido (2)"));
    EXPECT_FALSE(QFileInfo::exists(path("Scouting.pr")));
}

TEST_F(ProductionPickerTest, DuplicateMakesAnIndependentCopyUnderACleanFreeName)
{
    open(FileSelectionType::production);
    modal->requestDuplicate(path("Partido.pr"));
    ModalNameEntrySheet* sheet = modal->duplicateSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->name(), QStringLiteral("B copy"));
    // Names compare exactly: another letter case is accepted.
    sheet->setText("otra");
    EXPECT_TRUE(sheet->canConfirm());
    sheet->setText("B copia");
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    waitForList();
    const auto copy = production("B copia.pr");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->customName, QStringLiteral("B copia"));
    EXPECT_FALSE(copy->mediaId);
    EXPECT_EQ(copy->manualLists.size(), 1);
    EXPECT_EQ(modal->selectedFile(), path("B copia.pr"));

    struct Row {
        const char* typed;
        const char* file;
    };
    const Row rows[] = {
        {"/ :", "_ _.pr"},
        {"Partido 1.2", "Partido 1.pr"},
        {"Partido", "Partido (2).pr"},
        {"Otra.pr", "Otra.pr"},
    };
    const QByteArray media = readWholeFile(path("Partido.pr")).value();
    for (const Row& row : rows) {
        modal->performDuplicate(path("Scouting.pr"), QString::fromUtf8(row.typed));
        waitForList();
        ASSERT_TRUE(production(QString::fromUtf8(row.file))) << row.file;
    }
    // "Otra.pr" was free as a file name: the copy took it. "Partido.pr" was not.
    EXPECT_EQ(readWholeFile(path("Partido.pr")), media);
    EXPECT_EQ(production("B.pr")->customName, QStringLiteral("Otra"));
}

// A copy that could not take its clean name's file is known by its numbered file's name, so a
// later rename of the copy moves the copy, not the document that holds the clean name.
TEST_F(ProductionPickerTest, ACopyInANumberedFileIsKnownByThatName)
{
    const QByteArray media = readWholeFile(path("Partido.pr")).value();
    const QByteArray scouting = readWholeFile(path("Scouting.pr")).value();
    open(FileSelectionType::production);
    modal->performDuplicate(path("B.pr"), QStringLiteral("Partido"));
    waitForList();
    ASSERT_TRUE(production("Partido (2).pr"));
    EXPECT_EQ(production("Partido (2).pr")->customName, QStringLiteral("Partido (2)"));
    EXPECT_EQ(modal->displayName(path("Partido (2).pr")), QStringLiteral("Partido (2)"));

    modal->performDuplicate(path("B.pr"), QStringLiteral("Scouting"));
    waitForList();
    ASSERT_TRUE(production("Scouting (2).pr"));
    modal->performRename(path("Scouting (2).pr"), QStringLiteral("Ojeo"));
    modal->performRename(path("Partido (2).pr"), QStringLiteral("Final"));
    waitForList();
    EXPECT_EQ(readWholeFile(path("Scouting.pr")), scouting);
    EXPECT_EQ(readWholeFile(path("Partido.pr")), media);
    EXPECT_FALSE(QFileInfo::exists(path("Scouting (2).pr")));
    EXPECT_FALSE(QFileInfo::exists(path("Partido (2).pr")));
    for (const char* name : {"Ojeo", "Final"}) {
        const auto renamed = production(QString::fromUtf8(name) + ".pr");
        ASSERT_TRUE(renamed) << name;
        EXPECT_EQ(renamed->customName, QString::fromUtf8(name));
        EXPECT_FALSE(renamed->mediaId);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ProductionPickerTest, DeletingTheProductionOfAVideoEmptiesTheVideosLists)
{
    open(FileSelectionType::production);
    modal->requestDelete(path("Partido.pr"));
    ASSERT_TRUE(modal->deleteSheet());
    QTest::mouseClick(modal->deleteSheet()->footer()->primaryButton(), Qt::LeftButton);
    waitForList();
    EXPECT_FALSE(QFileInfo::exists(path("Partido.pr")));
    EXPECT_TRUE(QFileInfo::exists(path("B.pr")));
    EXPECT_EQ(modal->availableFiles().size(), 5);
    const auto analysis = store->findAnalysisForVideo(video.media.id);
    ASSERT_TRUE(analysis);
    EXPECT_TRUE(analysis->manualLists.isEmpty());
}

TEST_F(ProductionPickerTest, RenamingAProductionThatDoesNotReadIsReported)
{
    writeFile(path("Rota.pr"), "not json");
    open(FileSelectionType::production);
    modal->performRename(path("Rota.pr"), "Sana");
    waitForList();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("app.no.se.pudo.leer.el.archivo"));
    EXPECT_TRUE(QFileInfo::exists(path("Rota.pr")));
    EXPECT_FALSE(QFileInfo::exists(path("Sana.pr")));
}

// Which entries of a folder are documents: exact extensions, hidden files too, never links,
// folders, pipes or set-aside copies of unreadable files. A document whose own name merely
// holds ".unreadable-" is a document.
TEST(FileSelectionListing, ListsOnlyDocumentsOfTheKind)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("listing"));
    for (const char* name : {"A.ay", "B.json", "C.AY", "D.txt", ".Oculto.ay", ".ay",
                             "E.unreadable-20240101-101010.ay", "F.pr",
                             "clip.unreadable-2.mp4.ay"}) {
        QFile file(folder + "/" + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(folder).mkdir("Carpeta.ay");
    QFile::link(folder + "/A.ay", folder + "/Enlace.ay");
    const NamedPipe pipe(folder + "/Tuberia.ay");
    ASSERT_TRUE(pipe.made());
    const auto listing = listFileSelectionFolder(folder, FileSelectionType::analysis, {});
    ASSERT_TRUE(listing);
    QStringList names;
    for (const QString& file : listing->files)
        names << QFileInfo(file).fileName();
    names.sort();
    EXPECT_EQ(names, (QStringList{".Oculto.ay", "A.ay", "B.json", "clip.unreadable-2.mp4.ay"}));
    EXPECT_FALSE(
        listFileSelectionFolder(folder, FileSelectionType::analysis, {}, [] { return true; }));
    EXPECT_TRUE(listFileSelectionFolder(folder + "/missing", FileSelectionType::production, {})
                    ->files.isEmpty());
    // Production names: the store's name first, else the file's name without a legacy ending.
    EXPECT_EQ(fileSelectionDisplayName(FileSelectionType::production, "/x/Acta_players.pr", {}),
              QStringLiteral("Acta"));
    EXPECT_EQ(fileSelectionDisplayName(FileSelectionType::production, "/x/Acta_players.pr",
                                       [](const QString&) { return QStringLiteral("Final"); }),
              QStringLiteral("Final"));
    EXPECT_EQ(fileSelectionSubtitle("/x/A.json", std::nullopt), QStringLiteral("JSON"));
}
