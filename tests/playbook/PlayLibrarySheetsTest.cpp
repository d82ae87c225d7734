#include "playbook/PlayLibrarySheets.h"

#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeSheets.h"
#include "diagram/mode/PlayDiagramLibrarySidebar.h"
#include "ui/ModalSheetFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using MetadataKind = PlayLibraryMetadataCatalog::Kind;

struct Created {
    QString name, season, team, group;
    bool operator==(const Created&) const = default;
};

} // namespace

// Over the application's pickers and sheets, which the screen fixture installs.
class PlayLibrarySheetsTest : public CoreModeTest {
protected:
    std::unique_ptr<NewPlayLibrarySheet> newPlaySheet(NewPlayLibrarySheetConfig config = {})
    {
        config.metadataCatalog = catalog.get();
        config.onCancel = [this] { ++cancels; };
        config.onCreate = [this](const QString& n, const QString& s, const QString& t,
                                 const QString& g) { created.append({n, s, t, g}); };
        auto sheet = std::make_unique<NewPlayLibrarySheet>(config, false);
        sheet->present();
        QCoreApplication::processEvents();
        return sheet;
    }

    QList<Created> created;
    int cancels = 0;
};

TEST_F(PlayLibrarySheetsTest, RenameHandsOverTheTrimmedNameAndRefusesABlankOne)
{
    QStringList confirmed;
    RenamePlayLibrarySheet sheet("Base", [] {}, [&](QString name) { confirmed.append(name); });
    sheet.present();
    QPushButton* save = sheet.footer()->primaryButton();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(confirmed, QStringList({"Base"}));
    struct Case {
        QString typed;
        bool enabled;
        QString handed;
    };
    for (const Case& c : {Case{"  \n\t ", false, {}}, Case{"  Zona 2-3 \n", true, "Zona 2-3"},
                          Case{"Base", true, "Base"}}) {
        confirmed.clear();
        sheet.nameField()->setText(c.typed);
        EXPECT_EQ(save->isEnabled(), c.enabled) << c.typed.toStdString();
        sheet.confirm();
        EXPECT_EQ(confirmed, c.enabled ? QStringList{c.handed} : QStringList{});
    }
    EXPECT_TRUE(sheet.isVisible()); // the presenter closes it
}

TEST_F(PlayLibrarySheetsTest, NewPlayTakesOnlyGivenInitialValuesAndHandsOverTheTrimmedName)
{
    NewPlayLibrarySheetConfig config;
    config.initialTeam = "  Leones";
    auto sheet = newPlaySheet(config);
    QPushButton* create = sheet->footer()->primaryButton();
    EXPECT_FALSE(create->isEnabled());
    EXPECT_EQ(sheet->team(), "  Leones");
    EXPECT_TRUE(sheet->season().isEmpty());
    EXPECT_TRUE(sheet->group().isEmpty());
    QTest::keyClicks(sheet->nameField(), " Cuernos ");
    EXPECT_TRUE(create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(created, QList<Created>({{"Cuernos", "", "  Leones", ""}}));
    // Neither registered nor closed by the sheet.
    EXPECT_FALSE(catalog->storedTeams().contains("  Leones"));
    EXPECT_FALSE(catalog->storedTeams().contains("Leones"));
    EXPECT_TRUE(sheet->isVisible());

    // Shown again, only the empty fields take the initial values.
    NewPlayLibrarySheetConfig all;
    all.initialName = "Nueva";
    all.initialSeason = "2024";
    all.initialGroup = "A";
    auto second = newPlaySheet(all);
    EXPECT_EQ(second->name(), "Nueva");
    second->nameField()->setText("Mía");
    second->applyInitialValues();
    EXPECT_EQ(second->name(), "Mía");
    EXPECT_EQ(second->season(), "2024");
    EXPECT_EQ(second->group(), "A");
}

TEST_F(PlayLibrarySheetsTest, AValueCreatedFromAPickerIsRegisteredAtOnceAndChosen)
{
    catalog->registerValue("Ataque", MetadataKind::group);
    auto sheet = newPlaySheet();
    struct Case {
        MetadataKind kind;
        QString typed;
        QString chosen;
    };
    for (const Case& c :
         {Case{MetadataKind::group, "ataque", "Ataque"},
          Case{MetadataKind::team, " Tigres ", "Tigres"}, Case{MetadataKind::season, "   ", ""}}) {
        sheet->beginMetadataCreate(c.kind);
        ASSERT_EQ(sheet->pendingMetadataCreate(), c.kind);
        auto* valueSheet = qobject_cast<CreatePlayLibraryMetadataSheet*>(sheet->metadataCreateSheet());
        ASSERT_NE(valueSheet, nullptr);
        sheet->finishMetadataCreate(c.typed, c.kind);
        EXPECT_FALSE(sheet->pendingMetadataCreate());
        const QString chosen = c.kind == MetadataKind::group  ? sheet->group()
                               : c.kind == MetadataKind::team ? sheet->team()
                                                              : sheet->season();
        EXPECT_EQ(chosen, c.chosen) << c.typed.toStdString();
    }
    EXPECT_EQ(catalog->storedGroups(), QStringList({"Ataque"}));
    // A cancelled value sheet changes no choice; a created value outlives a cancelled sheet.
    sheet->beginMetadataCreate(MetadataKind::group);
    sheet->cancelMetadataCreate();
    EXPECT_EQ(sheet->group(), "Ataque");
    QTest::mouseClick(sheet->footer()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(catalog->storedTeams().contains("Tigres"));
    EXPECT_TRUE(created.isEmpty());
}

// The diagram screen and the other hosts get these sheets through the application's wiring.
TEST_F(PlayLibrarySheetsTest, TheApplicationHandsOutTheLibrarySheets)
{
    AppDiagramNeighbourViews views(*store);
    std::unique_ptr<ModalSheet> rename(
        views.views().makeRenamePlaySheet("Base", [] {}, [](QString) {}, nullptr));
    EXPECT_NE(qobject_cast<RenamePlayLibrarySheet*>(rename.get()), nullptr);
    std::unique_ptr<ModalSheet> newPlay(views.views().makeNewPlaySheet(
        *catalog, {}, "Leones", [] {}, [](QString, QString, QString, QString) {}, nullptr));
    auto* sheet = qobject_cast<NewPlayLibrarySheet*>(newPlay.get());
    ASSERT_NE(sheet, nullptr);
    sheet->present();
    EXPECT_EQ(sheet->team(), "Leones");

    // Hosts that only present the factory's sheet have it close itself.
    NewPlayLibrarySheetConfig config;
    config.metadataCatalog = catalog.get();
    int creates = 0;
    config.onCreate = [&](const QString&, const QString&, const QString&, const QString&) { ++creates; };
    std::unique_ptr<ModalSheet> hosted(
        PlayLibraryMetadataViewFactory::shared().makeNewPlayLibrarySheet(config, nullptr));
    auto* own = qobject_cast<NewPlayLibrarySheet*>(hosted.get());
    ASSERT_NE(own, nullptr);
    own->present();
    own->nameField()->setText("Base");
    own->create();
    EXPECT_EQ(creates, 1);
    EXPECT_FALSE(own->isVisible());
}
