#include "CatalogTestFixture.h"

#include "diagram/AccessibleTree.h"

#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "platform/LocalizedFormat.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalSheetFrame.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

TEST(MetadataValueSheets, PrimaryFollowsTheTrimmedTextAndHandsItOn)
{
    struct Row {
        QString typed;
        bool enabled;
    };
    const Row rows[] = {
        {"", false}, {"   \n\t", false}, {"  Senior  ", true}, {QString(300, u'x'), false},
        {QString(100, u'y'), true},
    };
    for (const Row& row : rows) {
        std::optional<QString> created;
        CreatePlayLibraryMetadataSheet sheet(
            PlayLibraryMetadataCatalog::Kind::team, [] {},
            [&](const QString& value) { created = value; });
        sheet.field()->setText(row.typed);
        EXPECT_EQ(sheet.primaryEnabled(), row.enabled) << row.typed.size();
        EXPECT_EQ(sheet.problemLabel()->isVisibleTo(&sheet), row.typed.size() > 100);
        QTest::mouseClick(sheet.footer()->primaryButton(), Qt::LeftButton);
        EXPECT_EQ(created.has_value(), row.enabled);
        if (created) {
            EXPECT_EQ(*created, row.typed.trimmed());
        }
    }
}

TEST(MetadataValueSheets, EditStartsAtTheValueAndMaySaveItUnchanged)
{
    std::optional<QString> confirmed;
    bool cancelled = false;
    EditPlayLibraryMetadataSheet sheet(
        PlayLibraryMetadataCatalog::Kind::group, "Transiciones", [&] { cancelled = true; },
        [&](const QString& value) { confirmed = value; });
    EXPECT_EQ(sheet.field()->text(), "Transiciones");
    EXPECT_TRUE(sheet.primaryEnabled());
    EXPECT_EQ(sheet.footer()->primaryButton()->text(), localizedAppString("app.guardar"));
    QTest::mouseClick(sheet.footer()->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(CreatePlayLibraryMetadataSheet::placeholder(PlayLibraryMetadataCatalog::Kind::season),
              "26/27");
}

class ManagerTest : public CatalogFixture {
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        saveLibrary({play("1", "25/26", "Senior", "A"), play("2", "25/26", "senior", "B"),
                     play("3", "24/25", "SENIOR", ""), play("4", "", "Junior", "")});
        catalog->registerValue("Cadete", Kind::team);
        manager = std::make_unique<PlayLibraryMetadataManagerSheet>(
            *catalog, store->playLibraryEntries(), Kind::team, [this] { ++cancels; },
            [this] {
                ++changes;
                manager->setLibraryEntries(store->playLibraryEntries());
            });
    }

    void TearDown() override
    {
        manager.reset();
        CatalogFixture::TearDown();
    }

    QStringList rows() const
    {
        QStringList shown;
        for (const auto& row : manager->rows())
            shown << QStringLiteral("%1:%2").arg(row.value).arg(row.usage);
        return shown;
    }

    QStringList libraryField(Kind kind)
    {
        QStringList values;
        for (const Play& p : store->defaultPlaybookLibrary().plays)
            values << PlayLibraryMetadataCatalog::fieldOf(p, kind);
        return values;
    }

    QByteArray libraryFile()
    {
        const PlaybookDocument library = store->defaultPlaybookLibrary();
        QFile file(QDir(store->playbookFolder()).filePath(library.fileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<PlayLibraryMetadataManagerSheet> manager;
    int cancels = 0;
    int changes = 0;
};

TEST_F(ManagerTest, ListsValuesWithUsageCountsAndSwitchesKinds)
{
    EXPECT_EQ(rows(), (QStringList{"Cadete:0", "Junior:1", "Senior:3"}));
    EXPECT_EQ(manager->countText(),
              localizedAppFormat("diagram.n.valores.catalogo.fmt",
                                 {3, localizedAppString("diagram.equipos").toLower()}));
    EXPECT_EQ(PlayLibraryMetadataManagerSheet::usageText(1), localizedAppString("diagram.1.jugada"));
    EXPECT_EQ(PlayLibraryMetadataManagerSheet::usageText(0),
              localizedAppFormat("diagram.n.jugadas.fmt", {0}));
    EXPECT_EQ(manager->list()->count(), 3);

    QTest::mouseClick(manager->kindButton(Kind::season), Qt::LeftButton);
    EXPECT_EQ(manager->selectedKind(), Kind::season);
    EXPECT_EQ(rows(), (QStringList{"24/25:1", "25/26:2"}));
    manager->selectKind(Kind::group);
    EXPECT_EQ(rows(), (QStringList{"A:1", "B:1"}));

    // Deleting a value no play uses, and one used by three plays in any letter case.
    manager->selectKind(Kind::team);
    EXPECT_EQ(manager->deleteMessage("Cadete"), localizedAppString("diagram.se.eliminara.del.catalogo"));
    EXPECT_EQ(manager->deleteMessage("senior"),
              localizedAppFormat("diagram.n.jugadas.usan.valor.catalogo.fmt", {3}));
}

// One value is said in the singular: "1 season", never "1 seasons".
TEST_F(ManagerTest, OneValueIsCountedInTheSingular)
{
    saveLibrary({play("1", "25/26", "Senior", "A")});
    manager->setLibraryEntries(store->playLibraryEntries());
    struct Row {
        QuillmereLanguagePreference language;
        Kind kind;
        const char* expected;
    };
    const Row rows[] = {
        {QuillmereLanguagePreference::english, Kind::season, "1 season in the catalogue"},
        {QuillmereLanguagePreference::english, Kind::group, "1 group in the catalogue"},
        {QuillmereLanguagePreference::spanish, Kind::season, "1 temporada en el catálogo"},
    };
    for (const Row& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        manager->selectKind(row.kind);
        ASSERT_EQ(manager->rows().size(), 1);
        EXPECT_EQ(manager->countText(), row.expected);
    }
}

TEST_F(ManagerTest, EmptyKindShowsTheEmptyText)
{
    saveLibrary({});
    manager->setLibraryEntries(store->playLibraryEntries());
    manager->selectKind(Kind::group);
    EXPECT_TRUE(manager->rows().isEmpty());
    EXPECT_TRUE(manager->emptyLabel()->isVisibleTo(manager.get()));
    EXPECT_FALSE(manager->list()->isVisibleTo(manager.get()));
    EXPECT_EQ(manager->emptyLabel()->text(),
              localizedAppFormat("diagram.no.hay.valores.en.catalogo.fmt",
                                 {localizedAppString("diagram.grupos").toLower()}));
}

TEST_F(ManagerTest, RenameRewritesTheLibraryFileAndTheList)
{
    const QByteArray before = libraryFile();
    manager->beginEdit("Senior");
    ASSERT_NE(manager->pendingEditSheet(), nullptr);
    EXPECT_EQ(manager->pendingEditSheet()->field()->text(), "Senior");
    manager->pendingEditSheet()->field()->setText("  Sénior A ");
    manager->pendingEditSheet()->submit();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->refreshToken(), 1);
    EXPECT_EQ(libraryField(Kind::team), (QStringList{"Sénior A", "Sénior A", "Sénior A", "Junior"}));
    EXPECT_NE(libraryFile(), before);
    EXPECT_EQ(catalog->storedTeams(), (QStringList{"Cadete", "Sénior A"}));
    EXPECT_EQ(rows(), (QStringList{"Cadete:0", "Junior:1", "Sénior A:3"}));

    // Only letter case: nothing changes, the caller still hears of it.
    const QByteArray renamed = libraryFile();
    manager->beginEdit("Junior");
    manager->pendingEditSheet()->field()->setText("JUNIOR");
    manager->pendingEditSheet()->submit();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(libraryFile(), renamed);
    EXPECT_EQ(libraryField(Kind::team).last(), "Junior");
}

// Return in the field saves as the primary button does, for every kind's sheet.
TEST_F(ManagerTest, ReturnInTheEditSheetSavesTheRename)
{
    struct Row {
        Kind kind;
        QString value;
        QString renamed;
    };
    for (const Row& row : {Row{Kind::team, "Junior", "Infantil"}, Row{Kind::group, "B", "Zona"}}) {
        SCOPED_TRACE(row.renamed.toStdString());
        manager->selectKind(row.kind);
        manager->present();
        manager->beginEdit(row.value);
        EditPlayLibraryMetadataSheet* sheet = manager->pendingEditSheet();
        ASSERT_NE(sheet, nullptr);
        QApplication::processEvents();
        sheet->field()->selectAll();
        QTest::keyClicks(sheet->field(), row.renamed);
        QTest::keyClick(sheet->field(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(libraryField(row.kind).contains(row.renamed));
        EXPECT_FALSE(libraryField(row.kind).contains(row.value));
        EXPECT_TRUE(rows().contains(row.renamed + ":1"));
    }
}

// Each row's buttons are buttons a screen reader reaches, named by their text.
TEST_F(ManagerTest, TheRowsButtonsAreInTheAccessibilityTree)
{
    manager->present();
    QApplication::processEvents();
    const QStringList names = accessibleButtonNames(manager.get());
    EXPECT_EQ(names.count(localizedAppString("diagram.editar")), manager->rows().size())
        << names.join(", ").toStdString();
    EXPECT_EQ(names.count(localizedAppString("app.eliminar")), manager->rows().size());
}

TEST_F(ManagerTest, DeleteClearsThePlaysAfterTheAlert)
{
    manager->beginDelete("SENIOR");
    QMessageBox* alert = manager->pendingDeleteAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(),
              localizedAppFormat("diagram.n.jugadas.usan.valor.catalogo.fmt", {3}));
    // Cancel first: nothing happens.
    alert->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(libraryField(Kind::team).first(), "Senior");

    manager->beginDelete("SENIOR");
    auto* remove = manager->pendingDeleteAlert()->findChild<QPushButton*>("deleteMetadataConfirm");
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(libraryField(Kind::team), (QStringList{"", "", "", "Junior"}));
    EXPECT_EQ(rows(), (QStringList{"Cadete:0", "Junior:1"}));
}

TEST_F(ManagerTest, APendingCreateKeepsTheKindListedWhenItBegan)
{
    manager->beginCreate();
    ASSERT_NE(manager->pendingCreateSheet(), nullptr);
    EXPECT_EQ(manager->pendingCreateKind(), Kind::team);
    manager->selectKind(Kind::group);
    manager->pendingCreateSheet()->field()->setText("  Infantil ");
    manager->pendingCreateSheet()->submit();
    EXPECT_FALSE(manager->pendingCreateKind());
    EXPECT_TRUE(catalog->storedTeams().contains("Infantil"));
    EXPECT_TRUE(catalog->storedGroups().isEmpty());
    EXPECT_EQ(changes, 1);

    // The manager's cancel only tells the presenter.
    QTest::keyClick(manager.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

} // namespace
